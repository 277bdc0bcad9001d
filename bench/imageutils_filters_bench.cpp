// The toolkit's blurs and its matrix convolution, read against BM_ReadPass and BM_CopyPass: the
// Gaussian blur of an A4 grey page at sigma 2 and 5 (two one-dimensional passes over streamed
// rows), and the direct convolution of a page-wide band of doubles by a square and by a column
// kernel.
#include <benchmark/benchmark.h>

#include "common/imageutils/image_blurs.h"
#include "common/imageutils/kernels.h"
#include "pages.h"

namespace {

using bench::set_pixel_rate;

void BM_GaussianBlurA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    const double sigma = static_cast<double>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(common::gaussian_blur(page, sigma));
    set_pixel_rate(state, page);
}
BENCHMARK(BM_GaussianBlurA4)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

// A band of 256 rows of an A4 page's width, as the matrix the convolution takes.
common::Matrix page_band() {
    const common::BasicImage page = bench::make_grey_text_page();
    common::Matrix band(256, std::vector<double>(static_cast<std::size_t>(page.width())));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < page.width(); ++x)
            band[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = page.row(y + 1000)[x];
    return band;
}

void convolve_band(benchmark::State& state, const common::Matrix& kernel) {
    const common::Matrix band = page_band();
    for (auto _ : state) benchmark::DoNotOptimize(common::convolve(band, kernel));
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(band.size() * band[0].size()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ConvolveBandSquare7(benchmark::State& state) {
    common::Matrix kernel;
    common::make_gaussian_kernel_2d(kernel, 2.0);
    convolve_band(state, kernel);
}
BENCHMARK(BM_ConvolveBandSquare7)->Unit(benchmark::kMillisecond);

void BM_ConvolveBandColumn7(benchmark::State& state) {
    common::Matrix column, row;
    common::make_gaussian_kernels(column, row, 2.0);
    convolve_band(state, column);
}
BENCHMARK(BM_ConvolveBandColumn7)->Unit(benchmark::kMillisecond);

}  // namespace
