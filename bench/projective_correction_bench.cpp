// The projective correction of a 4000 x 3000 photo into its page, colour and grey, in output
// megapixels per second; beside them one read-and-write pass over an output-sized colour page
// (the grey pass is BM_CopyPass).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "geometric/correction/projective_correction.h"
#include "pages.h"

namespace {

using bench::kSlowMinTime;

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

// A page photographed slightly from the side, covering most of the frame.
const std::vector<geometric::Geocoordinate<float>> kPageCorners = {{150.5f, 120.25f},
                                                                   {3850.0f, 210.75f},
                                                                   {3905.5f, 2880.0f},
                                                                   {95.25f, 2790.5f}};

common::BasicImage make_photo(common::ImageType type) {
    if (type == common::IMAGE_GRAY) return bench::make_grey_text_page(kPhotoWidth, kPhotoHeight);
    return bench::make_colour_text_page(kPhotoWidth, kPhotoHeight);
}

void page_size(int& width, int& height) {
    common::BasicImage none;
    geometric::ProjectiveCorrection probe(&none, &none);
    probe.set_control_points(kPageCorners);
    probe.obtain_output_img_dimension(width, height);
}

void set_output_rate(benchmark::State& state, int width, int height) {
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(width) * height, benchmark::Counter::kIsIterationInvariantRate);
}

// Into a host buffer of the page's size, as the flat functions do.
void correct_photo(benchmark::State& state, common::ImageType type) {
    common::BasicImage photo = make_photo(type);
    int width = 0, height = 0;
    page_size(width, height);
    std::vector<unsigned char> host(static_cast<std::size_t>(common::bytes_per_line_of(type, width)) * height);
    common::BasicImage page(host.data(), height, width, type);
    for (auto _ : state) {
        geometric::ProjectiveCorrection correction(&photo, &page);
        correction.set_control_points(kPageCorners);
        benchmark::DoNotOptimize(correction.run_correction());
        benchmark::ClobberMemory();
    }
    set_output_rate(state, width, height);
}

void BM_ProjectiveCorrectionColour(benchmark::State& state) { correct_photo(state, common::IMAGE_RGB); }
BENCHMARK(BM_ProjectiveCorrectionColour)->Unit(benchmark::kMillisecond)->MinTime(kSlowMinTime);

void BM_ProjectiveCorrectionGrey(benchmark::State& state) { correct_photo(state, common::IMAGE_GRAY); }
BENCHMARK(BM_ProjectiveCorrectionGrey)->Unit(benchmark::kMillisecond)->MinTime(kSlowMinTime);

// One read and write of every byte of a colour page the size of the corrected page.
void BM_ColourCopyPass(benchmark::State& state) {
    int width = 0, height = 0;
    page_size(width, height);
    common::BasicImage in(height, width, common::IMAGE_RGB), out(height, width, common::IMAGE_RGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) in.set_pixel(x, y, static_cast<unsigned>(x * 2654435761u));
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    for (auto _ : state) {
        const unsigned char* src = in.data();
        unsigned char* dst = out.data();
        for (std::size_t i = 0; i < bytes; ++i) dst[i] = static_cast<unsigned char>(255 - src[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    set_output_rate(state, width, height);
}
BENCHMARK(BM_ColourCopyPass)->Unit(benchmark::kMillisecond);

}  // namespace
