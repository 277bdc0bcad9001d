// Hough transform on the contour points of an A4 page (2480 x 3508): the outline of a
// tilted quadrilateral among the outlines of glyph-sized boxes, about 40 thousand points.
// The voting alone and the whole side search are timed; read against BM_ReadPass /
// BM_CopyPass on the same page.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometric/lines/hough_transform.h"
#include "pages.h"

namespace {

// Parallel arrays: xs[i] and ys[i] are one point, so both must grow together.
struct ContourPoints {
    std::vector<int> xs, ys;

    // Steps along the longer axis, one pixel at a time, so the line has no gaps. Both ends are
    // included, so a corner shared by two segments is stored twice. The ends must differ, since
    // steps is the divisor.
    void segment(int x1, int y1, int x2, int y2) {
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 0; i <= steps; ++i) {
            // The cast keeps the division from truncating. From (180, 240) to (2290, 160) there
            // are 2110 steps, and step 1055 gives (1235, 200).
            xs.push_back(static_cast<int>(std::lround(x1 + static_cast<double>(x2 - x1) * i / steps)));
            ys.push_back(static_cast<int>(std::lround(y1 + static_cast<double>(y2 - y1) * i / steps)));
        }
    }
};

ContourPoints make_page_contours() {
    ContourPoints points;
    const int corners[4][2] = {{180, 240}, {2290, 160}, {2350, 3330}, {120, 3260}};
    // The modulo joins the last corner back to the first, closing the outline.
    for (int k = 0; k < 4; ++k) {
        points.segment(corners[k][0], corners[k][1], corners[(k + 1) % 4][0], corners[(k + 1) % 4][1]);
    }
    // The fixed seed gives both benchmarks the same points on every run.
    std::uint32_t state = 2024u;
    for (int box = 0; box < 800; ++box) {
        // The ranges keep the boxes inside the quadrilateral: x stays within 300 to 2116 and y
        // within 400 to 3118. A box adds 44 to 76 points.
        const int left = 300 + static_cast<int>(bench::next_random(state) % 1800);
        const int top = 400 + static_cast<int>(bench::next_random(state) % 2700);
        const int w = 8 + static_cast<int>(bench::next_random(state) % 10);
        const int h = 12 + static_cast<int>(bench::next_random(state) % 8);
        points.segment(left, top, left + w, top);
        points.segment(left + w, top, left + w, top + h);
        points.segment(left + w, top + h, left, top + h);
        points.segment(left, top + h, left, top);
    }
    return points;
}

// Makes the voting step callable from here, so that it can be timed without the search for lines
// that follows it.
class VotingProbe : public geometric::HoughTransform {
public:
    using HoughTransform::HoughTransform;
    using HoughTransform::set_up_accumulator_map;
};

void set_point_rate(benchmark::State& state, const ContourPoints& points) {
    // The library multiplies this by the iterations and divides by the time, giving points per
    // second; contour_points below stays a plain count.
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(points.xs.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["contour_points"] = static_cast<double>(points.xs.size());
}

void BM_HoughVotingA4(benchmark::State& state) {
    const ContourPoints points = make_page_contours();
    const VotingProbe hough(bench::kA4Width, bench::kA4Height);
    geometric::HoughTransform::Accumulator cells;
    for (auto _ : state) {
        hough.set_up_accumulator_map(points.xs, points.ys, cells);
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
    }
    set_point_rate(state, points);
}
BENCHMARK(BM_HoughVotingA4)->Unit(benchmark::kMillisecond);

void BM_HoughBoundingLinesA4(benchmark::State& state) {
    const ContourPoints points = make_page_contours();
    geometric::HoughTransform hough(bench::kA4Width, bench::kA4Height);
    bool found = false;
    for (auto _ : state) {
        // Fresh vectors on each iteration, so lines from an earlier search cannot pile up.
        std::vector<geometric::BoundingLine> lines, candidates;
        bool horizontal = false;
        found = hough.get_bounding_lines(points.xs, points.ys, lines, candidates, horizontal);
        benchmark::DoNotOptimize(lines.data());
    }
    // Marks the benchmark as failed, so the time of a search that found nothing is not taken for a
    // result. It checks the last iteration; the input is the same in all of them.
    if (!found) state.SkipWithError("the page's four sides were not found");
    set_point_rate(state, points);
}
BENCHMARK(BM_HoughBoundingLinesA4)->Unit(benchmark::kMillisecond);

}  // namespace
