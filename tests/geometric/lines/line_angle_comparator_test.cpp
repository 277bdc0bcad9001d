/*
 * Pins down how line directions are compared when angles live on a half circle, where 0 and 180
 * degrees are the same direction. The tables cover the folded difference of two angles, their
 * difference in distance from 90, and nearness to the horizontal or vertical axis, with rows
 * placed on the limits to fix which comparisons include equality. The deviation test marks the
 * exception: there angles are treated as plain numbers. Lines enter as coefficients a, b, c of a *
 * x + b * y + c = 0, and the static functions under test need no set-up or order of calls.
 */
#include "geometric/lines/line_angle_comparator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using geometric::GeolineBase;
using geometric::LineAngleComparator;

// Each row: two angles, a threshold, and whether their folded difference is large
// (above it) and small (at most it).
struct DisparityCase {
    double a, b, threshold;
    bool large, small;
};

class AngleDisparity : public ::testing::TestWithParam<DisparityCase> {};

// The two answers are complements: a difference equal to the threshold counts as small, not large.
TEST_P(AngleDisparity, FoldedDifferenceAgainstThreshold) {
    const DisparityCase k = GetParam();
    EXPECT_EQ(LineAngleComparator::is_large_disparity(k.a, k.b, k.threshold), k.large);
    EXPECT_EQ(LineAngleComparator::is_small_disparity(k.a, k.b, k.threshold), k.small);
}

std::string angle_disparity_name(const ::testing::TestParamInfo<DisparityCase>& info) {
    const DisparityCase& c = info.param;
    return case_names::join("A", c.a, "B", c.b, "Threshold", c.threshold);
}

// Folding replaces a difference d above 90 by 180 - d: 170 and 5 differ by 165, which becomes 15.
// That value is small at threshold 15 and large at 14.9. The pair 10 and 100 gives 90, the
// greatest value a folded difference can have.
INSTANTIATE_TEST_SUITE_P(Table, AngleDisparity,
                         ::testing::Values(DisparityCase{0, 179, 1, false, true},    // folded: 1
                                           DisparityCase{10, 100, 80, true, false},  // 90
                                           DisparityCase{10, 100, 90, false, true},
                                           DisparityCase{170, 5, 15, false, true},  // 15
                                           DisparityCase{170, 5, 14.9, true, false},
                                           DisparityCase{30, 50, 20, false, true}),
                         angle_disparity_name);

TEST(AngleDisparity, LineFormUsesLineAngles) {
    const GeolineBase diagonal(1, -1, 0);        // 45 degrees
    const GeolineBase vertical(1, 0, -3);        // 90
    const GeolineBase anti_diagonal(-1, -1, 0);  // 135
    // The angles differ by exactly 45, so this line and the next close in on the threshold from
    // both sides.
    EXPECT_FALSE(LineAngleComparator::is_large_disparity(diagonal, vertical, 45));
    EXPECT_TRUE(LineAngleComparator::is_large_disparity(diagonal, vertical, 44.9));
    EXPECT_FALSE(LineAngleComparator::is_large_disparity(diagonal, anti_diagonal, 90));
}

// Each row: two angles, the disparity difference and whether they lie on one side of 90.
struct VerticalDifferenceCase {
    // The expected value is the gap between the two distances from 90, not between the angles
    // themselves, so two angles placed evenly about the vertical give 0.
    double a, b;
    double expected;
    bool same_side;
};

class VerticalDifference : public ::testing::TestWithParam<VerticalDifferenceCase> {};

TEST_P(VerticalDifference, AboutNinetyDegrees) {
    const VerticalDifferenceCase k = GetParam();
    // Set to the opposite of the expected answer, so the check fails if the call does not write
    // it.
    bool same_side = !k.same_side;
    EXPECT_EQ(LineAngleComparator::calculate_vertical_disparity_difference(k.a, k.b, same_side), k.expected);
    EXPECT_EQ(same_side, k.same_side);
}

std::string vertical_difference_name(const ::testing::TestParamInfo<VerticalDifferenceCase>& info) {
    const VerticalDifferenceCase& c = info.param;
    return case_names::join("A", c.a, "B", c.b);
}

// For 80 and 100 both distances are 10, so the result is 0 although the angles differ by 20. For
// 100 and 70 the distances are 10 and 20, so the result is 10, and the offsets 10 and -20 have
// opposite signs, hence two sides.
INSTANTIATE_TEST_SUITE_P(
    Table, VerticalDifference,
    ::testing::Values(VerticalDifferenceCase{90, 100, 10, true},  // a zero product counts as one side
                      VerticalDifferenceCase{80, 100, 0, false}, VerticalDifferenceCase{80, 85, 5, true},
                      VerticalDifferenceCase{100, 70, 10, false},
                      // |0.1 - 0.3| in double is 0.2000000000000028; the answer is the float 0.2.
                      VerticalDifferenceCase{90.1, 90.3, static_cast<double>(0.2f), true}),
    vertical_difference_name);

TEST(AngleDeviation, SampleDeviationWithoutUnwrapping) {
    const GeolineBase horizontal(0, 1, -4);      // 0 degrees
    const GeolineBase diagonal(1, -1, 0);        // 45
    const GeolineBase vertical(1, 0, -3);        // 90
    const GeolineBase anti_diagonal(-1, -1, 0);  // 135
    // The mean is 45 and the squared deviations sum to 2025 + 0 + 2025 = 4050. Dividing by n - 1 =
    // 2 gives 2025, whose root is 45; dividing by 3 would give about 36.7.
    EXPECT_DOUBLE_EQ(LineAngleComparator::calculate_angle_standard_derivation({horizontal, diagonal, vertical}), 45.0);
    // With one line n - 1 is zero, so the expected 0 is a case of its own and not the result of
    // the formula.
    EXPECT_EQ(LineAngleComparator::calculate_angle_standard_derivation({diagonal}), 0.0);
    // 0 and 135 lie 45 apart on the half circle, 135 apart as numbers.
    EXPECT_DOUBLE_EQ(LineAngleComparator::calculate_angle_standard_derivation({horizontal, anti_diagonal}),
                     67.5 * std::sqrt(2.0));
}

// Each row: a line, a tolerance, a direction, whether the line is near that axis.
struct NearAxisLineCase {
    GeolineBase line;
    double tolerance;
    geometric::Direction direction;
    bool near;
};

class NearAxisLine : public ::testing::TestWithParam<NearAxisLineCase> {};

// The tolerance is exclusive: a line exactly 45 degrees from the axis is not near at 45 but is at
// 45.001.
TEST_P(NearAxisLine, StrictTolerance) {
    const NearAxisLineCase k = GetParam();
    EXPECT_EQ(LineAngleComparator::is_near_coordinate_axes(k.line, k.tolerance, k.direction), k.near);
}

constexpr geometric::Direction kH = geometric::DIRECTION_HORIZONTAL;
constexpr geometric::Direction kV = geometric::DIRECTION_VERTICAL;

std::string near_axis_line_name(const ::testing::TestParamInfo<NearAxisLineCase>& info) {
    const NearAxisLineCase& c = info.param;
    // The row number keeps the names unique, which the test framework requires: two rows share the
    // horizontal direction and the tolerance 45.001 and differ in the line alone.
    const std::size_t i = info.index;
    return case_names::join(c.direction, "Tolerance", c.tolerance, "Case", i);
}

// The diagonal is 45 degrees from both axes, so at 45.001 it is near either one. The line at 135
// degrees is also near the horizontal, because the distance is taken to 180 as well as to 0.
INSTANTIATE_TEST_SUITE_P(Table, NearAxisLine,
                         ::testing::Values(NearAxisLineCase{GeolineBase(1, -1, 0), 45, kH, false},
                                           NearAxisLineCase{GeolineBase(1, -1, 0), 45.001, kH, true},
                                           NearAxisLineCase{GeolineBase(-1, -1, 0), 45.001, kH, true},  // 135
                                           NearAxisLineCase{GeolineBase(1, -1, 0), 45, kV, false},
                                           NearAxisLineCase{GeolineBase(1, -1, 0), 45.001, kV, true},
                                           NearAxisLineCase{GeolineBase(1, 0, -9), 0.001, kV, true},
                                           NearAxisLineCase{GeolineBase(1, 0, -9), 89, kH, false},
                                           NearAxisLineCase{GeolineBase(0, 1, -9), 0.001, kH, true}),
                         near_axis_line_name);

// Each row: the two bounds, an angle, a direction, inside or not.
struct NearAxisBoundsCase {
    double first, second, angle;
    geometric::Direction direction;
    bool inside;
};

class NearAxisBounds : public ::testing::TestWithParam<NearAxisBoundsCase> {};

TEST_P(NearAxisBounds, ClosedRangeWrappingForHorizontal) {
    const NearAxisBoundsCase k = GetParam();
    EXPECT_EQ(LineAngleComparator::is_near_coordinate_axes(k.first, k.second, k.angle, k.direction), k.inside);
}

std::string near_axis_bounds_name(const ::testing::TestParamInfo<NearAxisBoundsCase>& info) {
    const NearAxisBoundsCase& c = info.param;
    return case_names::join(c.direction, "First", c.first, "Second", c.second, "Angle", c.angle);
}

// A horizontal range starts at the first bound and runs through 180 to the second: 170 and 10 take
// in 175, 5 and the end point 10, but not 90. Given as 10 and 170, the horizontal rows reject both
// 5 and 50. For the vertical the same pair is a plain range that holds 50 and not 5, and the
// bounds 170 and 10 still accept the end point 170.
INSTANTIATE_TEST_SUITE_P(
    Table, NearAxisBounds,
    ::testing::Values(NearAxisBoundsCase{170, 10, 5, kH, true},  // wraps through 180
                      NearAxisBoundsCase{170, 10, 175, kH, true}, NearAxisBoundsCase{170, 10, 10, kH, true},
                      NearAxisBoundsCase{170, 10, 90, kH, false},
                      NearAxisBoundsCase{10, 170, 5, kH, false},  // lower above upper
                      NearAxisBoundsCase{10, 170, 50, kH, false}, NearAxisBoundsCase{80, 20, 80, kH, true},
                      NearAxisBoundsCase{10, 170, 5, kV, false}, NearAxisBoundsCase{10, 170, 50, kV, true},
                      NearAxisBoundsCase{170, 10, 170, kV, true}),
    near_axis_bounds_name);

}  // namespace
