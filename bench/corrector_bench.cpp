// The corrector's road on a 4000 x 3000 colour photo of a page, step by step: the grey working
// image every run starts from, and the corrected page through the flat functions with given
// corners (size, then the warp into the host's buffer), in photo pixels per second. The read
// pass over the same photo's bytes stands beside them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "api/ovelin.h"
#include "geometric/registration/working_image.h"
#include "pages.h"

namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
const ControlPointCorners kPageCorners = {{150, 3850, 3905, 95}, {120, 210, 2880, 2790}};

const common::BasicImage& photo() {
    static const common::BasicImage page = bench::make_colour_text_page(kPhotoWidth, kPhotoHeight);
    return page;
}

ImageCApi record_of(const common::BasicImage& page) {
    return ImageCApi{page.width(), page.height(), 300, 300, 3, 0, const_cast<unsigned char*>(page.data())};
}

// One read of every byte of the colour photo.
void BM_CorrectorPhotoReadPass(benchmark::State& state) {
    const common::BasicImage& page = photo();
    const std::size_t bytes = static_cast<std::size_t>(page.bytes_per_line()) * page.height();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        const unsigned char* p = page.data();
        for (std::size_t i = 0; i < bytes; ++i) sum += p[i];
        benchmark::DoNotOptimize(sum);
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_CorrectorPhotoReadPass)->Unit(benchmark::kMillisecond);

// The working image: the weighted grey of the photo reduced by rate 3 (1333 x 1000).
void BM_CorrectorWorkingImage(benchmark::State& state) {
    const common::BasicImage& page = photo();
    for (auto _ : state) {
        int rate = 0;
        benchmark::DoNotOptimize(geometric::make_working_image(page, 1500, rate));
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_CorrectorWorkingImage)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

// The corrected colour page with the page's corners given, through the flat functions.
void BM_CorrectorGivenCornersColourPage(benchmark::State& state) {
    ImageCApi input = record_of(photo());
    int32_t width = 0, height = 0;
    {
        void* corrector = corrector_create();
        obtain_corrected_img_dimension_given_corners(corrector, &kPageCorners, &width, &height);
        destroy_corrector(corrector);
    }
    std::vector<unsigned char> host(static_cast<std::size_t>(width) * height * 3);
    for (auto _ : state) {
        void* corrector = corrector_create();
        int32_t w = 0, h = 0;
        obtain_corrected_img_dimension_given_corners(corrector, &kPageCorners, &w, &h);
        ImageCApi output{w, h, 0, 0, 3, 0, host.data()};
        obtain_corrected_image_given_corners(corrector, &input, &kPageCorners, &output);
        destroy_corrector(corrector);
        benchmark::ClobberMemory();
    }
    bench::set_pixel_rate(state, photo());
}
BENCHMARK(BM_CorrectorGivenCornersColourPage)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

// The whole road on a 4000 x 3000 colour photo of a page: run_projective_correction, then the
// size and obtain_corrected_image. The stages' share is read from the benchmarks beside it:
// the working image above, the edge stage and the feature stage on the working image, and the
// warp of the corrected page (BM_CorrectorGivenCornersColourPage).
void BM_CorrectorWholeRoad(benchmark::State& state) {
    static const photographed_page::Photo page([] {
        photographed_page::Settings settings;
        settings.width = kPhotoWidth;
        settings.height = kPhotoHeight;
        settings.corners = photographed_page::tilted_corners(2000.0, 1500.0, 2400.0, 2700.0, 10.0, 0.08);
        return settings;
    }());
    common::BasicImage colour;
    colour.assign_rgb_from_gray(page.image());
    ImageCApi input = record_of(colour);
    std::vector<unsigned char> host;
    for (auto _ : state) {
        void* corrector = corrector_create();
        benchmark::DoNotOptimize(run_projective_correction(corrector, &input));
        int32_t width = 0, height = 0;
        obtain_corrected_img_dimension(corrector, &width, &height);
        host.resize(static_cast<std::size_t>(width) * height * 3);
        ImageCApi output{width, height, 0, 0, 3, 0, host.data()};
        obtain_corrected_image(corrector, &output);
        destroy_corrector(corrector);
        benchmark::ClobberMemory();
    }
    bench::set_pixel_rate(state, colour);
}
BENCHMARK(BM_CorrectorWholeRoad)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

}  // namespace
