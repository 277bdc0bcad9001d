// The 3 x 3 brick dilation and erosion of a binary A4 text page (along rows, then along
// columns, in place: each iteration first restores the page, a copy of its 1.1 MB), read
// against BM_BinaryReadPass; and the integer down-sampling of the grey A4 page by 2 and 3,
// read against BM_ReadPass.
#include <benchmark/benchmark.h>

#include <cstring>

#include "geometric/filters/image_integer_down_sampling.h"
#include "geometric/morphology/geo_morphological.h"
#include "pages.h"

namespace {

template <bool Dilate>
void brick_3x3(benchmark::State& state) {
    const common::BasicImage page = bench::make_binary_text_page();
    common::BasicImage work(page);
    geometric::GeoMorphological morphology;
    for (auto _ : state) {
        std::memcpy(work.data(), page.data(), page.size_in_bytes());
        if (Dilate) {
            morphology.dilate_x(work, 1);
            morphology.dilate_y(work, 1);
        } else {
            morphology.erode_x(work, 1);
            morphology.erode_y(work, 1);
        }
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    bench::set_pixel_rate(state, page);
}

void BM_BrickDilate3x3A4(benchmark::State& state) { brick_3x3<true>(state); }
BENCHMARK(BM_BrickDilate3x3A4)->Unit(benchmark::kMillisecond);

void BM_BrickErode3x3A4(benchmark::State& state) { brick_3x3<false>(state); }
BENCHMARK(BM_BrickErode3x3A4)->Unit(benchmark::kMillisecond);

void BM_DownSamplingA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    common::BasicImage reduced;
    const int factor = static_cast<int>(state.range(0));
    for (auto _ : state) {
        geometric::ImageIntegerDownSampling::DownSamplingCombined(page, reduced, factor);
        benchmark::DoNotOptimize(reduced.data());
        benchmark::ClobberMemory();
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_DownSamplingA4)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
