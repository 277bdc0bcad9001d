/*
 * Checks lines, thick lines and rectangles by drawing them on Canvas, an image that records the
 * calls to set_pixel and fails the test when one falls outside. Thin lines are compared as an
 * ordered list, which also exposes pixels set twice. Thick lines are compared as sets, with the
 * thin line as their reference, and rectangles as rows of text. Coordinates are doubles
 * throughout, because their truncation to pixels is part of what is checked.
 */
#include "common/imageutils/drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;
using Pixels = std::set<std::pair<int, int>>;

// A recording image: every set_pixel call, with a pixel value kept per position.
class Canvas : public BasicImage {
public:
    Canvas(int width, int height) : BasicImage(height, width, common::IMAGE_GRAY) {}
    void set_pixel(int x, int y, unsigned int value) override {
        // A failed ASSERT returns from this function, so a position outside is reported but
        // neither written nor recorded.
        ASSERT_TRUE(x >= 0 && x < width() && y >= 0 && y < height()) << "set_pixel outside at " << x << "," << y;
        BasicImage::set_pixel(x, y, value);
        order.push_back({x, y});
    }
    // Collects positions by their final value, so repeated writes count once and the drawing order
    // is lost; use order where these matter.
    Pixels drawn(unsigned value = 1) const {
        Pixels out;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (get_pixel(x, y) == value) out.insert({x, y});
        return out;
    }
    std::vector<std::pair<int, int>> order;
};

// The end points are doubles so that a case can pin how fractions and negative values are turned
// into pixels.
struct LineCase {
    const char* name;
    double from[2], to[2];
    int width, height;
    std::vector<std::pair<int, int>> pixels;  // in drawing order
};

class DrawLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DrawLine, SetsExactlyTheBresenhamPixelsInOrder) {
    const LineCase& c = GetParam();
    Canvas canvas(c.width, c.height);
    common::draw_line(canvas, c.from, c.to, 1);
    EXPECT_EQ(canvas.order, c.pixels);
}

// A tie keeps the current row, so direction matters: from (0, 0) to (4, 2) the line passes x = 1
// at height 0.5 and stays on row 0, while the way back passes x = 3 at 1.5 and stays on row 2. The
// two runs share only (0, 0), (2, 1) and (4, 2). In the last case -0.9 becomes 0; rounding down
// would give -1.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawLine,
    ::testing::Values(
        LineCase{"truncated_to_one_pixel", {2.9, 3.9}, {2.1, 3.1}, 8, 8, {{2, 3}}},
        LineCase{"clipped_at_both_ends", {-5, 0}, {5, 0}, 3, 2, {{0, 0}, {1, 0}, {2, 0}}},
        LineCase{"shallow_forward", {0, 0}, {4, 2}, 8, 8, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        LineCase{"shallow_backward", {4, 2}, {0, 0}, 8, 8, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
        LineCase{"steep_up", {1, 4}, {2, 0}, 8, 8, {{1, 4}, {1, 3}, {1, 2}, {2, 1}, {2, 0}}},
        LineCase{"diagonal", {3, 0}, {0, 3}, 8, 8, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        LineCase{"negative_coordinates_truncate_toward_zero", {-0.9, -0.9}, {2, 0}, 8, 8, {{0, 0}, {1, 0}, {2, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawLine, FarCoordinatesStayClipped) {
    Canvas canvas(4, 4);
    // NaN has no integer value, so converting it directly would be undefined behaviour in C++.
    const double nan_point[2] = {std::nan(""), 1};
    common::draw_line(canvas, nan_point, nan_point, 1);  // a point far outside: nothing
    EXPECT_TRUE(canvas.order.empty());
    const double from[2] = {-100000, 2}, to[2] = {3, 2};
    common::draw_line(canvas, from, to, 1);
    EXPECT_EQ(canvas.drawn(), (Pixels{{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
}

// ---- thick lines ----------------------------------------------------------------------------

Pixels thin_line(int width, int height, const double from[2], const double to[2]) {
    Canvas canvas(width, height);
    common::draw_line(canvas, from, to, 1);
    return canvas.drawn();
}

TEST(DrawThickLine, WalksTheOffsetsAcrossTheLine) {
    const double from[2] = {0, 5}, to[2] = {10, 5};
    // The offsets run from -(t / 2) to (t - 1) / 2 in integer arithmetic. Thickness 3 gives -1 to
    // 1, and an even thickness puts its extra row on the smaller side: 2 gives -1 and 0, 4 gives
    // -2 to 1.
    for (auto c : {std::pair<int, std::set<int>>{3, {4, 5, 6}}, {2, {4, 5}}, {4, {3, 4, 5, 6}}}) {
        Canvas canvas(12, 12);
        common::draw_thick_line(canvas, from, to, 1, c.first);
        Pixels expected;
        for (int y : c.second)
            for (int x = 0; x <= 10; ++x) expected.insert({x, y});
        EXPECT_EQ(canvas.drawn(), expected) << "thickness " << c.first;
    }
    const double down_from[2] = {5, 0}, down_to[2] = {5, 10};
    Canvas vertical(12, 12);
    common::draw_thick_line(vertical, down_from, down_to, 1, 3);
    Pixels expected;
    for (int x : {4, 5, 6})
        for (int y = 0; y <= 10; ++y) expected.insert({x, y});
    EXPECT_EQ(vertical.drawn(), expected);
}

TEST(DrawThickLine, ThicknessOneIsTheThinLineAndZeroDrawsNothing) {
    const double from[2] = {1.5, 2.2}, to[2] = {9.7, 6.1};
    Canvas one(12, 12), zero(12, 12);
    common::draw_thick_line(one, from, to, 1, 1);
    // Even the thin line must be missing at thickness 0, so the recorded calls are checked and not
    // just the pixels.
    common::draw_thick_line(zero, from, to, 1, 0);
    EXPECT_EQ(one.drawn(), thin_line(12, 12, from, to));
    EXPECT_TRUE(zero.order.empty());
}

TEST(DrawThickLine, ASlantedLineCoversItsThinLineAndStaysNearIt) {
    const double from[2] = {2, 3}, to[2] = {17, 11};
    Canvas canvas(20, 16);
    common::draw_thick_line(canvas, from, to, 1, 5);
    const Pixels drawn = canvas.drawn();
    for (const auto& p : thin_line(20, 16, from, to)) EXPECT_TRUE(drawn.count(p)) << p.first << "," << p.second;
    // Every pixel lies within the thickness of the line through the two points.
    const double dx = to[0] - from[0], dy = to[1] - from[1], length = std::sqrt(dx * dx + dy * dy);
    for (const auto& p : drawn) {
        // The cross product over the length is the perpendicular distance. With dx = 15 and dy = 8
        // the length is 17, and (2, 7) lies 60 / 17 = 3.53 away.
        const double distance = std::abs(dy * (p.first - from[0]) - dx * (p.second - from[1])) / length;
        // Half the thickness plus one pixel diagonal for rounding, about 3.91: (2, 7) would pass
        // and (2, 8), at 4.41, would not.
        EXPECT_LE(distance, 2.5 + std::sqrt(2.0)) << p.first << "," << p.second;
    }
}

TEST(DrawThickLine, AZeroLengthLineDrawsASquareDot) {
    const double at[2] = {5.6, 5.2};
    // Without a length there is no direction to step across, so the offsets of the thick lines
    // apply to both axes, around (5, 5) after truncation.
    for (auto c : {std::pair<int, std::set<int>>{3, {4, 5, 6}}, {2, {4, 5}}, {1, {5}}}) {
        Canvas canvas(10, 10);
        common::draw_thick_line(canvas, at, at, 1, c.first);
        Pixels expected;
        for (int y : c.second)
            for (int x : c.second) expected.insert({x, y});
        EXPECT_EQ(canvas.drawn(), expected) << "thickness " << c.first;
    }
    Canvas none(10, 10);
    common::draw_thick_line(none, at, at, 1, 0);
    EXPECT_TRUE(none.order.empty());
}

// ---- rectangles -----------------------------------------------------------------------------

TEST(DrawRectangle, DrawsTheFourSidesInclusive) {
    Canvas canvas(8, 8);
    // The values are right, bottom, left and top, which gives columns 1 to 4 and rows 1 to 3.
    const double box[4] = {4, 3, 1, 1};
    common::draw_rectangle(canvas, box, 1);
    EXPECT_EQ(to_strings(BasicImage(canvas)),
              (std::vector<std::string>{"........", ".####...", ".#..#...", ".####...", "........", "........",
                                        "........", "........"}));
}

// Clamping the box to the image first would draw a false left side in column 0 and a false bottom
// in row 4. Clipping each side separately leaves both out.
TEST(DrawRectangle, ClipsEachSideOnItsOwn) {
    Canvas canvas(6, 5);
    const double box[4] = {3, 5.5, -2, 1};  // no left side; bottom row 5 lies outside
    common::draw_rectangle(canvas, box, 1);
    EXPECT_EQ(to_strings(BasicImage(canvas)),
              (std::vector<std::string>{"......", "####..", "...#..", "...#..", "...#.."}));
}

TEST(FillAndDrawRectangle, ReplacesInsideAndLeavesTheFarCorner) {
    Canvas canvas(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) canvas.BasicImage::set_pixel(x, y, (x + y) % 2 ? 7 : 0);
    const double box[4] = {4, 3, 1, 1};
    common::fill_and_draw_rectangle(canvas, box, 1, 7, 9);
    std::vector<std::string> rows;
    for (int y = 0; y < 5; ++y) {
        std::string row;
        for (int x = 0; x < 6; ++x) row += static_cast<char>('0' + canvas.get_pixel(x, y));
        rows.push_back(row);
    }
    // Inside the border only (2, 2) and (3, 2) remain: the first holds 0 and stays, the second
    // holds 7 and becomes 9. The corner (4, 3) keeps its 7 while the other border pixels become 1.
    EXPECT_EQ(rows, (std::vector<std::string>{"070707", "711110", "010917", "711170", "070707"}));
}

}  // namespace
