// The page analyses on an A4 page: the area analysis of the binary page (two dilations,
// labelling, selection) and the a-priori analysis of the grey page (Sauvola, despeckling,
// solid black, dilation, labelling, classification, selection).
#include <benchmark/benchmark.h>

#include "geometric/pageanalysis/apriori_pageanalysis.h"
#include "geometric/pageanalysis/area_pageanalysis.h"
#include "pages.h"

namespace {

using bench::kSlowMinTime;

using bench::set_pixel_rate;

void BM_AreaPageanalysisA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_binary_text_page();
    common::BasicImage work(page);
    for (auto _ : state) {
        state.PauseTiming();
        work = page;  // the analysis dilates its page in place
        state.ResumeTiming();
        geometric::AreaPageanalysis analysis(&work, nullptr);
        benchmark::DoNotOptimize(analysis.run_page_analysis());
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_AreaPageanalysisA4)->Unit(benchmark::kMillisecond);

void BM_AprioriPageanalysisA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    for (auto _ : state) {
        geometric::AprioriPageanalysis analysis(&page, nullptr);
        benchmark::DoNotOptimize(analysis.run_page_analysis());
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_AprioriPageanalysisA4)->Unit(benchmark::kMillisecond)->MinTime(kSlowMinTime);

}  // namespace
