// Labelling of a binary A4 page through perform_blob_formulation (runs kept, boxes and
// pixel counts), beside one plain read of the same binary page; and the memory a labelling
// holds at its peak, in bytes per run, on a text page and on the pages of short runs that cost
// the most (one-pixel stripes, even noise).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "api/image_c_api_transformer.h"
#include "api/ovelin.h"
#include "common/image/allocation_hooks.h"
#include "geometric/components/runs_in_image.h"
#include "pages.h"

namespace {

void BM_BinaryReadPass(benchmark::State& state) {
    const common::BasicImage page = bench::make_binary_text_page();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int y = 0; y < page.height(); ++y) {
            const unsigned char* row = page.row(y);
            for (int x = 0; x < page.bytes_per_line(); ++x) sum += row[x];
        }
        benchmark::DoNotOptimize(sum);
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_BinaryReadPass)->Unit(benchmark::kMillisecond);

void BM_BlobFormulation(benchmark::State& state) {
    common::BasicImage page = bench::make_binary_text_page();
    ImageCApi record;
    ovelin::ImageCApiTransformer::transform_image_to_c_api_image(page, record);
    int blobs = 0;
    for (auto _ : state) {
        void* calculator = create_blob_calculator();
        blobs = perform_blob_formulation(calculator, &record);
        delete_blob_calculator(calculator);
    }
    state.counters["blobs"] = blobs;
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_BlobFormulation)->Unit(benchmark::kMillisecond);

// Binary A4 pages: 0 text, 1 one-pixel vertical stripes (every other column black), 2 noise
// (each pixel black with probability 1/2).
common::BasicImage make_page(int kind) {
    if (kind == 0) return bench::make_binary_text_page();
    common::BasicImage page(bench::kA4Height, bench::kA4Width, common::IMAGE_BINARY);
    std::uint32_t state = 7;
    for (int y = 0; y < page.height(); ++y) {
        unsigned char* row = page.row(y);
        for (int i = 0; i < page.bytes_per_line(); ++i)
            row[i] = static_cast<unsigned char>(kind == 1 ? 0xaa : bench::next_random(state));
    }
    return page;
}

// Live and peak bytes of the library's heap, counted through the allocation hooks.
struct HeapPeak {
    static std::size_t live, peak;
    static void* allocate(std::size_t size, common::MallocFunction fallback) {
        void* block = fallback(size);
        if (block != nullptr) live += malloc_usable_size(block);
        peak = std::max(peak, live);
        return block;
    }
    static void release(void* block, common::FreeFunction fallback) {
        live -= malloc_usable_size(block);
        fallback(block);
    }
};
std::size_t HeapPeak::live = 0;
std::size_t HeapPeak::peak = 0;

void BM_BlobFormulationMemory(benchmark::State& state) {
    common::BasicImage page = make_page(static_cast<int>(state.range(0)));
    ImageCApi record;
    ovelin::ImageCApiTransformer::transform_image_to_c_api_image(page, record);
    std::size_t runs = 0, peak = 0;
    for (auto _ : state) {
        const common::MallocHook previous_malloc = common::get_malloc_hook();
        const common::FreeHook previous_free = common::get_free_hook();
        HeapPeak::live = HeapPeak::peak = 0;
        common::set_malloc_hook(&HeapPeak::allocate);
        common::set_free_hook(&HeapPeak::release);
        void* calculator = create_blob_calculator();
        perform_blob_formulation(calculator, &record);
        peak = HeapPeak::peak;
        state.PauseTiming();
        runs = 0;
        const auto& lines = *static_cast<const geometric::RunsInImage*>(obtain_runs_image(calculator, &record));
        for (const geometric::RunsInLine& line : lines) runs += static_cast<std::size_t>(line.size());
        state.ResumeTiming();
        delete_blob_calculator(calculator);
        common::set_malloc_hook(previous_malloc);
        common::set_free_hook(previous_free);
    }
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["bytes/run"] = static_cast<double>(peak) / static_cast<double>(runs);
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_BlobFormulationMemory)->DenseRange(0, 2)->ArgName("page")->Unit(benchmark::kMillisecond);

}  // namespace
