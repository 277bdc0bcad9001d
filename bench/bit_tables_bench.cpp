// Grey rows of an A4 page packed into binary rows by a predicate, row by row as the library's
// fixed-threshold conversions and the host programs do: at most 128 black, above a threshold
// black (Otsu's form) and a predicate of no threshold shape; read against BM_ReadPass.
#include <benchmark/benchmark.h>

#include "common/image/bit_tables.h"
#include "pages.h"

namespace {

using bench::set_pixel_rate;

template <class IsBlack>
void pack_page(benchmark::State& state, IsBlack is_black) {
    const common::BasicImage page = bench::make_grey_text_page();
    common::BasicImage packed(page.height(), page.width(), common::IMAGE_BINARY);
    for (auto _ : state) {
        for (int y = 0; y < page.height(); ++y)
            common::bits::pack_row(page.row(y), page.width(), packed.row(y), is_black);
        benchmark::DoNotOptimize(packed.data());
        benchmark::ClobberMemory();
    }
    set_pixel_rate(state, page);
}

void BM_PackRowAtMost128A4(benchmark::State& state) {
    pack_page(state, [](unsigned char v) { return v <= 128; });
}
BENCHMARK(BM_PackRowAtMost128A4)->Unit(benchmark::kMillisecond);

void BM_PackRowAboveThresholdA4(benchmark::State& state) {
    const auto t = static_cast<unsigned char>(state.range(0));
    pack_page(state, [t](unsigned char v) { return v > t; });
}
BENCHMARK(BM_PackRowAboveThresholdA4)->Arg(131)->Unit(benchmark::kMillisecond);

void BM_PackRowOddValuesA4(benchmark::State& state) {
    pack_page(state, [](unsigned char v) { return (v & 1) != 0; });
}
BENCHMARK(BM_PackRowOddValuesA4)->Unit(benchmark::kMillisecond);

}  // namespace
