// The line segment detector on an A4 grey page with text, horizontal and vertical rules
// and a page border, through the flat function a host calls.
#include <benchmark/benchmark.h>

#include "api/ovelin.h"
#include "pages.h"

namespace {

using bench::kSlowMinTime;

// The text page with a dark border frame 40 pixels in, a table of rules over its middle and
// a few rules across the text.
common::BasicImage make_ruled_page() {
    common::BasicImage page = bench::make_grey_text_page();
    const int width = page.width(), height = page.height();
    auto fill = [&](int left, int top, int right, int bottom, unsigned char value) {
        for (int y = top; y < bottom; ++y) {
            unsigned char* row = page.row(y);
            for (int x = left; x < right; ++x) row[x] = value;
        }
    };
    fill(0, 0, width, 40, 60);
    fill(0, height - 40, width, height, 60);
    fill(0, 0, 40, height, 60);
    fill(width - 40, 0, width, height, 60);
    for (int y = 1200; y <= 2400; y += 150) fill(300, y, width - 300, y + 3, 20);
    for (int x = 300; x <= width - 300; x += 470) fill(x, 1200, x + 3, 2403, 20);
    for (int y = 400; y < 1100; y += 230) fill(150, y, width - 150, y + 2, 40);
    return page;
}

void BM_LineSegmentDetector(benchmark::State& state) {
    common::BasicImage page = make_ruled_page();
    ImageCApi record{page.width(), page.height(), 300, 300, 1, 0, page.data()};
    void* detector = lsd_create();
    int count = 0;
    for (auto _ : state) {
        LineSegmentCApi* lines = search_for_line_segments(detector, &record, &count);
        benchmark::DoNotOptimize(lines);
        clean_lines(lines);
    }
    destroy_lsd(detector);
    bench::set_pixel_rate(state, page);
    state.counters["segments"] = count;
}
BENCHMARK(BM_LineSegmentDetector)->Unit(benchmark::kMillisecond)->MinTime(kSlowMinTime);

}  // namespace
