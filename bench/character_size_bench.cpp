// The character-size estimate of the A4 grey page (the ground-disparity analysis of its
// coarsest pyramid level, its redrawn text and two histograms), and the multi-scale
// binarization with and without it. Read against BM_ReadPass and BM_CopyPass.
#include <benchmark/benchmark.h>

#include "geometric/binarization/omin_binarization.h"
#include "geometric/filters/image_pyramid.h"
#include "geometric/pageanalysis/resolution_estimator.h"
#include "pages.h"

namespace {

void BM_CharacterSizeEstimateA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    const geometric::ImagePyramid pyramid(page, 750, 650);
    for (auto _ : state) {
        geometric::ResolutionEstimator estimator(pyramid.level_count());
        geometric::EstimatedCharacter out{geometric::EstimatedCharacter::FROM_HEIGHTS, 35};
        benchmark::DoNotOptimize(estimator.estimate_character_size(page, pyramid.levels(), out));
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_CharacterSizeEstimateA4)->Unit(benchmark::kMillisecond);

void BM_OminBinarizationWithEstimateA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    common::BasicImage output;
    for (auto _ : state) {
        geometric::OminBinarization method(&page, &output);
        method.ominPara_.estimateCharacterSize_ = true;
        benchmark::DoNotOptimize(method.run_binarization());
        benchmark::ClobberMemory();
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_OminBinarizationWithEstimateA4)->Unit(benchmark::kMillisecond);

}  // namespace
