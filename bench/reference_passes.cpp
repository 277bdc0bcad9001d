// The single-pass references every other figure is read against: one read, and one read
// and write, of an A4 grey page; one read of the working image of a photo.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "pages.h"

namespace {

using bench::set_pixel_rate;

void read_pass(benchmark::State& state, const common::BasicImage& page) {
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int y = 0; y < page.height(); ++y) {
            const unsigned char* row = page.row(y);
            for (int x = 0; x < page.width(); ++x) sum += row[x];
        }
        benchmark::DoNotOptimize(sum);
    }
    set_pixel_rate(state, page);
}

void BM_ReadPass(benchmark::State& state) { read_pass(state, bench::make_grey_text_page()); }
BENCHMARK(BM_ReadPass)->Unit(benchmark::kMillisecond);

// The same pass over the 1500 x 1125 working image of a photo, for the corner searches.
void BM_ReadPassWorkingPhoto(benchmark::State& state) { read_pass(state, bench::photographed_working_page()); }
BENCHMARK(BM_ReadPassWorkingPhoto)->Unit(benchmark::kMicrosecond);

void BM_CopyPass(benchmark::State& state) {
    const common::BasicImage page = bench::make_grey_text_page();
    common::BasicImage out(page.height(), page.width(), common::IMAGE_GRAY);
    for (auto _ : state) {
        for (int y = 0; y < page.height(); ++y) {
            const unsigned char* in = page.row(y);
            unsigned char* o = out.row(y);
            for (int x = 0; x < page.width(); ++x) o[x] = static_cast<unsigned char>(255 - in[x]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_CopyPass)->Unit(benchmark::kMillisecond);

}  // namespace
