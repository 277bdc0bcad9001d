/*
 * Checks that the projective warp writes, byte for byte, what a plain scalar reference writes.
 * reference_warp turns four corners into a mapping, walks the output by running sums and hands
 * each divided position to append_pixel, which interpolates, copies or fills. The table test holds
 * the plain and the fastest path against it, the hand-made plans hold the two paths against each
 * other, and the last suite goes through ProjectiveCorrection. Since the comparisons are exact,
 * the reference's float and double types, its order of additions and its truncations are part of
 * what is tested.
 */
#include "geometric/correction/projective_warp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "geometric/correction/projective_correction.h"
#include "support/allocation_guards.h"
#include "support/case_names.h"

namespace {

using common::BasicImage;
using geometric::ProjectiveCorrection;
using Corners = std::vector<geometric::Geocoordinate<float>>;

// ---- The warp step by step, written out plainly -----------------------------------------------

enum class Rule { nearest, bilinear, colour_bilinear };

unsigned char blend(int first, int second, float t) {
    return static_cast<unsigned char>(
        static_cast<int>(static_cast<float>(second) * t + static_cast<float>(first) * (1.0f - t)));
}

// How many output pixels took each road.
struct Roads {
    // append_pixel only ever adds to these counts, so one object handed to several warps holds
    // their total.
    long interior = 0, ring = 0, outside = 0;
};

// A view of interleaved pixels without row padding. It does not own them, so the vector behind it
// has to outlive it.
struct Source {
    const unsigned char* pixels;
    int width, height, channels;
    // No bounds check: the caller keeps x and y inside. With 83 columns and 3 channels, at(2, 1,
    // 1) reads byte (83 + 2) * 3 + 1 = 256.
    unsigned char at(long x, long y, int k) const { return pixels[(y * width + x) * channels + k]; }
};

// Appends the pixel for source position (x, y).
void append_pixel(const Source& s, Rule rule, double x, double y, const unsigned char* filling,
                  std::vector<unsigned char>& out, Roads& roads) {
    // Floor rather than a cast, because a cast truncates towards zero: -0.5 has to become column
    // -1, outside, and not column 0.
    const double fx_floor = std::floor(x), fy_floor = std::floor(y);
    // Converting a NaN, an infinity or a value out of range to an integer is undefined, so such
    // positions are sorted out before the casts. They come up when the divisor is zero or close to
    // it.
    const bool representable = std::isfinite(x) && std::isfinite(y) && fx_floor >= INT_MIN && fx_floor <= INT_MAX &&
                               fy_floor >= INT_MIN && fy_floor <= INT_MAX;
    const long ix = representable ? static_cast<long>(fx_floor) : -1;
    const long iy = representable ? static_cast<long>(fy_floor) : -1;
    // The interior leaves one pixel free before the floor pixel and two after it. With 83 columns
    // ix runs from 1 to 80, so x lies in [1, 81), and the neighbour ix + 1 is always there to
    // read.
    if (representable && ix >= 1 && ix <= s.width - 3 && iy >= 1 && iy <= s.height - 3) {
        ++roads.interior;
        // The difference is taken in double and only then narrowed. A fraction just below 1 may
        // become exactly 1.0f here, which blend handles by giving the second pixel full weight.
        const float fx = static_cast<float>(x - static_cast<double>(ix));
        const float fy = static_cast<float>(y - static_cast<double>(iy));
        for (int k = 0; k < s.channels; ++k) {
            // Nearest means the floor pixel, not the closest one: x = 10.9 reads column 10. The
            // two bilinear rules share the arithmetic below and differ only in the number of
            // channels.
            if (rule == Rule::nearest) {
                out.push_back(s.at(ix, iy, k));
                continue;
            }
            // Both horizontal blends are cut to bytes before the vertical one. Pixels 0 and 255 at
            // fx = 0.5 pass 127 on, not 127.5; carrying floats through would give other bytes.
            const unsigned char top = blend(s.at(ix, iy, k), s.at(ix + 1, iy, k), fx);
            const unsigned char bottom = blend(s.at(ix, iy + 1, k), s.at(ix + 1, iy + 1, k), fx);
            out.push_back(blend(top, bottom, fy));
        }
    } else if (representable && ix >= 0 && ix < s.width && iy >= 0 && iy < s.height) {
        // Inside the image but too near its edge for the interior, the floor pixel is copied
        // unblended, whatever the rule. With 83 columns these are columns 0, 81 and 82, and the
        // rows likewise.
        ++roads.ring;
        for (int k = 0; k < s.channels; ++k) out.push_back(s.at(ix, iy, k));
    } else {
        ++roads.outside;
        // The filling has to hold at least as many bytes as the source has channels.
        for (int k = 0; k < s.channels; ++k) out.push_back(filling[k]);
    }
}

// The unit square mapped onto the corners; the mapping added up pixel after pixel and row
// after row, each position divided.
std::vector<unsigned char> reference_warp(const Source& s, Rule rule, const Corners& q, int width, int height,
                                          const unsigned char* filling, Roads& roads) {
    const float x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y;
    const float x2 = q[2].x, y2 = q[2].y, x3 = q[3].x, y3 = q[3].y;
    // The casts pin each corner difference to float precision before it widens to double.
    // Computing in double from the start would keep digits that are rounded away here and shift
    // positions slightly.
    const double sx = static_cast<float>((x2 - x3) + (x0 - x1));
    const double sy = static_cast<float>((y2 - y3) + (y0 - y1));
    double a, b, d, e, g, h;
    // Both sums are zero when the corners form a parallelogram. The divisor then stays 1 and the
    // mapping is affine: the frame (0,0), (82,0), (82,60), (0,60) gives a = 82, b = 0, d = 0, e =
    // 60.
    if (sx == 0 && sy == 0) {
        g = h = 0;
        a = static_cast<float>(x1 - x0);
        b = static_cast<float>(x2 - x1);
        d = static_cast<float>(y1 - y0);
        e = static_cast<float>(y2 - y1);
    } else {
        const double dx1 = static_cast<float>(x1 - x2), dx2 = static_cast<float>(x3 - x2);
        const double dy1 = static_cast<float>(y1 - y2), dy2 = static_cast<float>(y3 - y2);
        // Zero when corners 1, 2 and 3 lie on a line. For (10,10), (50,30), (90,50), (30,20) it is
        // 1200 - 1200, and both numerators are zero too, so g and h become NaN. Only the first
        // output pixel, which adds no step, then keeps a finite position.
        const double den = dx1 * dy2 - dx2 * dy1;
        g = (sx * dy2 - sy * dx2) / den;
        h = (sy * dx1 - sx * dy1) / den;
        a = x1 * g + static_cast<float>(x1 - x0);
        b = x3 * h + static_cast<float>(x3 - x0);
        d = y1 * g + static_cast<float>(y1 - y0);
        e = y3 * h + static_cast<float>(y3 - y0);
    }
    // The reciprocal is rounded first and then multiplied, which may differ in the last bit from a
    // / width. Column c stands for c / width of the unit square, so the far edge itself is not
    // sampled.
    const double step_xu = (1.0 / width) * a, step_yu = (1.0 / width) * d, step_wu = (1.0 / width) * g;
    const double step_xv = (1.0 / height) * b, step_yv = (1.0 / height) * e, step_wv = (1.0 / height) * h;
    std::vector<unsigned char> out;
    // The walk starts at corner 0 with divisor 1, the image of the unit square's origin.
    double row_x = x0, row_y = y0, row_w = 1.0;
    for (int r = 0; r < height; ++r) {
        // The column sums restart in each row and stay apart from the row's base. Adding the steps
        // straight to row_x, or multiplying by c, would round differently over a long row.
        double sum_x = 0, sum_y = 0, sum_w = 0;
        for (int c = 0; c < width; ++c) {
            append_pixel(s, rule, (row_x + sum_x) / (row_w + sum_w), (row_y + sum_y) / (row_w + sum_w), filling, out,
                         roads);
            sum_x += step_xu;
            sum_y += step_yu;
            sum_w += step_wu;
        }
        row_x += step_xv;
        row_y += step_yv;
        row_w += step_wv;
    }
    return out;
}

// ---- Quadrilaterals ---------------------------------------------------------------------------

constexpr int kSourceWidth = 83, kSourceHeight = 61;

// Each corner near its image corner, moved by up to `reach` of the image size in any
// direction: many quadrilaterals leave the image, some fold over or see the horizon.
Corners random_corners(std::mt19937& random, double reach) {
    std::uniform_real_distribution<double> move(-reach, reach);
    // The frame runs from pixel centre to pixel centre, 82 by 60. A reach of 0.4 thus moves a
    // corner by up to 32.8 columns and 24 rows.
    const double w = kSourceWidth - 1.0, h = kSourceHeight - 1.0;
    // The order is top left, top right, bottom right, bottom left, as reference_warp reads its
    // corners: 0 to 1 along a row, 0 to 3 down a column.
    const double frame[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    Corners corners;
    for (const auto& p : frame)
        corners.emplace_back(static_cast<float>(p[0] + move(random) * w), static_cast<float>(p[1] + move(random) * h));
    return corners;
}

// Random quadrilaterals, then the image frame itself (the affine mapping), collinear corners
// (no finite position after the first) and a quadrilateral far right of the image.
std::vector<Corners> quadrilaterals() {
    // The seed is fixed, so each call returns the same list and an index means the same
    // quadrilateral in different tests.
    std::mt19937 random(20240611);
    std::vector<Corners> all;
    // Even indices stay close to the frame, odd ones stray far from it.
    for (int i = 0; i < 24; ++i) all.push_back(random_corners(random, i % 2 == 0 ? 0.12 : 0.4));
    all.push_back(
        {{0, 0}, {kSourceWidth - 1.0f, 0}, {kSourceWidth - 1.0f, kSourceHeight - 1.0f}, {0, kSourceHeight - 1.0f}});
    all.push_back({{10, 10}, {50, 30}, {90, 50}, {30, 20}});
    // Its smallest x is 200.5 and the source is 83 wide, so its pixels all take the filling.
    all.push_back({{200.5f, 3}, {260, 7}, {255, 50}, {210, 47.5f}});
    return all;
}

// The distribution draws ints because the standard does not allow it a character type. Equal count
// and seed give equal bytes.
std::vector<unsigned char> random_bytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<unsigned char> bytes(count);
    for (auto& b : bytes) b = static_cast<unsigned char>(byte(random));
    return bytes;
}

// Returns the shorter length when one vector begins with the other. Comparing the result with a
// size proves equality only when both sizes are the same, which the callers see to.
std::size_t first_difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

// Three distinct values, so that swapped or repeated channels show. Grey runs use the first alone.
const unsigned char kFilling[3] = {7, 250, 131};

// ---- Every path writes the bytes of the plain steps ----------------------------------------------

struct RuleCase {
    // The rule steers the reference, the type and the interpolation steer the sampler under test;
    // a row is meaningful only if they describe the same sampling. The name ends up in the test's
    // name, so it has to be letters, digits or underscores.
    const char* name;
    Rule rule;
    common::ImageType type;
    geometric::InterpolationType interpolation;
};

class WarpPaths : public ::testing::TestWithParam<RuleCase> {};

TEST_P(WarpPaths, WriteTheBytesOfThePlainSteps) {
    const RuleCase rc = GetParam();
    const int channels = rc.type == common::IMAGE_RGB ? 3 : 1;
    const std::vector<unsigned char> pixels =
        random_bytes(static_cast<std::size_t>(kSourceWidth) * kSourceHeight * channels, 5);
    const Source source{pixels.data(), kSourceWidth, kSourceHeight, channels};
    const geometric::Sampling sampling(rc.type, kSourceWidth, rc.interpolation);
    std::mt19937 random(77);
    // Widths up to several hundred columns, so that rows are long and end in every way.
    std::uniform_int_distribution<int> size(1, 140), wide(1, 1200);
    Roads roads;
    if (!geometric::warp_avx2_available()) std::cout << "[   NOTE   ] no AVX2: the fastest path is the plain one\n";
    // Every width from 1 to 70 on a few quadrilaterals, then random sizes on all of them.
    const std::vector<Corners> all = quadrilaterals();
    struct Run {
        // Points into the list of quadrilaterals, which therefore must not grow or go away while
        // the runs are in use.
        const Corners* corners;
        int width, height;
    };
    std::vector<Run> runs;
    // Consecutive widths leave every possible remainder for blocks of up to 70 pixels, so a fault
    // in the handling of a row's tail cannot hide behind a lucky width. The modulo picks among the
    // first six quadrilaterals.
    for (int width = 1; width <= 70; ++width) runs.push_back({&all[static_cast<std::size_t>(width) % 6], width, 3});
    for (const Corners& corners : all) {
        // About one run in three gets up to 1200 columns and at most 15 rows; the others get up to
        // 140 columns and at most 71 rows. This keeps the long rows affordable.
        const bool long_rows = random() % 3 == 0;
        runs.push_back({&corners, long_rows ? wide(random) : size(random),
                        long_rows ? size(random) / 10 + 1 : size(random) / 2 + 1});
    }
    for (const Run& run : runs) {
        const Corners& corners = *run.corners;
        const int width = run.width, height = run.height;
        // Computed once per run and used for both paths, so each pixel enters the road counts
        // once.
        const std::vector<unsigned char> expected =
            reference_warp(source, rc.rule, corners, width, height, kFilling, roads);
        for (const geometric::WarpPath path : {geometric::WarpPath::plain, geometric::WarpPath::fastest}) {
            // Eight guard bytes follow the image; a block store running over the last pixel
            // changes them.
            std::vector<unsigned char> written(expected.size() + 8, 0xA5);
            // The plan carries the destination's address, so it is built anew for each path's
            // buffer.
            const geometric::WarpPlan plan = geometric::make_warp_plan(corners, pixels.data(), kSourceWidth,
                                                                       kSourceHeight, written.data(), width, height);
            // The callback's context pointer is not needed, as the colour is a constant that
            // outlives the warp.
            geometric::WarpFilling filling([](void*) { return kFilling; }, nullptr);
            geometric::warp_projective(plan, sampling, filling, path);
            for (std::size_t i = expected.size(); i < written.size(); ++i)
                ASSERT_EQ(written[i], 0xA5) << "past the end";
            // The guard bytes are cut off so that both vectors have the same length for
            // first_difference.
            written.resize(expected.size());
            // This is a byte index; dividing by the channels gives the pixel, so byte 100 of a
            // colour image belongs to pixel 33.
            const std::size_t at = first_difference(written, expected);
            ASSERT_EQ(at, expected.size())
                << (path == geometric::WarpPath::plain ? "plain" : "fastest") << " path, " << width << " x " << height
                << ", first difference at pixel " << at / channels << " corner 0 (" << corners[0].x << ", "
                << corners[0].y << ")";
        }
    }
    // The table reaches all three roads, the interior most.
    EXPECT_GT(roads.interior, 20000);
    // The counts come from the reference and watch over the table itself: if changed corners or
    // sizes stopped reaching a road, the byte comparison would pass without having tried it.
    EXPECT_GT(roads.ring, 500) << roads.ring;
    EXPECT_GT(roads.outside, 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WarpPaths,
    ::testing::Values(RuleCase{"GreyBilinear", Rule::bilinear, common::IMAGE_GRAY, geometric::INTERPOLATION_BILINEAR},
                      RuleCase{"ColourBilinear", Rule::colour_bilinear, common::IMAGE_RGB,
                               geometric::INTERPOLATION_COLOR_BILINEAR},
                      RuleCase{"GreyNearest", Rule::nearest, common::IMAGE_GRAY, geometric::INTERPOLATION_NEAREST}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// The fast path's row arrays come from the heap; without them the plain path runs.
TEST(FastWarp, WithoutMemoryForItsRowArraysFallsBackToThePlainPath) {
    const std::vector<unsigned char> pixels =
        random_bytes(static_cast<std::size_t>(kSourceWidth) * kSourceHeight * 3, 3);
    const Source source{pixels.data(), kSourceWidth, kSourceHeight, 3};
    const geometric::Sampling sampling(common::IMAGE_RGB, kSourceWidth, geometric::INTERPOLATION_COLOR_BILINEAR);
    // An odd index, so one of the quadrilaterals with the wide reach.
    const Corners corners = quadrilaterals()[1];
    Roads roads;
    const std::vector<unsigned char> expected =
        reference_warp(source, Rule::colour_bilinear, corners, 64, 40, kFilling, roads);
    std::vector<unsigned char> written(expected.size(), 0);
    const geometric::WarpPlan plan =
        geometric::make_warp_plan(corners, pixels.data(), kSourceWidth, kSourceHeight, written.data(), 64, 40);
    geometric::WarpFilling filling([](void*) { return kFilling; }, nullptr);
    {
        // The guard's scope holds the warp call alone. Everything that needs the heap is built
        // before it, and the expectation below may allocate again for its message.
        test_support::FailingAllocations failing;
        geometric::warp_projective(plan, sampling, filling);
    }
    EXPECT_EQ(first_difference(written, expected), expected.size());
}

// ---- Rows decided as a whole -----------------------------------------------------------------------

// The bytes of both paths for a plan made by hand, on the grey and the colour rule.
void expect_paths_agree(geometric::WarpPlan plan) {
    for (const common::ImageType type : {common::IMAGE_GRAY, common::IMAGE_RGB}) {
        const int channels = type == common::IMAGE_RGB ? 3 : 1;
        const std::vector<unsigned char> pixels =
            random_bytes(static_cast<std::size_t>(kSourceWidth) * kSourceHeight * channels, 11);
        const geometric::Sampling sampling(type, kSourceWidth,
                                           type == common::IMAGE_RGB ? geometric::INTERPOLATION_COLOR_BILINEAR
                                                                     : geometric::INTERPOLATION_BILINEAR);
        std::vector<unsigned char> written[2];
        for (const geometric::WarpPath path : {geometric::WarpPath::plain, geometric::WarpPath::fastest}) {
            // The comparison serves as index: 0 holds the plain path's bytes, 1 the fastest
            // path's.
            std::vector<unsigned char>& out = written[path == geometric::WarpPath::fastest];
            out.assign(static_cast<std::size_t>(plan.output_width) * plan.output_height * channels, 0xA5);
            plan.source = pixels.data();
            plan.destination = out.data();
            geometric::WarpFilling filling([](void*) { return kFilling; }, nullptr);
            geometric::warp_projective(plan, sampling, filling, path);
        }
        const std::size_t at = first_difference(written[1], written[0]);
        EXPECT_EQ(at, written[0].size()) << channels << " channels, first difference at pixel " << at / channels;
    }
}

// The positions of a row of the plan, as the warp adds them up and divides them.
std::vector<double> row_positions(const geometric::WarpPlan& plan, int row, bool y) {
    double base_v = y ? plan.origin.y : plan.origin.x, base_w = plan.origin.w;
    // Added row by row, not as row * step: the boundary test depends on the last bit.
    for (int r = 0; r < row; ++r) {
        base_v += y ? plan.row_step.y : plan.row_step.x;
        base_w += plan.row_step.w;
    }
    std::vector<double> positions;
    double sum_v = 0, sum_w = 0;
    for (int c = 0; c < plan.output_width; ++c) {
        positions.push_back((base_v + sum_v) / (base_w + sum_w));
        sum_v += y ? plan.column_step.y : plan.column_step.x;
        sum_w += plan.column_step.w;
    }
    return positions;
}

// Rows along the interior's upper bound in y, h - 2: in exact arithmetic each lies a few units
// in the last place inside it or on it, and the roundings put some of its positions on either
// side. A row whose two ends lie inside is not therefore inside throughout.
TEST(FastWarp, RowsAlongAnInteriorBoundAreDecidedPositionByPosition) {
    // A floor of at most h - 3 = 58 means y < 59. From 32 to 64 neighbouring doubles lie 2^(5 -
    // 52) = 2^-47 apart.
    const double bound = kSourceHeight - 2.0, ulp = std::ldexp(1.0, -47);  // the unit at 32 to 64
    geometric::WarpPlan plan{};
    plan.origin = {5.0, bound + 8 * ulp, 1.0};
    // Y and W grow in the same proportion, so y stays near 59 along the row while x runs from 5 to
    // about 54, well inside. Only y therefore decides the road.
    plan.column_step = {0.8, bound * (1.0 / 300), 1.0 / 300};
    // Each row starts one unit lower: row 0 is 8 units above the bound, row 8 on it and row 47 is
    // 39 units below.
    plan.row_step = {0.0, -ulp, 0.0};
    plan.source_width = kSourceWidth;
    plan.source_height = kSourceHeight;
    plan.output_width = 80;
    plan.output_height = 48;
    // The fixture holds a row whose ends lie inside the bound and a position between on it.
    int such_rows = 0;
    for (int row = 0; row < plan.output_height; ++row) {
        const std::vector<double> y = row_positions(plan, row, true);
        const bool ends_inside = y.front() < bound && y.back() < bound;
        such_rows += ends_inside && std::any_of(y.begin(), y.end(), [bound](double v) { return v >= bound; });
    }
    // Without such a row the comparison would pass and prove nothing about deciding a row by its
    // ends.
    ASSERT_GT(such_rows, 0);
    expect_paths_agree(plan);
}

// Rows through the horizon: W changes its sign between two ends that map inside the image.
TEST(FastWarp, RowsThroughTheHorizonAreDecidedPositionByPosition) {
    geometric::WarpPlan plan{};
    plan.origin = {10.0, 10.0, 1.0};
    // W falls from 1 to -1 over 80 columns and passes zero between two of them: about 1/79 at
    // column 39, -1/79 at column 40. There x jumps from about -380 to 410, while the ends of row 0
    // map to 10 and 20.
    plan.column_step = {-30.0 / 79, -30.0 / 79, -2.0 / 79};
    plan.row_step = {0.5, 0.25, 0.0};
    plan.source_width = kSourceWidth;
    plan.source_height = kSourceHeight;
    plan.output_width = 80;
    plan.output_height = 4;
    const std::vector<double> x = row_positions(plan, 0, false);
    ASSERT_TRUE(x.front() >= 1 && x.front() < kSourceWidth - 2 && x.back() >= 1 && x.back() < kSourceWidth - 2);
    // The negated range also counts a NaN as outside.
    ASSERT_GT(std::count_if(x.begin(), x.end(), [](double v) { return !(v >= 1 && v < kSourceWidth - 2); }), 8);
    expect_paths_agree(plan);
}

// ---- Through the correction, with its own filling ------------------------------------------------

class CorrectionBytes : public ::testing::TestWithParam<common::ImageType> {};

TEST_P(CorrectionBytes, AreThoseOfThePlainSteps) {
    const common::ImageType type = GetParam();
    const int channels = type == common::IMAGE_RGB ? 3 : 1;
    // Binary pixels are sampled from their grey form: black 0, white 255.
    std::vector<unsigned char> grey =
        random_bytes(static_cast<std::size_t>(kSourceWidth) * kSourceHeight * channels, 9);
    // The constructor takes the height first, while set_pixel below takes x before y.
    BasicImage original(kSourceHeight, kSourceWidth, type);
    for (int y = 0; y < kSourceHeight; ++y)
        for (int x = 0; x < kSourceWidth; ++x) {
            // Points into the reference's own source, so the binary branch can replace the random
            // byte by the grey value of the pixel it stored.
            unsigned char* g = &grey[(static_cast<std::size_t>(y) * kSourceWidth + x) * channels];
            if (type == common::IMAGE_BINARY) {
                original.set_pixel(x, y, g[0] < 128 ? 1 : 0);
                g[0] = g[0] < 128 ? 0 : 255;
            } else {
                for (int k = 0; k < channels; ++k) original.row(y)[x * channels + k] = g[k];
            }
        }
    const Source source{grey.data(), kSourceWidth, kSourceHeight, channels};
    // The test sets no interpolation on the correction, so this table states which rule each image
    // type is expected to get by default.
    const Rule rule = type == common::IMAGE_RGB    ? Rule::colour_bilinear
                      : type == common::IMAGE_GRAY ? Rule::bilinear
                                                   : Rule::nearest;
    int index = 0;
    for (const Corners& corners : quadrilaterals()) {
        // Each quadrilateral gets a fresh copy of the input and an empty page. The correction is
        // given their addresses, so both are declared before it.
        BasicImage input(original), page;
        ProjectiveCorrection correction(&input, &page);
        correction.set_control_points(corners);
        // Every third run with a fixed filling, the others estimate theirs.
        if (++index % 3 == 0) {
            correction.set_filling_mode(0);
            correction.set_filling_color(kFilling[0], kFilling[1], kFilling[2]);
        }
        ASSERT_TRUE(correction.run_correction());
        Roads roads;
        // The page's size and the filling are read after the run, because the run decides the size
        // and may estimate the colour.
        const std::vector<unsigned char> expected =
            reference_warp(source, rule, corners, page.width(), page.height(), correction.filling_color(), roads);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const unsigned char* e = &expected[(static_cast<std::size_t>(y) * page.width() + x) * channels];
                // Sampled binary pixels are 0 or 255, so the threshold matters only for a filling
                // in between; the fixed 7 becomes 1, black. Colour is packed with red highest: 7,
                // 250, 131 is 0x07FA83.
                const unsigned want = type == common::IMAGE_BINARY ? (e[0] <= 128 ? 1u : 0u)
                                      : type == common::IMAGE_GRAY ? e[0]
                                                                   : (e[0] << 16 | e[1] << 8 | e[2]);
                ASSERT_EQ(page.get_pixel(x, y), want) << "quadrilateral " << index << ", pixel " << x << "," << y;
            }
    }
}

std::string correction_bytes_name(const ::testing::TestParamInfo<common::ImageType>& info) {
    const common::ImageType& c = info.param;
    return case_names::join(c);
}

INSTANTIATE_TEST_SUITE_P(Table, CorrectionBytes,
                         ::testing::Values(common::IMAGE_GRAY, common::IMAGE_RGB, common::IMAGE_BINARY),
                         correction_bytes_name);

}  // namespace
