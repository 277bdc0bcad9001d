// Whole-page operations of the image toolkit on an A4 page at 300 dpi, read against
// BM_ReadPass and BM_CopyPass: a binary paste at an aligned and at an unaligned offset, the
// black-pixel box, the 3 x 3 dilation and erosion, and quarter turns of binary and grey pages.
#include <benchmark/benchmark.h>

#include "common/imageutils/pixel_operations.h"
#include "pages.h"

namespace {

using bench::set_pixel_rate;

void BM_BinaryPasteA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_binary_text_page();
    // The target has the page's own size, so at an offset other than zero part of the page falls
    // outside it. It is also not cleared between iterations: from the second one on, each paste
    // meets the result of the one before.
    common::BasicImage target(page.height(), page.width(), common::IMAGE_BINARY);
    // The argument, 8 or 3, goes into the first element. A binary page packs eight pixels to a
    // byte, so 8 is a shift by one whole byte, while 3 leaves the source and target bits out of
    // step.
    const double offset[2] = {static_cast<double>(state.range(0)), 5.0};
    for (auto _ : state) {
        target.paste(page, offset);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_BinaryPasteA4)->Arg(8)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_BlackBoundingBoxA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_binary_text_page();
    double box[4];
    for (auto _ : state) benchmark::DoNotOptimize(page.obtain_black_bounding_box(box));
    set_pixel_rate(state, page);
}
BENCHMARK(BM_BlackBoundingBoxA4)->Unit(benchmark::kMicrosecond);

void BM_BlackBoundingBoxByPixelA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_binary_text_page();
    double box[4];
    // Same page, box and unit as BM_BlackBoundingBoxA4, so the two figures compare directly.
    for (auto _ : state) benchmark::DoNotOptimize(page.obtain_black_bounding_box_by_pixel(box));
    set_pixel_rate(state, page);
}
BENCHMARK(BM_BlackBoundingBoxByPixelA4)->Unit(benchmark::kMicrosecond);

void BM_Dilate3x3A4(benchmark::State& state) {
    const common::BasicImage page = bench::make_binary_text_page();
    // The page is const, so the operation runs on a copy. That copy carries over from one
    // iteration to the next without being restored, unlike in brick_3x3 of the morphology
    // benchmark.
    common::BasicImage work(page);
    for (auto _ : state) {
        work.dilate_3x3();
        benchmark::DoNotOptimize(work.data());
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_Dilate3x3A4)->Unit(benchmark::kMillisecond);

void BM_Erode3x3A4(benchmark::State& state) {
    const common::BasicImage page = bench::make_binary_text_page();
    common::BasicImage work(page);
    for (auto _ : state) {
        work.erode_3x3();
        benchmark::DoNotOptimize(work.data());
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_Erode3x3A4)->Unit(benchmark::kMillisecond);

void BM_RotateClockwiseBinaryA4(benchmark::State& state) {
    const common::BasicImage page = bench::make_binary_text_page();
    // The input never changes, so each iteration turns the same upright page.
    for (auto _ : state) benchmark::DoNotOptimize(common::rotate_clockwise(page));
    set_pixel_rate(state, page);
}
BENCHMARK(BM_RotateClockwiseBinaryA4)->Unit(benchmark::kMillisecond);

void BM_RotateClockwiseGreyA4(benchmark::State& state) {
    // At one byte a pixel this page holds about eight times the data of the binary one, 8.7 MB
    // against 1.1 MB, yet both report the same pixel count.
    const common::BasicImage page = bench::make_grey_text_page();
    for (auto _ : state) benchmark::DoNotOptimize(common::rotate_clockwise(page));
    set_pixel_rate(state, page);
}
BENCHMARK(BM_RotateClockwiseGreyA4)->Unit(benchmark::kMillisecond);

}  // namespace
