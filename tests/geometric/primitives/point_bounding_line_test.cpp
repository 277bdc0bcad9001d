/*
 * Checks a page side: a line together with its end points, a position (left, top, right, bottom or
 * none) and a type. Construction puts the end points in order or derives them from the image size,
 * and the measurements for extents, length and border distance then work on those points. The last
 * tests cover the replacement of a stored side by a candidate, either by weighing position, length
 * and angle or by length alone. Equality compares the line's coefficients and nothing else, so the
 * tests compare points, type and position separately.
 */
#include "geometric/primitives/point_bounding_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using geometric::GeolineBase;
using Side = geometric_test::BoundingLine;
using P = geometric::Geocoordinate<int>;
using Pos = geometric::BoundingLinePosition;

// Tests below use these positions as array indices, so left, top, right and bottom must stay 0 to
// 3 in that order.
constexpr Pos kLeft = geometric::BOUNDING_LINE_LEFT;
constexpr Pos kTop = geometric::BOUNDING_LINE_TOP;
constexpr Pos kRight = geometric::BOUNDING_LINE_RIGHT;
constexpr Pos kBottom = geometric::BOUNDING_LINE_BOTTOM;
constexpr Pos kNone = geometric::BOUNDING_LINE_NOT_ASSIGNED;

// A side through two points, as a detector makes it.
Side side_through(Pos position, P p1, P p2, geometric::BoundingLineType type = geometric::BOUNDING_LINE_TYPE_CONTOUR) {
    // The points may be stored in another order than given, since the constructor of Side sorts
    // them by position.
    geometric::GeolineBasePoints<int> line;
    line.use_two_points(p1, p2);
    return Side(position, line, type);
}

TEST(PointBoundingLine, DefaultIsEmpty) {
    const Side side;
    EXPECT_EQ(side.position_, kNone);
    // Types are compared with plain numbers here and below, which pins the enum values: default is
    // 1 and margin is 2.
    EXPECT_EQ(side.type_, 0);
    EXPECT_TRUE(side.is_empty());
    EXPECT_FALSE(side.is_valid());
    EXPECT_TRUE(side.line_.is_empty());
    EXPECT_TRUE(side.line_.points.empty());
    EXPECT_EQ(side.line_name(), "UnknownBoundingLinePosition");
}

// Each row: position, the two points given, the two points stored.
struct OrderCase {
    Pos position;
    P given0, given1, stored0, stored1;
};

class PointSideOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PointSideOrder, HorizontalLeftToRightVerticalTopToBottom) {
    const OrderCase k = GetParam();
    // The coefficients have nothing to do with the points, so the test would notice a constructor
    // that recomputed the line. The third point shows that just the first two are put in order.
    geometric::GeolineBasePoints<int> line(GeolineBase(1, 2, 3));
    line.points = {k.given0, k.given1, P(50, 50)};
    const Side side(k.position, line, geometric::BOUNDING_LINE_TYPE_MARGIN);
    EXPECT_EQ(side.line_.points, (std::vector<P>{k.stored0, k.stored1, P(50, 50)}));
    EXPECT_TRUE(side.line_ == line);
    EXPECT_EQ(side.type_, 2);
    EXPECT_EQ(side.position_, k.position);
}

std::string point_side_order_name(const ::testing::TestParamInfo<OrderCase>& info) {
    const OrderCase& c = info.param;
    return case_names::join(c.position, "Given", c.given0, "And", c.given1);
}

// Left and right sort by y, so (5, 2) comes before (3, 40) despite its larger x. Top and bottom
// sort by x, so (2, 3) comes before (9, 1). Without a position the given order stays.
INSTANTIATE_TEST_SUITE_P(Table, PointSideOrder,
                         ::testing::Values(OrderCase{kLeft, P(3, 40), P(5, 2), P(5, 2), P(3, 40)},
                                           OrderCase{kRight, P(3, 2), P(5, 40), P(3, 2), P(5, 40)},
                                           OrderCase{kTop, P(9, 1), P(2, 3), P(2, 3), P(9, 1)},
                                           OrderCase{kBottom, P(2, 9), P(9, 1), P(2, 9), P(9, 1)},
                                           OrderCase{kNone, P(9, 9), P(2, 1), P(9, 9), P(2, 1)}),
                         point_side_order_name);

TEST(PointBoundingLine, ShortPointListIsKept) {
    geometric::GeolineBasePoints<int> line;
    // With a single point there is no second one to compare, and the list must be kept as it is.
    line.points = {P(4, 4)};
    EXPECT_EQ(Side(kTop, line, geometric::BOUNDING_LINE_TYPE_CONTOUR).line_.points, line.points);
}

// Each row: line, position, image width and height, the end points.
struct BareLineCase {
    GeolineBase line;
    Pos position;
    int width, height;
    P p0, p1;
};

class BareLineSide : public ::testing::TestWithParam<BareLineCase> {};

// Top and bottom sides get their points at columns 0 and width - 1. The others, including a side
// without a position, get them at rows 0 and height - 1.
TEST_P(BareLineSide, EndPointsOnTheImageEdges) {
    const BareLineCase k = GetParam();
    const Side side(k.line, k.position, k.width, k.height, geometric::BOUNDING_LINE_TYPE_DEFAULT);
    EXPECT_EQ(side.line_.points, (std::vector<P>{k.p0, k.p1}));
    EXPECT_TRUE(side.line_ == k.line);
    EXPECT_EQ(side.position_, k.position);
    EXPECT_EQ(side.type_, 1);
}

std::string bare_line_side_name(const ::testing::TestParamInfo<BareLineCase>& info) {
    const BareLineCase& c = info.param;
    const std::size_t i = info.index;
    return case_names::join(c.position, "Width", c.width, "Height", c.height, "Case", i);
}

// In the last row y = -(x - 5) / 0, which is +infinity at column 0 and -infinity at column 99.
// Converting an infinity to int is undefined in C++, so the values have to be limited to INT_MAX
// and INT_MIN first.
INSTANTIATE_TEST_SUITE_P(Table, BareLineSide,
                         ::testing::Values(BareLineCase{GeolineBase(0, 1, -10), kTop, 100, 80, P(0, 10), P(99, 10)},
                                           BareLineCase{GeolineBase(1, 0, -5), kLeft, 100, 50, P(5, 0), P(5, 49)},
                                           // y = 0.5x - 2.5: -2.5 truncates to -2, and at x = 9, y = 2.
                                           BareLineCase{GeolineBase(0.5, -1, -2.5), kBottom, 10, 10, P(0, -2), P(9, 2)},
                                           // x = -0.25y + 7.5 meets row 0 at 7.5 and row 9 at 5.25.
                                           BareLineCase{GeolineBase(-1, -0.25, 7.5), kNone, 10, 10, P(7, 0), P(5, 9)},
                                           // A vertical line has no crossing with the columns: the rows saturate.
                                           BareLineCase{GeolineBase(1, 0, -5), kTop, 100, 50, P(0, INT_MAX),
                                                        P(99, INT_MIN)}),
                         bare_line_side_name);

TEST(PointBoundingLine, ExtentsAndIndicatedPosition) {
    // Given bottom first, and stored top first because the side is a left one.
    Side side = side_through(kLeft, P(7, 90), P(3, 10));
    EXPECT_EQ(side.first_point(), P(3, 10));
    EXPECT_EQ(side.second_point(), P(7, 90));
    EXPECT_EQ(side.most_left_x(), 3);
    EXPECT_EQ(side.most_right_x(), 7);
    EXPECT_EQ(side.most_top_y(), 10);
    EXPECT_EQ(side.most_bottom_y(), 90);
    // The indicated coordinate is the outermost one for the position: smallest x for left,
    // smallest y for top, largest x for right, largest y for bottom.
    const int expected[] = {3, 10, 7, 90};  // left, top, right, bottom
    for (Pos position : {kLeft, kTop, kRight, kBottom}) {
        side.position_ = position;
        EXPECT_EQ(side.indicate_position(), expected[position]);
    }
    side.position_ = kNone;
    EXPECT_EQ(side.indicate_position(), -1);
    // Direction follows from the position and not from the slope: the same points count as
    // horizontal at the top and as vertical on the right.
    EXPECT_FALSE(side.is_horizontal_line());
    EXPECT_FALSE(side.is_vertical_line());
    side.position_ = kTop;
    EXPECT_TRUE(side.is_horizontal_line());
    side.position_ = kRight;
    EXPECT_TRUE(side.is_vertical_line());
}

TEST(PointBoundingLine, LengthsAndDistances) {
    Side side = side_through(kTop, P(0, 0), P(30, 40));
    EXPECT_DOUBLE_EQ(side.line_segment_length(), 50.0);
    EXPECT_NEAR(side.internal_distance_between_point_and_line(), 0.0, 1e-12);
    // Line y = 0 against end points at y 3 and y -5.
    side.line_ = geometric::GeolineBasePoints<int>(GeolineBase(0, 2, 0));
    // The larger distance of the first two points counts; the third point, 40 away, is ignored.
    side.line_.points = {P(0, 3), P(10, -5), P(20, 40)};
    EXPECT_DOUBLE_EQ(side.internal_distance_between_point_and_line(), 5.0);

    // The first two points define the new line, slope (-5 - 3) / 10 = -0.8 through (0, 3), and
    // further points are dropped.
    side.recalculate_with_two_endpoints();
    EXPECT_EQ(side.line_.points, (std::vector<P>{P(0, 3), P(10, -5)}));
    EXPECT_DOUBLE_EQ(side.line_.a, -0.8);
    EXPECT_EQ(side.line_.b, -1.0);
    EXPECT_DOUBLE_EQ(side.line_.c, 3.0);
}

// Each row: position, x and y of the two points, image size, whether near the border.
struct BorderCase {
    Pos position;
    P p0, p1;
    bool near;
};

class NearImageBorder : public ::testing::TestWithParam<BorderCase> {};

// On a 100 x 60 image near means a mean x below 2 or from 98 up, or a mean y below 2 or from 58
// up. The mean is an integer: 97 and 98 give 97, which is not near the right border. A side
// without a position counts as near.
TEST_P(NearImageBorder, MeanPointWithinTwoPixels) {
    const BorderCase k = GetParam();
    Side side;
    // Fields are set directly, so the points are not sorted and the line stays empty: the check
    // needs the points alone.
    side.position_ = k.position;
    side.line_.points = {k.p0, k.p1};
    EXPECT_EQ(side.is_near_image_border(100, 60), k.near);
}

std::string near_image_border_name(const ::testing::TestParamInfo<BorderCase>& info) {
    const BorderCase& c = info.param;
    return case_names::join(c.position, "From", c.p0, "To", c.p1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NearImageBorder,
    ::testing::Values(BorderCase{kLeft, P(0, 0), P(3, 50), true}, BorderCase{kLeft, P(2, 0), P(2, 50), false},
                      BorderCase{kLeft, P(-3, 0), P(6, 50), true},  // mean 1.5 truncates to 1
                      BorderCase{kTop, P(0, 1), P(90, 2), true}, BorderCase{kTop, P(0, 2), P(90, 3), false},
                      BorderCase{kRight, P(98, 0), P(98, 50), true}, BorderCase{kRight, P(97, 0), P(98, 50), false},
                      BorderCase{kBottom, P(0, 58), P(90, 59), true}, BorderCase{kBottom, P(0, 57), P(90, 58), false},
                      BorderCase{kNone, P(50, 30), P(50, 30), true}),
    near_image_border_name);

TEST(PointBoundingLine, NamesClearAndEquality) {
    const char* names[] = {"left", "top", "right", "bottom"};
    Side side = side_through(kLeft, P(5, 0), P(5, 10), geometric::BOUNDING_LINE_TYPE_MARGIN);
    for (Pos position : {kLeft, kTop, kRight, kBottom}) {
        side.position_ = position;
        EXPECT_EQ(side.line_name(), names[position]);
    }
    // Position, points and type all differ from the original side here, and the two still count as
    // equal.
    Side moved = side;
    moved.position_ = kRight;
    moved.line_.points.clear();
    moved.type_ = geometric::BOUNDING_LINE_TYPE_CONTOUR;
    EXPECT_TRUE(moved == side);
    // Equality has no tolerance of even 1e-15, so lines computed in different ways may compare
    // unequal.
    moved.line_.c += 1e-15;
    EXPECT_TRUE(moved != side);

    // Clearing empties the points but keeps their buffer for reuse, and it leaves the type alone.
    side.line_.points.reserve(16);
    side.clear();
    EXPECT_TRUE(side.is_empty());
    EXPECT_TRUE(side.line_.is_empty());
    EXPECT_TRUE(side.line_.points.empty());
    EXPECT_GE(side.line_.points.capacity(), 16u);
    EXPECT_EQ(side.type_, 2);
}

// Each row: the stored side and a candidate (each as position and two points), the answer,
// and whether the candidate was taken.
struct UpdateCase {
    const char* what;
    Pos stored_position;
    P stored0, stored1;
    Pos candidate_position;
    P candidate0, candidate1;
    // Two separate results: update() also answers true when it keeps the stored side because the
    // candidate is further in and shorter. The answer therefore does not tell whether the side
    // changed.
    bool answer, taken;
};

class PositionPriority : public ::testing::TestWithParam<UpdateCase> {};

// A candidate further out is taken unless the stored side is more than 1.2 times as long and the
// angles differ too much. One further in must be more than 1.5 times as long and not too far away:
// 80 is accepted and 150 is not. A longer candidate refused by these limits gives false.
TEST_P(PositionPriority, DecidesByLengthPositionAndAngle) {
    const UpdateCase k = GetParam();
    // Stored side and candidate have different types, so the type also shows which of them was
    // kept.
    Side stored = side_through(k.stored_position, k.stored0, k.stored1, geometric::BOUNDING_LINE_TYPE_CONTOUR);
    const Side candidate =
        side_through(k.candidate_position, k.candidate0, k.candidate1, geometric::BOUNDING_LINE_TYPE_MARGIN);
    // A copy, because update() changes the stored side in place.
    const Side before = stored;
    EXPECT_EQ(stored.update(candidate), k.answer) << k.what;
    const Side& expected = k.taken ? candidate : before;
    EXPECT_EQ(stored.line_.points, expected.line_.points) << k.what;
    EXPECT_TRUE(stored == expected) << k.what;
    EXPECT_EQ(stored.type_, expected.type_) << k.what;
    EXPECT_EQ(stored.position_, expected.position_) << k.what;
}

std::string position_priority_name(const ::testing::TestParamInfo<UpdateCase>& info) {
    const UpdateCase& c = info.param;
    return case_names::join(c.what);
}

// At exactly 1.5 times the length (150 / 100) the candidate is refused, so the limit itself does
// not count. In the rows with INT_MIN and INT_MAX the gap is 2^31, one more than an int can hold;
// computed in int it would overflow and could pass for a small or negative distance. These rows
// must fail as the one 150 further in does.
INSTANTIATE_TEST_SUITE_P(
    Table, PositionPriority,
    ::testing::Values(
        UpdateCase{"further out, shorter, same angle", kLeft, P(10, 0), P(10, 100), kLeft, P(5, 0), P(5, 50), true,
                   true},
        // Through (5, 0) and (9, 50): 85.4 degrees against 90, and 100 / 50.2 > 1.2.
        UpdateCase{"further out, shorter, 4.6 degrees off", kLeft, P(10, 0), P(10, 100), kLeft, P(5, 0), P(9, 50),
                   false, false},
        // 100 / 90 is below 1.2: the angle does not matter.
        UpdateCase{"further out, slightly shorter, off angle", kLeft, P(10, 0), P(10, 100), kLeft, P(5, 0), P(12, 90),
                   true, true},
        UpdateCase{"150 further in, twice as long", kLeft, P(10, 0), P(10, 100), kLeft, P(160, 0), P(160, 200), false,
                   false},
        UpdateCase{"80 further in, twice as long", kLeft, P(10, 0), P(10, 100), kLeft, P(90, 0), P(90, 200), true,
                   true},
        UpdateCase{"80 further in, 1.5 times as long", kLeft, P(10, 0), P(10, 100), kLeft, P(90, 0), P(90, 150), false,
                   false},
        UpdateCase{"further in, shorter", kLeft, P(10, 0), P(10, 100), kLeft, P(20, 0), P(20, 50), true, false},
        UpdateCase{"right: further out and longer", kRight, P(500, 0), P(500, 100), kRight, P(510, 0), P(510, 120),
                   true, true},
        UpdateCase{"right: further in, shorter", kRight, P(500, 0), P(500, 100), kRight, P(490, 0), P(490, 50), true,
                   false},
        UpdateCase{"top: further out (smaller y), shorter", kTop, P(0, 30), P(100, 30), kTop, P(0, 20), P(90, 20), true,
                   true},
        UpdateCase{"bottom: larger y is further out", kBottom, P(0, 30), P(100, 30), kBottom, P(0, 40), P(300, 40),
                   true, true},
        UpdateCase{"bottom: smaller y, longer, 10 in", kBottom, P(0, 30), P(100, 30), kBottom, P(0, 20), P(300, 20),
                   true, true},
        UpdateCase{"unassigned candidate is never further out", kLeft, P(10, 0), P(10, 100), kNone, P(0, 0), P(0, 20),
                   true, false},
        // A zero-length stored side: 40 / 0 is infinite and exceeds 1.5.
        UpdateCase{"zero-length stored side", kLeft, P(10, 50), P(10, 50), kLeft, P(40, 0), P(40, 40), true, true},
        // End points saturated at the int32 limits lie 2^31 columns from the
        // candidate.
        UpdateCase{"left saturated at INT_MIN, longer candidate at 0", kLeft, P(INT_MIN, 0), P(INT_MIN, 100), kLeft,
                   P(0, 0), P(0, 200), false, false},
        UpdateCase{"right saturated at INT_MAX, longer candidate at -1", kRight, P(INT_MAX, 0), P(INT_MAX, 100), kRight,
                   P(-1, 0), P(-1, 200), false, false}),
    position_priority_name);

TEST(PointBoundingLine, SizePriorityTakesOnlyALongerSide) {
    Side stored = side_through(kLeft, P(10, 0), P(10, 100));
    const Side shorter = side_through(kLeft, P(0, 0), P(0, 100), geometric::BOUNDING_LINE_TYPE_MARGIN);
    // The candidate is exactly as long, 100, and lies further out. Neither is enough, since this
    // rule asks for strictly more length.
    EXPECT_FALSE(stored.update_stragety_size_priority(shorter));
    EXPECT_EQ(stored.most_left_x(), 10);
    // One pixel longer is enough, even for a side of another position 80 further in. Position and
    // type are taken over along with the line.
    const Side longer = side_through(kRight, P(90, 0), P(90, 101), geometric::BOUNDING_LINE_TYPE_MARGIN);
    EXPECT_TRUE(stored.update_stragety_size_priority(longer));
    EXPECT_EQ(stored.most_left_x(), 90);
    EXPECT_EQ(stored.position_, kRight);
    EXPECT_EQ(stored.type_, 2);
}

}  // namespace
