// Pixel-type conversions of an A4 page: weighted colour to grey and binary to grey, each
// assigning into a grey image; read against BM_ReadPass / BM_CopyPass on the same page size.
#include <benchmark/benchmark.h>

#include "pages.h"

namespace {

using bench::set_pixel_rate;

void BM_WeightedColourToGreyA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_colour_text_page();
    common::BasicImage grey;
    for (auto _ : state) {
        grey.assign_gray_from_rgb(page);
        benchmark::DoNotOptimize(grey.data());
        benchmark::ClobberMemory();
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_WeightedColourToGreyA4)->Unit(benchmark::kMillisecond);

void BM_BinaryToGreyA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_binary_text_page();
    common::BasicImage grey;
    for (auto _ : state) {
        grey.assign_gray_from_binary(page);
        benchmark::DoNotOptimize(grey.data());
        benchmark::ClobberMemory();
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_BinaryToGreyA4)->Unit(benchmark::kMillisecond);

}  // namespace
