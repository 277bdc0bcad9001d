/*
 * Checks the edge detector against edge maps worked out by hand and against a whole-image
 * reference detector written here from the rules. Tests call either the raw-buffer core, which
 * reports a status and a candidate count and hands back a map the caller must free, or the
 * image-level call, which throws on failure and fills an output image. Pages are built from a
 * function of column and row, and random content is seeded from the case's size, so runs repeat.
 * Allocation failures come from a counting heap whose static counters must be reset before each
 * use. The last suite compares the fastest and plain kernel paths on identical input.
 */
#include "geometric/filters/canny_edge_detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "common/image/kernel_path.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"

namespace {

using common::BasicImage;

// Calls value once per pixel, row by row from the top, so a function that draws random numbers
// fills the page in a fixed order. The value is stored without clipping, so it has to be a grey
// level from 0 to 255. The image constructor takes the height first, the reverse of this helper's
// order.
BasicImage grey_image(int width, int height, const std::function<int(int, int)>& value) {
    BasicImage image(height, width, common::IMAGE_GRAY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set_pixel(x, y, static_cast<unsigned int>(value(x, y)));
    return image;
}

// 255 on the edge pixels listed as (column, first row, last row) runs, 0 elsewhere.
struct EdgeRun {
    // Both ends are included: {10, 1, 17} marks 17 pixels of column 10. A run whose first row lies
    // after its last marks nothing.
    int x, first, last;
};
std::vector<unsigned char> map_of_runs(int width, int height, const std::vector<EdgeRun>& runs) {
    std::vector<unsigned char> map(static_cast<std::size_t>(width) * height, 0);
    for (const EdgeRun& run : runs)
        for (int y = run.first; y <= run.last; ++y) map[static_cast<std::size_t>(y) * width + run.x] = 255;
    return map;
}

std::vector<unsigned char> pixels_of(const BasicImage& image) {
    return std::vector<unsigned char>(image.data(), image.data() + image.size_in_bytes());
}

// The detector's result through the raw-buffer core.
struct CoreResult {
    int status = 0;
    // No real count is negative, so a core that leaves the count unwritten shows up in the
    // comparison.
    int candidates = -1;
    // Stays empty when the core hands back no map, which is distinct from an all-zero map of the
    // image's size.
    std::vector<unsigned char> map;
};
// Copies the map out of the core's malloc block and frees that block, so callers have nothing to
// release. The core takes the height before the width.
CoreResult run_core(const BasicImage& grey, int low, int high) {
    CoreResult result;
    unsigned char* map = nullptr;
    result.status = geometric::canny_edge_detect_core(&std::malloc, &std::free, grey.data(), grey.height(),
                                                      grey.width(), low, high, &map, &result.candidates);
    if (map != nullptr) {
        result.map.assign(map, map + grey.size_in_bytes());
        std::free(map);
    }
    return result;
}

// ---- A reference detector written from the rules, over whole images -------------------

struct Derivatives {
    // gx is positive where the page brightens to the right, gy where it brightens downwards.
    int gx, gy;
};

// Interior pixels compare the neighbours on either side with weights 1, 2, 1. At the border no
// outside pixels are made up: the difference is taken between the two outermost rows or columns
// instead. In each form the weights on one side add up to 4, which is why one division by 4 serves
// them all. The image needs at least two rows and two columns.
Derivatives reference_derivatives(const BasicImage& g, int x, int y) {
    const int w = g.width(), h = g.height();
    auto I = [&](int u, int v) { return static_cast<int>(g.get_pixel(u, v)); };
    const bool top = y == 0, bottom = y == h - 1, left = x == 0, right = x == w - 1;
    int nx, ny;
    if ((top || bottom) && (left || right)) {
        const int x0 = left ? 0 : w - 2, y0 = top ? 0 : h - 2;  // the corner's two-by-two block
        nx = 2 * ((I(x0 + 1, y0) + I(x0 + 1, y0 + 1)) - (I(x0, y0) + I(x0, y0 + 1)));
        ny = 2 * ((I(x0, y0 + 1) + I(x0 + 1, y0 + 1)) - (I(x0, y0) + I(x0 + 1, y0)));
    } else if (top || bottom) {
        // The pair of rows differenced at the border: 0 and 1 at the top, 18 and 19 at the bottom
        // of a 20-row page.
        const int a = top ? 0 : h - 2, b = a + 1;
        nx = 2 * ((I(x + 1, a) + I(x + 1, b)) - (I(x - 1, a) + I(x - 1, b)));
        ny = (I(x - 1, b) + 2 * I(x, b) + I(x + 1, b)) - (I(x - 1, a) + 2 * I(x, a) + I(x + 1, a));
    } else if (left || right) {
        const int a = left ? 0 : w - 2, b = a + 1;
        nx = (I(b, y - 1) + 2 * I(b, y) + I(b, y + 1)) - (I(a, y - 1) + 2 * I(a, y) + I(a, y + 1));
        ny = 2 * ((I(a, y + 1) + I(b, y + 1)) - (I(a, y - 1) + I(b, y - 1)));
    } else {
        nx = (I(x + 1, y - 1) + 2 * I(x + 1, y) + I(x + 1, y + 1)) -
             (I(x - 1, y - 1) + 2 * I(x - 1, y) + I(x - 1, y + 1));
        ny = (I(x - 1, y + 1) + 2 * I(x, y + 1) + I(x + 1, y + 1)) -
             (I(x - 1, y - 1) + 2 * I(x, y - 1) + I(x + 1, y - 1));
    }
    // A step from 0 to 200 gives 800 / 4 = 200, which is cut to 127, so strong steps saturate and
    // can tie with each other. The division drops the fraction towards zero, so -7 / 4 is -1 and
    // opposite gradients keep equal sizes.
    auto clamp = [](int v) { return v < -127 ? -127 : (v > 127 ? 127 : v); };
    return {clamp(nx / 4), clamp(ny / 4)};
}

// The constructor runs the whole detection, and edges() then returns its result. While it works,
// map holds 128 for a candidate, 255 for an accepted edge and 0 for a discarded pixel; at the end
// just 0 and 255 remain.
struct ReferenceCanny {
    int w, h, low;
    std::vector<Derivatives> d;
    std::vector<int> mag;
    std::vector<int> map;
    int candidates = 0;

    ReferenceCanny(const BasicImage& g, int low_, int high) : w(g.width()), h(g.height()), low(low_) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Derivatives v = reference_derivatives(g, x, y);
                d.push_back(v);
                // Thresholds are compared with this rounded value. Its largest possible size is
                // 180, from both derivatives at 127.
                mag.push_back(static_cast<int>(std::lround(std::sqrt(double(v.gx * v.gx + v.gy * v.gy)))));
            }
        map.assign(static_cast<std::size_t>(w) * h, 255);
        // Suppression skips the first row and column but the last two of each, so a side of 20
        // pixels is examined at positions 1 to 17. On a side under 4 pixels the range is empty.
        for (int y = 1; y <= h - 3; ++y)
            for (int x = 1; x <= w - 3; ++x) suppress(x, y);
        // Pixels that suppression did not visit still hold the initial 255, which during tracing
        // would mean an accepted edge. They have to be cleared before the tracing starts.
        for (int& v : map) v = v == 128 ? 128 : 0;
        for (int y = 0; y < h; ++y) map[at(0, y)] = map[at(w - 1, y)] = 0;
        for (int x = 0; x < w; ++x) map[at(x, 0)] = map[at(x, h - 1)] = 0;
        // Starting points are taken in raster order, and pixels already reached by an earlier
        // trace are no longer 128, so they do not start one of their own. With the depth limit in
        // trace, this order can affect which pixels are accepted.
        for (int p = 0; p < w * h; ++p)
            if (map[p] == 128 && mag[p] >= high) {
                map[p] = 255;
                trace(p % w, p / w, 0);
            }
        // Candidates that no trace reached are dropped here.
        for (int& v : map) v = v == 255 ? 255 : 0;
    }
    int at(int x, int y) const { return y * w + x; }
    int M(int x, int y) const { return mag[at(x, y)]; }

    // Keeps a pixel as a candidate when its magnitude is a ridge across the edge: it is compared
    // with magnitudes interpolated between two neighbours behind it and two ahead of it along the
    // gradient. Candidates are counted here, before the high threshold plays a part.
    void suppress(int x, int y) {
        const int c = M(x, y);
        // The test for zero is needed besides the one for low: with low at 0 a flat pixel would
        // pass the first test and then be used as a divisor below.
        if (c < low || c == 0) {
            map[at(x, y)] = 0;
            return;
        }
        const int gx = d[at(x, y)].gx, gy = d[at(x, y)].gy;
        // The gradient's direction in 16-bit fixed point, with the sign of x turned round. For gx
        // = 3, gy = 4 and c = 5, xp is -39321 and yp is 52428. The fraction is dropped, so the
        // exact integers matter where the sums below come close to zero.
        const int xp = -gx * 65536 / c, yp = gy * 65536 / c;
        const int N = M(x, y - 1), S = M(x, y + 1), E = M(x + 1, y), W = M(x - 1, y);
        const int NE = M(x + 1, y - 1), NW = M(x - 1, y - 1), SE = M(x + 1, y + 1), SW = M(x - 1, y + 1);
        // The sector's four differences: first = (a - b) xp + (c - d) yp, second = (e - f) xp + (g - h) yp.
        int a, b, c2, d2, e, f, g2, h2;
        auto pick = [&](int a_, int b_, int c_, int d_, int e_, int f_, int g_, int h_) {
            a = a_, b = b_, c2 = c_, d2 = d_, e = e_, f = f_, g2 = g_, h2 = h_;
        };
        // The signs and the larger of the two components choose one of eight sectors. In each, the
        // first four values come from the side the gradient points away from, the last four from
        // the side it points to. For gx = 5, gy = 2 the last line applies: W and NW lie behind, E
        // and SE ahead. Equal components go with the vertical neighbours when both are negative,
        // otherwise with the horizontal ones.
        if (gx < 0 && gy < 0 && -gx <= -gy) pick(SE, S, c, S, NW, N, c, N);
        else if (gx < 0 && gy < 0) pick(E, c, E, SE, W, c, W, NW);
        else if (gx < 0 && -gx < gy) pick(NE, N, N, c, SW, S, S, c);
        else if (gx < 0) pick(E, c, NE, E, W, c, SW, W);
        else if (gy < 0 && gx < -gy) pick(S, SW, c, S, N, NE, c, N);
        else if (gy < 0) pick(c, W, W, SW, c, E, E, NE);
        else if (gx < gy) pick(N, NW, N, c, S, SE, S, c);
        else pick(c, W, NW, W, c, E, SE, E);
        const int first = (a - b) * xp + (c2 - d2) * yp;
        const int second = (e - f) * xp + (g2 - h2) * yp;
        // A tie is allowed behind the pixel but not ahead of it, so two equally strong neighbours
        // across an edge leave one candidate, the one further along the gradient, instead of two
        // or none.
        const bool candidate = first <= 0 && second < 0;
        map[at(x, y)] = candidate ? 128 : 0;
        candidates += candidate ? 1 : 0;
    }

    // Accepts connected candidates depth first. The start has depth 0 and a call at depth 64 still
    // marks its neighbours, so a straight chain extends 65 pixels beyond its start. Candidates lie
    // at least one pixel inside the border, so the neighbour lookups stay within the map.
    void trace(int x, int y, int depth) {
        if (depth > 64) return;
        // The order, from west through north and east to south-west, is part of the result: a
        // pixel reached late on a long path is marked and not visited again by a shorter one, so
        // another order could stop at different pixels.
        const int order[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
        for (const auto& o : order) {
            const int p = at(x + o[0], y + o[1]);
            // Strictly above low, whereas suppression keeps a magnitude equal to low. Such a pixel
            // counts as a candidate but a trace does not step onto it.
            if (map[p] == 128 && mag[p] > low) {
                map[p] = 255;
                trace(x + o[0], y + o[1], depth + 1);
            }
        }
    }
    std::vector<unsigned char> edges() const { return std::vector<unsigned char>(map.begin(), map.end()); }
};

// ---- Exact results -------------------------------------------------------------------

TEST(CannyEdges, StepImageHasItsEdgeOnTheBrightColumn) {
    const BasicImage step = grey_image(20, 20, [](int x, int) { return x < 10 ? 0 : 200; });
    BasicImage edges;
    geometric::CannyEdgeDetector::perform_edge_detect(10, 100, step, edges);
    ASSERT_EQ(edges.image_type(), common::IMAGE_GRAY);
    ASSERT_EQ(edges.width(), 20);
    ASSERT_EQ(edges.height(), 20);
    EXPECT_EQ(edges.bytes_per_line(), 20);
    // Columns 9 and 10 both have gx cut to 127 and so the same magnitude. At column 10 the tie
    // lies behind and column 11 has 0, so it is kept; at column 9 the tie lies ahead, so it is
    // dropped. Rows 0, 18 and 19 are outside the range examined.
    EXPECT_EQ(pixels_of(edges), map_of_runs(20, 20, {{10, 1, 17}}));
}

// With both thresholds at 0 no magnitude is too small, so this holds only if zero magnitude is
// itself ruled out.
TEST(CannyEdges, ConstantImageHasNoEdgeAndNoCandidate) {
    const CoreResult r = run_core(grey_image(17, 13, [](int, int) { return 90; }), 0, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.candidates, 0);
    EXPECT_EQ(r.map, std::vector<unsigned char>(17 * 13, 0));
}

// A vertical step from 0 to 20 + y: the bright column's magnitude is 20 + y, so row 97 is the
// chain's strongest pixel and the chain above it weakens row by row.
BasicImage ramp_step() {
    // In row 97 the derivatives at column 10 are gx = 117 and gy = 1, and the square root of 13690
    // rounds to 117. Values stay below 127, so nothing is cut and each row keeps its own
    // magnitude.
    return grey_image(20, 100, [](int x, int y) { return x < 10 ? 0 : 20 + y; });
}

// Each row: thresholds, edge rows of column 10 (none when first > last), candidates.
struct ThresholdCase {
    int low, high, first, last, candidates;
};

class CannyThresholds : public ::testing::TestWithParam<ThresholdCase> {};

// The candidate count is checked apart from the map because it depends on low alone: low 100
// leaves rows 80 to 97, which is 18 candidates, whatever high makes of them.
TEST_P(CannyThresholds, DecideWhereTheChainStartsAndHowFarItIsFollowed) {
    const ThresholdCase c = GetParam();
    const CoreResult r = run_core(ramp_step(), c.low, c.high);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.candidates, c.candidates);
    std::vector<EdgeRun> runs;
    if (c.first <= c.last) runs.push_back({10, c.first, c.last});
    EXPECT_EQ(r.map, map_of_runs(20, 100, runs));
}

// The test framework needs distinct names within a suite, so two rows of the table may not share
// both thresholds.
std::string canny_thresholds_name(const ::testing::TestParamInfo<ThresholdCase>& info) {
    const ThresholdCase& c = info.param;
    return case_names::join("Low", c.low, "High", c.high);
}

INSTANTIATE_TEST_SUITE_P(Table, CannyThresholds,
                         ::testing::Values(
                             // Only row 97 reaches high (exactly); the trace climbs 65 rows from it and stops.
                             ThresholdCase{10, 117, 97 - 65, 97, 97},
                             // high one above the strongest magnitude: nothing starts.
                             ThresholdCase{10, 118, 1, 0, 97},
                             // Row 80 has magnitude exactly low: it passes suppression but is not followed.
                             ThresholdCase{100, 117, 81, 97, 18},
                             // Suppression drops every magnitude below low.
                             ThresholdCase{118, 0, 1, 0, 0}),
                         canny_thresholds_name);

// ---- Agreement with the reference ----------------------------------------------------

// Each row: size, thresholds and the kind of content.
enum class Content { Noise, Blocks, Diagonals, Stripes };
struct ReferenceCase {
    int width, height, low, high;
    Content content;
    // Used by the stripes alone. The defaults of 1 keep the division and the remainder defined if
    // a row leaves them out.
    int slope = 0, period = 1, range = 1;
};

BasicImage content_of(const ReferenceCase& c) {
    // Seeded from the size, so a case has the same page in each run. Plain remainders are used
    // because the generator's sequence is fixed by the standard, while the library's distributions
    // may differ between implementations.
    std::mt19937 random(static_cast<unsigned>(c.width * 131 + c.height));
    switch (c.content) {
        case Content::Noise:
            return grey_image(c.width, c.height, [&](int, int) { return static_cast<int>(random() % 256); });
        case Content::Blocks: {
            std::vector<int> level(16);
            for (int& v : level) v = static_cast<int>(random() % 256);
            return grey_image(c.width, c.height, [&](int x, int y) {
                // Blocks of 7 by 5 pixels take one of 16 levels, with 0 to 4 of noise on top. A
                // level of 253 plus 4 would exceed a grey value, hence the upper limit.
                return std::min(255, level[(x / 7 + 3 * (y / 5)) % 16] + static_cast<int>(random() % 5));
            });
        }
        case Content::Diagonals:
            // Anti-diagonal bands of slowly changing contrast: long weak chains running south-west.
            return grey_image(c.width, c.height,
                              [&](int x, int y) { return ((x + y) / 9) % 2 == 0 ? 30 : 30 + (x + 2 * y) % 90; });
        case Content::Stripes:
            // Slanted stripes of uneven contrast, whose traces reach the depth limit through
            // south-west steps.
            return grey_image(c.width, c.height, [&](int x, int y) {
                return ((x * c.slope + y) / c.period) % 2 ? 40 + (x * y) % c.range : 20;
            });
    }
    return BasicImage();
}

class CannyReference : public ::testing::TestWithParam<ReferenceCase> {};

// Comparing the count as well as the map catches differences in suppression that tracing would
// hide, such as an extra candidate that no trace reaches.
TEST_P(CannyReference, MatchesThePlainDetector) {
    const ReferenceCase c = GetParam();
    const BasicImage grey = content_of(c);
    const ReferenceCanny expected(grey, c.low, c.high);
    const CoreResult r = run_core(grey, c.low, c.high);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.candidates, expected.candidates);
    EXPECT_EQ(r.map, expected.edges());
}

std::string canny_reference_name(const ::testing::TestParamInfo<ReferenceCase>& info) {
    const ReferenceCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Low", c.low, "High", c.high, "Content", c.content,
                            "Slope", c.slope, "Period", c.period, "Range", c.range);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CannyReference,
    ::testing::Values(ReferenceCase{4, 4, 5, 20, Content::Noise}, ReferenceCase{5, 7, 5, 20, Content::Noise},
                      ReferenceCase{31, 17, 20, 60, Content::Noise}, ReferenceCase{64, 48, 5, 30, Content::Blocks},
                      ReferenceCase{57, 83, 2, 10, Content::Blocks}, ReferenceCase{160, 120, 3, 40, Content::Diagonals},
                      ReferenceCase{33, 250, 3, 40, Content::Diagonals},
                      ReferenceCase{56, 43, 9, 38, Content::Stripes, 5, 3, 49},
                      ReferenceCase{65, 41, 2, 57, Content::Stripes, 1, 7, 36}),
    canny_reference_name);

// ---- Small images, outputs and failures ----------------------------------------------

TEST(CannyEdges, ImagesUnderFourRowsOrColumnsGiveAnEmptyMapOfTheirSize) {
    // Width first, then height. Both thresholds are 0 on a page full of contrast, so the empty map
    // comes from the size and not from weak edges.
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 40}, {40, 3}};
    for (const auto& s : sizes) {
        const BasicImage grey = grey_image(s[0], s[1], [](int x, int y) { return (x * 97 + y * 31) % 256; });
        BasicImage edges;
        geometric::CannyEdgeDetector::perform_edge_detect(0, 0, grey, edges);
        EXPECT_EQ(edges.width(), s[0]);
        EXPECT_EQ(edges.height(), s[1]);
        EXPECT_EQ(pixels_of(edges), std::vector<unsigned char>(static_cast<std::size_t>(s[0]) * s[1], 0));
    }
}

TEST(CannyEdges, OutputIsResetKeepingItsResolutionAndAWrappedBufferOfTheRightSize) {
    const BasicImage step = grey_image(20, 20, [](int x, int) { return x < 10 ? 0 : 200; });
    const std::vector<unsigned char> expected = map_of_runs(20, 20, {{10, 1, 17}});

    // Differs from the result in size and type, so both have to change while the resolution is
    // carried over.
    BasicImage colour(3, 5, common::IMAGE_RGB, 150, 200);
    geometric::CannyEdgeDetector::perform_edge_detect(10, 100, step, colour);
    EXPECT_EQ(colour.image_type(), common::IMAGE_GRAY);
    EXPECT_EQ(colour.x_resolution(), 150);
    EXPECT_EQ(colour.y_resolution(), 200);
    EXPECT_EQ(pixels_of(colour), expected);

    std::vector<unsigned char> host(400, 7);
    // 40 columns by 10 rows hold the same 400 bytes as the 20 by 20 result, so the shape changes
    // while the caller's memory stays in use.
    BasicImage wrapped(host.data(), 10, 40, common::IMAGE_GRAY);
    geometric::CannyEdgeDetector::perform_edge_detect(10, 100, step, wrapped);
    EXPECT_EQ(wrapped.data(), host.data());
    EXPECT_FALSE(wrapped.owns_data());
    EXPECT_EQ(host, expected);

    // Input and output are the same object, so this fails if result bytes replace grey values that
    // are still to be read.
    BasicImage in_place(step);
    geometric::CannyEdgeDetector::perform_edge_detect(10, 100, in_place, in_place);
    EXPECT_EQ(pixels_of(in_place), expected);
}

TEST(CannyEdges, RejectsImagesThatAreNotGrey) {
    BasicImage edges(2, 2, common::IMAGE_GRAY);
    EXPECT_THROW(geometric::CannyEdgeDetector::perform_edge_detect(1, 2, BasicImage(8, 8, common::IMAGE_RGB), edges),
                 geometric::Geometricexception);
    EXPECT_THROW(geometric::CannyEdgeDetector::perform_edge_detect(1, 2, BasicImage(8, 8, common::IMAGE_BINARY), edges),
                 geometric::Geometricexception);
    // The output keeps its old size, so the rejection has to come before the output is reset.
    EXPECT_EQ(edges.width(), 2);
}

// Allocation functions that fail from a given call on and count the blocks left alive.
struct CountingHeap {
    // The three counters are function-local statics shared by the tests that use this heap, so
    // start must run before each detection that is to be counted.
    static int& calls() {
        static int n = 0;
        return n;
    }
    static int& fail_at() {
        static int n = 0;
        return n;
    }
    static int& alive() {
        static int n = 0;
        return n;
    }
    // Calls are numbered from 1, so 0 makes none of them fail.
    static void start(int failing_call) {
        calls() = 0;
        fail_at() = failing_call;
        alive() = 0;
    }
    static void* allocate(std::size_t bytes) {
        // The one call whose number matches fails; those after it succeed again. A failed call
        // does not raise the count of live blocks.
        if (++calls() == fail_at()) return nullptr;
        ++alive();
        return std::malloc(bytes);
    }
    static void release(void* block) {
        // Lowers the count even for a null block, so the balance holds only when blocks that were
        // really handed out are released.
        --alive();
        std::free(block);
    }
};

TEST(CannyEdges, CoreReleasesItsWorkingBuffersWhenAnAllocationFails) {
    // Calls 1 and 2 are the magnitude and the map, 3 to 6 the derivative rows.
    const BasicImage grey = ramp_step();
    for (int failing = 1; failing <= 6; ++failing) {
        CountingHeap::start(failing);
        unsigned char* map = nullptr;
        int count = -1;
        EXPECT_EQ(geometric::canny_edge_detect_core(&CountingHeap::allocate, &CountingHeap::release, grey.data(), 100,
                                                    20, 10, 100, &map, &count),
                  -1);
        // From the third call on the map already exists and is handed to the caller even though
        // the status is -1. It is then the single block left alive, and the caller has to release
        // it.
        EXPECT_EQ(map != nullptr, failing > 2) << failing;
        EXPECT_EQ(CountingHeap::alive(), failing > 2 ? 1 : 0) << failing;
        if (map != nullptr) CountingHeap::release(map);
    }
    CountingHeap::start(0);
    unsigned char* map = nullptr;
    int count = -1;
    EXPECT_EQ(geometric::canny_edge_detect_core(&CountingHeap::allocate, &CountingHeap::release, grey.data(), 100, 20,
                                                10, 100, &map, &count),
              0);
    // After a success too, the map is the one block left, and it belongs to the caller.
    EXPECT_EQ(CountingHeap::alive(), 1);
    CountingHeap::release(map);
}

TEST(CannyEdges, FailedDetectionThrowsAndLeavesTheOutputAsItWas) {
    // The detector's working memory: the magnitudes and the four derivative rows.
    const BasicImage grey = ramp_step();
    // One call fewer than in the core's test, where the allocator also supplies the map.
    for (int failing = 1; failing <= 5; ++failing) {
        BasicImage edges(3, 4, common::IMAGE_GRAY, 100, 100);
        // A marker in an output of another size than the page: a reset or a partial write before
        // the failure would change the size or this pixel.
        edges.set_pixel(1, 1, 9);
        CountingHeap::start(failing);
        EXPECT_THROW(geometric::CannyEdgeDetector::perform_edge_detect(10, 100, grey, edges, &CountingHeap::allocate,
                                                                       &CountingHeap::release),
                     std::bad_alloc);
        EXPECT_EQ(CountingHeap::alive(), 0) << failing;
        EXPECT_EQ(edges.width(), 4);
        EXPECT_EQ(edges.height(), 3);
        EXPECT_EQ(edges.get_pixel(1, 1), 9u);
    }
    CountingHeap::start(0);
    BasicImage edges;
    geometric::CannyEdgeDetector::perform_edge_detect(10, 117, grey, edges, &CountingHeap::allocate,
                                                      &CountingHeap::release);
    // Nothing is left alive even after a success, since the result lives in the output image.
    EXPECT_EQ(CountingHeap::alive(), 0);
    EXPECT_EQ(pixels_of(edges), map_of_runs(20, 100, {{10, 97 - 65, 97}}));
}

TEST(CannyEdges, CoreRejectsMissingArgumentsWithoutTouchingThem) {
    const unsigned char grey[16] = {};
    unsigned char* map = nullptr;
    int count = 5;
    // -2 stands for bad arguments, apart from the -1 of a failed allocation. The two sizes are
    // height, then width, so the later calls try a zero height and a negative width. The map
    // pointer and the count keep their starting values throughout.
    EXPECT_EQ(geometric::canny_edge_detect_core(&std::malloc, &std::free, nullptr, 4, 4, 1, 2, &map, &count), -2);
    EXPECT_EQ(geometric::canny_edge_detect_core(nullptr, &std::free, grey, 4, 4, 1, 2, &map, &count), -2);
    EXPECT_EQ(geometric::canny_edge_detect_core(&std::malloc, &std::free, grey, 0, 4, 1, 2, &map, &count), -2);
    EXPECT_EQ(geometric::canny_edge_detect_core(&std::malloc, &std::free, grey, 4, -1, 1, 2, &map, &count), -2);
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(count, 5);
}

// ---- The vector kernels against their plain forms ----------------------------------------

// Blocks from the allocator arrive dirty, so that neither form can lean on zeroed memory.
void* dirty_allocate(std::size_t bytes) {
    void* block = std::malloc(bytes);
    if (block != nullptr) std::memset(block, 0xA5, bytes);
    return block;
}

class CannyKernelPaths : public ::testing::TestWithParam<int> {};

// Noisy ramps and blobs at several heights, with thresholds from the quiet to the busy end:
// both paths give the same map byte for byte and the same candidate count.
TEST_P(CannyKernelPaths, FastestAndPlainGiveTheSameMap) {
    const int width = GetParam();
    std::mt19937 random(static_cast<unsigned>(width) * 7919u);
    // Heights 1 and 3 are too small for edges and 4 is the smallest that can have one; the fourth
    // varies with the width from 5 to 17.
    for (int height : {1, 3, 4, 5 + width % 13, 40}) {
        const int cx = static_cast<int>(random() % static_cast<unsigned>(width));
        const int cy = static_cast<int>(random() % static_cast<unsigned>(height));
        const BasicImage grey = grey_image(width, height, [&](int x, int y) {
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            const int base = d < 60 ? 40 : 200 - 2 * x + y;
            // On wide pages the ramp falls below zero, for example to -100 at column 150 of row 0,
            // so the sum is brought back into the grey range after the noise of -10 to 10.
            return std::clamp(base + static_cast<int>(random() % 21) - 10, 0, 255);
        });
        for (int trial = 0; trial < 3; ++trial) {
            const int low = static_cast<int>(random() % 30);
            // high may equal low, and low may be 0, so the limits of both comparisons come up
            // among the trials.
            const int high = low + static_cast<int>(random() % 40);
            int counts[2] = {-1, -1};
            std::vector<unsigned char> maps[2];
            const common::KernelPath paths[2] = {common::KernelPath::fastest, common::KernelPath::plain};
            for (int p = 0; p < 2; ++p) {
                unsigned char* map = nullptr;
                // Stops the test on a failure, because the map is read straight afterwards and
                // would not be usable.
                ASSERT_EQ(geometric::canny_edge_detect_core(&dirty_allocate, &std::free, grey.data(), height, width,
                                                            low, high, &map, &counts[p], paths[p]),
                          0);
                maps[p].assign(map, map + static_cast<std::size_t>(width) * height);
                std::free(map);
            }
            EXPECT_EQ(maps[0], maps[1]) << width << " x " << height << ", thresholds " << low << " / " << high;
            EXPECT_EQ(counts[0], counts[1]) << width << " x " << height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, CannyKernelPaths, ::testing::ValuesIn(kernel_widths::widths()), kernel_widths::name);

}  // namespace
