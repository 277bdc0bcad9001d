// The binarizations on an A4 grey page, each a whole run_binarization (grey working copy,
// thresholding, despeckling), read against BM_CopyPass on the same page.
#include <benchmark/benchmark.h>

#include "geometric/binarization/otsu_binarization.h"
#include "geometric/binarization/sauvola_binarization.h"
#include "geometric/binarization/sauvola_binarization_original.h"
#include "geometric/binarization/wolf_binarization_original.h"
#include "pages.h"

namespace {

using bench::kSlowMinTime;

// Shared by the benchmarks that time a whole run. Method must be constructible from a source and
// an output pointer, and its run_binarization() must return a value. The page is made before the
// loop, so that is not timed.
template <typename Method>
void run_method(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    common::BasicImage output;
    for (auto _ : state) {
        // A new object on each iteration, so nothing held in it carries over from the run before;
        // its construction and destruction count in the time.
        Method method(&page, &output);
        benchmark::DoNotOptimize(method.run_binarization());
        // The output pixels are not read here, so this makes the compiler treat the writes to them
        // as observed.
        benchmark::ClobberMemory();
    }
    bench::set_pixel_rate(state, page);
}

void BM_FastSauvola(benchmark::State& state) { run_method<geometric::SauvolaBinarization>(state); }
BENCHMARK(BM_FastSauvola)->Unit(benchmark::kMillisecond)->MinTime(kSlowMinTime);

void BM_Otsu(benchmark::State& state) { run_method<geometric::OtsuBinarization>(state); }
BENCHMARK(BM_Otsu)->Unit(benchmark::kMillisecond);

// The work cv::threshold(THRESH_OTSU) does: histogram, threshold and the binary page, no
// despeckling.
void BM_OtsuNoDespeckle(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    common::BasicImage output;
    for (auto _ : state) {
        geometric::OtsuBinarization otsu(&page, &output);
        // Must be set between construction and the run, which run_method has no place for, and
        // again on each iteration because the object is new.
        otsu.despeckle_ = false;
        benchmark::DoNotOptimize(otsu.run_binarization());
        benchmark::ClobberMemory();
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_OtsuNoDespeckle)->Unit(benchmark::kMillisecond);

void BM_SauvolaOriginal(benchmark::State& state) { run_method<geometric::SauvolaBinarizationOriginal>(state); }
BENCHMARK(BM_SauvolaOriginal)->Unit(benchmark::kMillisecond)->MinTime(kSlowMinTime);

void BM_WolfOriginal(benchmark::State& state) { run_method<geometric::WolfBinarizationOriginal>(state); }
BENCHMARK(BM_WolfOriginal)->Unit(benchmark::kMillisecond)->MinTime(kSlowMinTime);

}  // namespace
