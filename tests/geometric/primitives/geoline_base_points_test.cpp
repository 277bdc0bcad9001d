/*
 * Checks a line a*x + b*y + c = 0 that also carries a list of points. The line can be set from two
 * points or from an angle and a point, and both ways replace the point list along with the
 * coefficients. Length, averages and mean distance read only the points, so those tests fill the
 * list directly and leave the coefficients alone.
 */
#include "geometric/primitives/geoline_base_points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using IntLine = geometric::GeolineBasePoints<int>;
using FloatLine = geometric::GeolineBasePoints<float>;
using IP = geometric::Geocoordinate<int>;
using FP = geometric::Geocoordinate<float>;

// Each row: two integer points and the expected (a, b, c).
struct TwoPointCase {
    IP p1, p2;
    double a, b, c;
};

class IntTwoPoints : public ::testing::TestWithParam<TwoPointCase> {};

TEST_P(IntTwoPoints, NormalisedLineAndPointList) {
    const TwoPointCase k = GetParam();
    IntLine line;
    // Three old points, more than the two given, must all be gone afterwards.
    line.points = {IP(100, 100), IP(1, 1), IP(7, 7)};
    line.use_two_points(k.p1, k.p2);
    // Compared within a few units in the last place, since slopes such as -1/3 have no exact
    // double.
    EXPECT_DOUBLE_EQ(line.a, k.a);
    EXPECT_DOUBLE_EQ(line.b, k.b);
    EXPECT_DOUBLE_EQ(line.c, k.c);
    EXPECT_EQ(line.points, (std::vector<IP>{k.p1, k.p2}));
}

std::string int_two_points_name(const ::testing::TestParamInfo<TwoPointCase>& info) {
    const TwoPointCase& c = info.param;
    return case_names::join("From", c.p1, "To", c.p2);
}

// A sloped line has b = -1, a = dy / dx and c = y - a * x; a vertical one is 1, 0, -x. So (0, 7)
// to (3, 6) gives a = -1/3 and c = 7. Rows two and three swap the points and must give the same
// line. In the wide rows the difference has to be taken in a type larger than int, or it would
// overflow.
INSTANTIATE_TEST_SUITE_P(Table, IntTwoPoints,
                         ::testing::Values(TwoPointCase{IP(2, 3), IP(2, 8), 1, 0, -2},
                                           TwoPointCase{IP(0, 0), IP(4, 2), 0.5, -1, 0},
                                           TwoPointCase{IP(4, 2), IP(0, 0), 0.5, -1, 0},
                                           TwoPointCase{IP(1, 5), IP(4, 5), 0, -1, 5},
                                           TwoPointCase{IP(0, 7), IP(3, 6), -1.0 / 3.0, -1, 7},
                                           // Differences beyond int32: 10 / 2147483658 and
                                           // 1 / 4294967295.
                                           TwoPointCase{IP(INT_MIN, 0), IP(10, 10), 10.0 / 2147483658.0, -1,
                                                        10.0 - 10.0 * (10.0 / 2147483658.0)},
                                           TwoPointCase{IP(INT_MIN, 0), IP(INT_MAX, 1), 1.0 / 4294967295.0, -1,
                                                        1.0 - 2147483647.0 * (1.0 / 4294967295.0)}),
                         int_two_points_name);

TEST(FloatTwoPoints, VerticalWithinFloatEpsilon) {
    FloatLine line;
    // One float step at 3 is about 2.38e-7, above FLT_EPSILON (about 1.19e-7), so the line still
    // counts as sloped.
    line.use_two_points(FP(3.0f, 1.0f), FP(3.0f + 2.4e-7f, 9.0f));  // dx = -2.38e-7: one float ulp
    EXPECT_EQ(line.b, -1.0);
    // Here dx is 1e-7, below FLT_EPSILON, so the line is vertical. c is exactly 0, which means
    // that x is taken from the first point and not from the second.
    line.use_two_points(FP(0.0f, 1.0f), FP(1e-7f, 9.0f));
    EXPECT_EQ(line.a, 1.0);
    EXPECT_EQ(line.b, 0.0);
    EXPECT_EQ(line.c, 0.0);
    line.use_two_points(FP(2.5f, 1.0f), FP(2.5f, 9.0f));
    EXPECT_EQ(line.a, 1.0);
    EXPECT_EQ(line.b, 0.0);
    EXPECT_EQ(line.c, -2.5);
    line.use_two_points(FP(0.5f, 0.25f), FP(2.5f, 1.25f));
    EXPECT_DOUBLE_EQ(line.a, 0.5);
    EXPECT_EQ(line.b, -1.0);
    EXPECT_DOUBLE_EQ(line.c, 0.0);
    // After four calls on the same object only the last pair remains.
    EXPECT_EQ(line.points, (std::vector<FP>{FP(0.5f, 0.25f), FP(2.5f, 1.25f)}));
}

TEST(FloatAngleAndPoint, SlopeFromDegrees) {
    FloatLine line;
    line.points = {FP(1, 1), FP(2, 2)};
    // The slope is tan(45 degrees) = 1 and c = 3 - 1 * 2 = 1. The tangent of a rounded angle need
    // not be exactly 1, hence the tolerant comparison.
    line.use_angle_and_point(45.0, FP(2.0f, 3.0f));
    EXPECT_DOUBLE_EQ(line.a, 1.0);
    EXPECT_EQ(line.b, -1.0);
    EXPECT_DOUBLE_EQ(line.c, 1.0);
    // The two earlier points are replaced by the single anchor point.
    EXPECT_EQ(line.points, (std::vector<FP>{FP(2.0f, 3.0f)}));
    line.use_angle_and_point(0.0, FP(4.0f, -6.0f));
    EXPECT_EQ(line.a, 0.0);
    EXPECT_EQ(line.c, -6.0);
}

TEST(GeolineBasePoints, PolylineLength) {
    IntLine line;
    EXPECT_EQ(line.length(), 0.0);
    line.points = {IP(0, 0)};
    EXPECT_EQ(line.length(), 0.0);
    // The sides are 5, 6 and 5. The path stays open: closing it back to (0, 0) would add another
    // 6.
    line.points = {IP(0, 0), IP(3, 4), IP(3, 10), IP(0, 6)};
    EXPECT_DOUBLE_EQ(line.length(), 16.0);
}

// Each row: integer points and their truncated mean x and y.
struct AverageCase {
    std::vector<IP> points;
    int x, y;
};

class AverageCoordinate : public ::testing::TestWithParam<AverageCase> {};

TEST_P(AverageCoordinate, TruncatesTowardZero) {
    IntLine line;
    line.points = GetParam().points;
    EXPECT_EQ(line.average_x_coordinate(), GetParam().x);
    EXPECT_EQ(line.average_y_coordinate(), GetParam().y);
}

std::string average_coordinate_name(const ::testing::TestParamInfo<AverageCase>& info) {
    const AverageCase& c = info.param;
    return case_names::join("Points", c.points);
}

// Negative means show the direction of rounding: -3 / 2 gives -1 and -7 / 3 gives -2, where
// rounding down would give -2 and -3.
INSTANTIATE_TEST_SUITE_P(Table, AverageCoordinate,
                         ::testing::Values(AverageCase{{IP(-3, 0), IP(1, 0)}, -1, 0},
                                           AverageCase{{IP(-3, 5), IP(0, 0)}, -1, 2},
                                           AverageCase{{IP(1, -7), IP(2, 0), IP(2, 0)}, 1, -2}),
                         average_coordinate_name);

TEST(GeolineBasePoints, MeanDistanceToALine) {
    IntLine segment;
    // The distances to y = 0 are 1 and 2, so their mean is 1.5.
    segment.points = {IP(0, 1), IP(0, 2)};
    EXPECT_DOUBLE_EQ(segment.distance_between_linesegment_and_line(geometric::GeolineBase(0, 1, 0)), 1.5);
    segment.points = {IP(3, 0), IP(0, 4)};
    // Line 4x + 3y - 12 = 0 through both points, and the parallel at distance 1.
    EXPECT_DOUBLE_EQ(segment.distance_between_linesegment_and_line(geometric::GeolineBase(4, 3, -12)), 0.0);
    // At (3, 0) this is |12 - 7| / 5 = 1, and (0, 4) gives the same. The division by sqrt(16 + 9)
    // is needed because the coefficients are not normalised.
    EXPECT_DOUBLE_EQ(segment.distance_between_linesegment_and_line(geometric::GeolineBase(4, 3, -7)), 1.0);
    segment.points.clear();
    // The mean over no points is NaN, so a caller has to rule out an empty list before comparing
    // the result.
    EXPECT_TRUE(std::isnan(segment.distance_between_linesegment_and_line(geometric::GeolineBase(0, 1, 0))));
}

TEST(GeolineBasePoints, FromLineCopyAndClear) {
    // Building from a bare line takes over the coefficients and starts with no points.
    IntLine line(geometric::GeolineBase(1, -1, 2));
    EXPECT_TRUE(line.points.empty());
    line.points = {IP(1, 2), IP(3, 4), IP(5, 6)};
    const IntLine copy(line);
    EXPECT_EQ(copy.points, line.points);
    EXPECT_EQ(copy.first_point(), IP(1, 2));
    EXPECT_EQ(copy.second_point(), IP(3, 4));
    EXPECT_TRUE(copy == line);

    // Clearing empties the list but keeps its storage, so a line that is reused need not allocate
    // again. The copy made earlier owns its own points and still has three.
    const std::size_t capacity = line.points.capacity();
    line.clear();
    EXPECT_TRUE(line.is_empty());
    EXPECT_EQ(line.c, 0.0);
    EXPECT_TRUE(line.points.empty());
    EXPECT_EQ(line.points.capacity(), capacity);
    EXPECT_EQ(copy.points.size(), 3u);
}

}  // namespace
