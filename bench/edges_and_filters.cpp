// Canny edges and the smoothing filters on an A4 grey page, read against BM_ReadPass and
// BM_CopyPass. The average filter runs at several window sizes: its cost must not grow
// with the window.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "geometric/filters/average_filtering.h"
#include "geometric/filters/canny_edge_detector.h"
#include "geometric/filters/weighted_filtering.h"
#include "pages.h"

namespace {

using bench::kSlowMinTime;

void count_pixels(benchmark::State& state, const common::Image& page) { bench::set_pixel_rate(state, page); }

// Thresholds as the corner search picks them for an unsmoothed page: 0.05 and 0.1 of the
// mean grey level.
void BM_CannyA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    // 64 bits wide because the sum can pass the signed 32-bit range: 2480 x 3508 pixels of 255 add
    // up to 2218459200.
    std::uint64_t total = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) total += page.row(y)[x];
    const double mean = static_cast<double>(total) / (static_cast<double>(page.width()) * page.height());
    // The casts drop the fraction: a mean of 210 gives 10 (from 10.5) and 21, and a mean below 10
    // gives 0 for both. The mean is taken before the loop, so the timing covers the edge detection
    // alone.
    const int low = static_cast<int>(0.05 * mean), high = static_cast<int>(0.1 * mean);
    common::BasicImage edges;
    for (auto _ : state) {
        geometric::CannyEdgeDetector::perform_edge_detect(low, high, page, edges);
        benchmark::DoNotOptimize(edges.data());
    }
    count_pixels(state, page);
}
BENCHMARK(BM_CannyA4)->Unit(benchmark::kMillisecond)->MinTime(kSlowMinTime);

// The filter is a template argument, so each instantiation is tied to one function known at
// compile time, and the three averaging methods run through the same loop on the same page. A
// filter has to match this signature exactly, the last two arguments being the window's sides.
template <void (*Filter)(const common::Image&, common::BasicImage&, int, int)>
void average_filter(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    const int window = static_cast<int>(state.range(0));
    common::BasicImage out;
    for (auto _ : state) {
        // The benchmark's argument is passed for both sides, so 31 means a 31 x 31 window.
        Filter(page, out, window, window);
        benchmark::DoNotOptimize(out.data());
    }
    count_pixels(state, page);
}

void BM_AverageFilterColumnSumsA4(benchmark::State& state) {
    average_filter<&geometric::AverageFiltering::use_opencv_algorithm>(state);
}
// A 77 x 77 window holds 5929 pixels against 9 for 3 x 3, about 659 times as many, so a cost that
// follows the window's area shows at once between these figures.
BENCHMARK(BM_AverageFilterColumnSumsA4)->Arg(3)->Arg(31)->Arg(77)->Unit(benchmark::kMillisecond);

void BM_AverageFilterSummedAreaA4(benchmark::State& state) {
    average_filter<&geometric::AverageFiltering::use_summed_area_table>(state);
}
BENCHMARK(BM_AverageFilterSummedAreaA4)->Arg(3)->Arg(31)->Arg(77)->Unit(benchmark::kMillisecond);

void BM_AverageFilterBandsA4(benchmark::State& state) {
    average_filter<&geometric::AverageFiltering::use_native>(state);
}
BENCHMARK(BM_AverageFilterBandsA4)->Arg(3)->Arg(31)->Unit(benchmark::kMillisecond);

void BM_WeightedFilterA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    common::BasicImage out;
    for (auto _ : state) {
        geometric::WeightedFiltering::perform_filtering_3_by_3(page, out, 4);
        benchmark::DoNotOptimize(out.data());
    }
    count_pixels(state, page);
}
BENCHMARK(BM_WeightedFilterA4)->Unit(benchmark::kMillisecond);

}  // namespace
