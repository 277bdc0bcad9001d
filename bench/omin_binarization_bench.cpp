// The multi-scale binarization on the A4 grey page, a whole run_binarization (grey working
// copy, pyramid, scales, final thresholding, despeckling), read against BM_CopyPass.
#include <benchmark/benchmark.h>

#include "geometric/binarization/omin_binarization.h"
#include "pages.h"

namespace {

using bench::kSlowMinTime;

void BM_OminBinarization(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    common::BasicImage output;
    for (auto _ : state) {
        geometric::OminBinarization method(&page, &output);
        benchmark::DoNotOptimize(method.run_binarization());
        benchmark::ClobberMemory();
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_OminBinarization)->Unit(benchmark::kMillisecond)->MinTime(kSlowMinTime);

}  // namespace
