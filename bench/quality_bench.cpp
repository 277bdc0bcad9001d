// The image quality score of the A4 grey page through evaluate_image_quality, and its split:
// the preparation (an owned grey copy), the multi-scale binarization, and the ground-disparity
// analysis of the grey page and its binarization. Read against BM_ReadPass and BM_CopyPass.
#include <benchmark/benchmark.h>

#include "api/ovelin.h"
#include "geometric/binarization/binarization_enginee.h"
#include "geometric/pageanalysis/dorv_pageanalysis.h"
#include "pages.h"

namespace {

using bench::set_pixel_rate;

// The evaluator is created and destroyed outside the timed loop, so the figure covers evaluation
// alone. The record carries page.data() rather than a copy of the pixels, so page has to live
// until the last call.
void BM_EvaluateImageQualityA4(benchmark::State& state) {
    common::BasicImage page = bench::make_grey_text_page();
    const ImageCApi record = {page.width(), page.height(), 300, 300, 1, 0, page.data()};
    void* evaluator = create_image_quality_evaluator();
    for (auto _ : state) benchmark::DoNotOptimize(evaluate_image_quality(evaluator, &record));
    destroy_image_quality_evaluator(evaluator);
    set_pixel_rate(state, page);
}
BENCHMARK(BM_EvaluateImageQualityA4)->Unit(benchmark::kMillisecond);

void BM_QualityPreparationA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    for (auto _ : state) {
        // The cast picks the constructor that takes the base Image; without it the argument would
        // match BasicImage's own copy constructor. Construction and destruction both fall inside
        // the iteration and count in the time.
        common::BasicImage copy(static_cast<const common::Image&>(page));
        benchmark::DoNotOptimize(copy.data());
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_QualityPreparationA4)->Unit(benchmark::kMillisecond);

void BM_QualityBinarizationA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    for (auto _ : state) {
        // A new output and engine in each iteration keep one run from reusing the result of the
        // last. binary is declared first, so it outlives the engine that was given its address.
        common::BasicImage binary;
        geometric::BinarizationEnginee engine(&page, &binary, OMIN_BINARIZATION);
        benchmark::DoNotOptimize(engine.perfomr_binarization());
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_QualityBinarizationA4)->Unit(benchmark::kMillisecond);

void BM_DorvPageanalysisA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    common::BasicImage binary;
    // Binarized once ahead of the loop, so only the analysis is timed; the temporary engine ends
    // with this statement, while binary stays for all iterations.
    geometric::BinarizationEnginee(&page, &binary, OMIN_BINARIZATION).perfomr_binarization();
    for (auto _ : state) {
        geometric::DorvPageanalysis analysis(&page, &binary, nullptr);
        // The settings belong to this analysis object, which is new in each iteration, so they are
        // set again each time and before run_page_analysis.
        analysis.para_.textPictureSeperatorPara_.minGroundDisparity_ = 0;
        analysis.para_.filterTextBlobs_ = false;
        analysis.para_.classifyByCompression_ = true;
        benchmark::DoNotOptimize(analysis.run_page_analysis());
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_DorvPageanalysisA4)->Unit(benchmark::kMillisecond);

}  // namespace
