/*
 * Checks the bare line a*x + b*y + c = 0 and two related helpers, the folded angle difference and
 * the polygon area. The line tests cover its angle, its state queries, comparison, coefficient
 * access and distance to a point. Two kinds of precision matter here: the state queries test for
 * exact zero, while equality allows a small difference per coefficient.
 */
#include "geometric/primitives/geoline_base.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "geometric/primitives/angle_and_area.h"
#include "support/case_names.h"

namespace {

using geometric::GeolineBase;

// Each row: a, b, c and the expected angle in degrees.
struct AngleCase {
    double a, b, c, degrees;
};

class GeolineAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(GeolineAngle, DegreesInHalfTurn) {
    const AngleCase k = GetParam();
    // The angle follows the slope -a / b, and negative slopes are moved up by 180: (1, -1) gives
    // 45, while (-1, -1) gives -45 + 180 = 135. c plays no part.
    EXPECT_DOUBLE_EQ(GeolineBase(k.a, k.b, k.c).angle(), k.degrees);
}

std::string geoline_angle_name(const ::testing::TestParamInfo<AngleCase>& info) {
    const AngleCase& c = info.param;
    return case_names::join("A", c.a, "B", c.b, "C", c.c);
}

// A b of 1e-17 or -DBL_EPSILON has to give 90, the same as b = 0, whichever sign it has.
INSTANTIATE_TEST_SUITE_P(Table, GeolineAngle,
                         ::testing::Values(AngleCase{1, -1, 0, 45}, AngleCase{-1, -1, 0, 135}, AngleCase{0, 1, -5, 0},
                                           AngleCase{1, 0, -5, 90}, AngleCase{1, 1e-17, 0, 90},
                                           AngleCase{1, -DBL_EPSILON, 0, 90}, AngleCase{1.7320508075688772, -1, 3, 60}),
                         geoline_angle_name);

TEST(GeolineBase, EmptyHorizontalVerticalAreExactTests) {
    EXPECT_TRUE(GeolineBase().is_empty());
    // Even 1e-300 counts as nonzero here, although the equality test would not tell it from 0.
    EXPECT_FALSE(GeolineBase(0, 1e-300, 0).is_empty());
    EXPECT_TRUE(GeolineBase(0, -1, 4).is_horizontal_line());
    EXPECT_FALSE(GeolineBase(1e-300, -1, 4).is_horizontal_line());
    EXPECT_TRUE(GeolineBase(1, 0, 4).is_vertical_line());
    EXPECT_FALSE(GeolineBase(1, 1e-300, 4).is_vertical_line());
}

TEST(GeolineBase, EqualityWithinDoubleEpsilonPerCoefficient) {
    const GeolineBase line(0.5, -1, 2);
    // A difference of exactly DBL_EPSILON is still equal, so the limit is inclusive.
    EXPECT_TRUE(line == GeolineBase(0.5 + DBL_EPSILON, -1 - DBL_EPSILON, 2 - 0.0));
    EXPECT_TRUE(line != GeolineBase(0.5 + 2 * DBL_EPSILON, -1, 2));
    // Doubles just above 2 are 2 * DBL_EPSILON apart, so a single DBL_EPSILON would vanish in
    // rounding; four times that gives a real difference.
    EXPECT_TRUE(line != GeolineBase(0.5, -1, 2 + 4 * DBL_EPSILON));
    EXPECT_TRUE(line != GeolineBase(0.5, -1 + 2 * DBL_EPSILON, 2));
}

TEST(GeolineBase, CoefficientsInAndOut) {
    GeolineBase line(1, 2, 3);
    EXPECT_EQ(line.obtain_coefficients(), (std::vector<double>{1, 2, 3}));
    std::vector<double> out{9, 8};
    // This form appends to the caller's vector and keeps what is already there, so a reused vector
    // must be emptied first.
    line.obtain_coefficients(out);
    EXPECT_EQ(out, (std::vector<double>{9, 8, 1, 2, 3}));

    // Only the first three values are taken. The shorter list below changes nothing, not even a
    // and b.
    line.set_coef({4, 5, 6, 7});
    EXPECT_EQ(line.obtain_coefficients(), (std::vector<double>{4, 5, 6}));
    line.set_coef({1, 1});
    EXPECT_EQ(line.obtain_coefficients(), (std::vector<double>{4, 5, 6}));
    line.clear();
    EXPECT_TRUE(line.is_empty());
    EXPECT_EQ(line.c, 0.0);
}

TEST(GeolineBase, DistanceToPoint) {
    // The value at the point is divided by sqrt(a^2 + b^2): |-12| / 5 = 2.4, and in the next line
    // (48 + 48 - 24) / 10 = 7.2.
    EXPECT_DOUBLE_EQ(GeolineBase(4, 3, -12).distance_to_point(0, 0), 2.4);
    EXPECT_DOUBLE_EQ(GeolineBase(8, 6, -24).distance_to_point(6, 8), 7.2);
    EXPECT_DOUBLE_EQ(GeolineBase(1, 0, -5).distance_to_point(2, 100), 3.0);
}

// Each row: two angles and their folded difference.
struct FoldCase {
    double p, q, expected;
};

class FoldedAngleDifference : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldedAngleDifference, AtMostNinety) {
    EXPECT_DOUBLE_EQ(geometric::folded_angle_difference(GetParam().p, GetParam().q), GetParam().expected);
}

std::string folded_angle_difference_name(const ::testing::TestParamInfo<FoldCase>& info) {
    const FoldCase& c = info.param;
    return case_names::join("P", c.p, "Q", c.q);
}

// Differences above 90 are taken from 180, because a line has no direction: 170 and 10 are 160
// apart, which folds to 20. Exactly 90 stays as it is.
INSTANTIATE_TEST_SUITE_P(Table, FoldedAngleDifference,
                         ::testing::Values(FoldCase{10, 50, 40}, FoldCase{170, 10, 20}, FoldCase{0, 90, 90},
                                           FoldCase{179.5, 0.5, 1}),
                         folded_angle_difference_name);

TEST(PolygonArea, ShoelaceOverTheClosedPolygon) {
    using P = geometric::Geocoordinate<float>;
    // The last point is joined back to the first. Both orders of the corners give a positive 12,
    // so the sign of the sum is dropped, and fewer than three points enclose no area.
    EXPECT_EQ(geometric::polygon_area({P(0, 0), P(4, 0), P(4, 3), P(0, 3)}), 12.0f);
    EXPECT_EQ(geometric::polygon_area({P(0, 3), P(4, 3), P(4, 0), P(0, 0)}), 12.0f);
    EXPECT_EQ(geometric::polygon_area({P(1, 1), P(5, 1), P(1, 4)}), 6.0f);
    EXPECT_EQ(geometric::polygon_area({P(2, 2)}), 0.0f);
    EXPECT_EQ(geometric::polygon_area({}), 0.0f);
}

}  // namespace
