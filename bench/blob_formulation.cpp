// Labelling of a binary A4 text page through perform_blob_formulation (runs kept, boxes and
// pixel counts), beside one plain read of the same binary page.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "api/image_c_api_transformer.h"
#include "api/ovelin.h"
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

}  // namespace
