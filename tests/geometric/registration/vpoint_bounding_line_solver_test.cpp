/*
 * Checks how a pair of page sides becomes a vanishing point, is taken as parallel or is rejected.
 * Sides are built from an angle, a point and a segment length, and a property object names by
 * index the two to pair. The angle and length checks run alone against tables that pin their
 * limits, and the full search runs on whole pairs. Expected crossings are computed here,
 * independently of the solver. The solver and the property object keep results of the last call,
 * so they are read right after it.
 */
#include "geometric/registration/vpoint_bounding_line_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using geometric::BoundingLine;
using geometric::BoundingLineProperty;
using geometric::GeolineBase;
using geometric::VpointBoundingLineSolver;
using Vp = geometric::Geocoordinate<double>;

// The height sets the borders the tables probe: 0.3 * 600 = 180 for a long side and 0.65 * 600 =
// 390 for a far-apart pair. A change of H moves these borders and invalidates rows.
constexpr int W = 1000, H = 600;
constexpr double kPi = 3.141592653589793;

// A side through (x, y) at angle degrees with a segment of the given length.
BoundingLine side(double angle, double x, double y, int length = 100) {
    BoundingLine line;
    // A vertical has no finite slope, and std::tan of the rounded angle would give a huge number
    // instead, so 90 gets the exact form x - x0 = 0.
    if (angle == 90.0) {
        line.line_ = GeolineBase(1, 0, -x);
    } else {
        const double k = std::tan(angle * kPi / 180.0);
        // The line y = k * x + (y0 - k * x0) in the form a * x + b * y + c = 0 with b = -1, which
        // makes c the height of the line at x = 0.
        line.line_ = GeolineBase(k, -1, y - k * x);
    }
    line.segmentLength_ = length;
    return line;
}

Vp crossing(const GeolineBase& p, const GeolineBase& q) {
    // Cramer's rule on the two line equations. The determinant is zero for parallel lines, so
    // callers pass only lines that meet.
    const double det = p.a * q.b - q.a * p.b;
    return Vp((p.b * q.c - q.b * p.c) / det, (q.a * p.c - p.a * q.c) / det);
}

BoundingLineProperty pair_property(bool horizontal) {
    // The conditional below picks the member itself, not a copy, so one index list is filled in
    // place and the other keeps its default.
    BoundingLineProperty property;
    (horizontal ? property.horizontalIndices_ : property.verticalIndices_) = {0, 1};
    return property;
}

TEST(VpointBoundingLinePara, Defaults) {
    const geometric::VpointBoundingLinePara p;
    const float expected[10] = {12.0f, 15.0f, 25.0f, 25.0f, 7.0f, 14.0f, 0.3f, 0.7f, 0.2f, 0.4f};
    // The order has to match the expected values above, since a failure reports just the index.
    const float got[10] = {p.maxHorizontalDisparity_,
                           p.maxFoldedHorizontalDisparity_,
                           p.maxLongSameSideDisparity_,
                           p.maxLongOppositeSideDisparity_,
                           p.maxShortSameSideDisparity_,
                           p.maxShortOppositeSideDisparity_,
                           p.longSideRatio_,
                           p.longPairRatio_,
                           p.horizontalParallelLimit_,
                           p.verticalParallelLimit_};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], expected[i]) << i;
    const VpointBoundingLineSolver solver(W, H);
    EXPECT_EQ(solver.horizontalDisparity_, 0.0f);
    EXPECT_EQ(solver.verticalDisparity_, 0.0f);
}

TEST(BoundingLineSolver, FoldedHorizontalDifferenceMeets) {
    const std::vector<BoundingLine> lines{side(1.0, 0, 100), side(179.5, 0, 500)};
    BoundingLineProperty property = pair_property(true);
    VpointBoundingLineSolver solver(W, H);
    Vp vp;
    // The raw difference is 178.5 degrees, but directions repeat every 180, so it folds to 180 -
    // 178.5 = 1.5. The assertion stops the test here because vp means nothing unless a point was
    // found.
    ASSERT_EQ(solver.perform_boundingline_vpoint_searching(lines, property, geometric::DIRECTION_HORIZONTAL, vp),
              geometric::VANISHING_POINT_FOUND);
    EXPECT_NEAR(solver.horizontalDisparity_, 1.5f, 1e-4f);
    EXPECT_NEAR(property.horizontalPairDistance_, 400.0, 1e-3);
    const Vp expected = crossing(lines[0].line_, lines[1].line_);
    // The lines meet near x = 15278, y = 367, so the tolerance is relative to the size of the
    // coordinate.
    EXPECT_NEAR(vp.x, expected.x, 1e-9 * std::fabs(expected.x));
    EXPECT_NEAR(vp.y, expected.y, 1e-9 * std::fabs(expected.y));
}

TEST(BoundingLineSolver, ADifferenceOfExactlyTheLimitIsParallel) {
    const std::vector<BoundingLine> lines{side(1.0, 0, 100), side(1.3, 0, 500)};
    BoundingLineProperty property = pair_property(true);
    VpointBoundingLineSolver solver(W, H);
    // Run first to obtain the disparity as the solver itself rounds it. A literal 0.3 could differ
    // in the last bit and miss the exact border.
    ASSERT_TRUE(solver.check_horizontal_line_angle_disparity(lines[0].line_, lines[1].line_, property));
    Vp vp(7, 7);
    solver.para_.horizontalParallelLimit_ = solver.horizontalDisparity_;
    EXPECT_EQ(solver.perform_boundingline_vpoint_searching(lines, property, geometric::DIRECTION_HORIZONTAL, vp),
              geometric::VANISHING_POINT_TAKEN_AS_PARALLEL);
    // One float step below the measured disparity is enough to turn the result, which shows that a
    // difference equal to the limit still counts as parallel.
    solver.para_.horizontalParallelLimit_ = std::nextafter(solver.horizontalDisparity_, 0.0f);
    EXPECT_EQ(solver.perform_boundingline_vpoint_searching(lines, property, geometric::DIRECTION_HORIZONTAL, vp),
              geometric::VANISHING_POINT_FOUND);
    // Exactly parallel lines that pass the limit test do not meet either: 4.
    const std::vector<BoundingLine> parallel{side(1.0, 0, 100), side(1.0, 0, 500)};
    // A negative limit lets even a difference of 0 through, so the result has to come from the
    // step that intersects the lines.
    solver.para_.horizontalParallelLimit_ = -1.0f;
    EXPECT_EQ(solver.perform_boundingline_vpoint_searching(parallel, property, geometric::DIRECTION_HORIZONTAL, vp),
              geometric::VANISHING_POINT_TAKEN_AS_PARALLEL);
}

// Each row: two angles, the gap between the lines at x = 0, and whether the pair passes.
struct HorizontalCase {
    double first, second, gap;
    bool passes;
};

class HorizontalCheck : public ::testing::TestWithParam<HorizontalCase> {};

TEST_P(HorizontalCheck, AllowsMoreForFarApartLines) {
    const HorizontalCase c = GetParam();
    BoundingLineProperty property;
    VpointBoundingLineSolver solver(W, H);
    EXPECT_EQ(solver.check_horizontal_line_angle_disparity(side(c.first, 0, 50).line_,
                                                           side(c.second, 0, 50 + c.gap).line_, property),
              c.passes);
    // The distance is recorded for rejected pairs too, so it is checked whatever the result was.
    EXPECT_NEAR(property.horizontalPairDistance_, c.gap, 1e-3);
}

// 0.65 of the height is 390; beyond it 5 degrees more are allowed (12 + 5, folded 15 + 5).
std::string horizontal_check_name(const ::testing::TestParamInfo<HorizontalCase>& info) {
    const HorizontalCase& c = info.param;
    // Test names must be unique within a suite. The gap is needed for that, as angles 1 and 14
    // occur with both 300 and 450.
    return case_names::join("First", c.first, "Second", c.second, "Gap", c.gap);
}

INSTANTIATE_TEST_SUITE_P(Table, HorizontalCheck,
                         ::testing::Values(HorizontalCase{1, 14, 300, false}, HorizontalCase{1, 14, 450, true},
                                           HorizontalCase{1, 11.5, 300, true}, HorizontalCase{2, 20, 450, false},
                                           HorizontalCase{10, 175.5, 300, true}, HorizontalCase{10, 171, 300, false},
                                           HorizontalCase{10, 171, 450, true}, HorizontalCase{10, 170, 450, false}),
                         horizontal_check_name);

// Each row: the angles and segment lengths of a left and right side, whether the pair
// passes, and the disparity kept.
struct VerticalCase {
    // Leaning is the angle minus 90, so 85 leans by -5 and 95 by 5.
    double left, right;
    int leftLength, rightLength;
    bool passes;
    float disparity;
};

class VerticalCheck : public ::testing::TestWithParam<VerticalCase> {};

TEST_P(VerticalCheck, DependsOnLeaningAndLength) {
    const VerticalCase c = GetParam();
    VpointBoundingLineSolver solver(W, H);
    EXPECT_EQ(solver.check_vertical_line_angle_disparity(side(c.left, 100, 300, c.leftLength),
                                                         side(c.right, 900, 300, c.rightLength)),
              c.passes);
    // A passing pair that leans opposite ways keeps 0.8 instead of its measured value, which puts
    // it above the default vertical parallel limit of 0.4. Pairs leaning the same way, and
    // rejected ones, keep the measured value.
    EXPECT_NEAR(solver.verticalDisparity_, c.disparity, 1e-4f);
}

// Long sides are above 0.3 * 600 = 180 pixels.
std::string vertical_check_name(const ::testing::TestParamInfo<VerticalCase>& info) {
    const VerticalCase& c = info.param;
    return case_names::join("Left", c.left, "Right", c.right, "Lengths", c.leftLength, "_", c.rightLength);
}

// Same-side pairs are judged by the difference of their leanings, opposite ones by the absolute
// sum: 70 and 125 give |-20 + 35| = 15, over the short limit of 14 but under the long limit of 25.
// A sum of exactly 25, from 60 and 95, fails.
INSTANTIATE_TEST_SUITE_P(Table, VerticalCheck,
                         ::testing::Values(VerticalCase{85, 95, 200, 200, true, 0.8f},    // opposite, |-5 + 5|
                                           VerticalCase{90, 95, 50, 50, true, 5.0f},      // 90 leans with any side
                                           VerticalCase{90, 80, 50, 50, false, 10.0f},    // short, same side
                                           VerticalCase{90, 80, 200, 200, true, 10.0f},   // long, same side
                                           VerticalCase{85, 100, 50, 50, true, 0.8f},     // short, opposite, 5
                                           VerticalCase{70, 125, 50, 50, false, 15.0f},   // short, opposite, 15
                                           VerticalCase{70, 125, 200, 200, true, 0.8f},   // long, opposite, 15
                                           VerticalCase{62, 95, 200, 200, true, 0.8f},    // long, opposite, 23
                                           VerticalCase{60, 95, 200, 200, false, 25.0f},  // long, opposite, 25
                                           VerticalCase{60, 88, 200, 200, false, 28.0f}),
                         vertical_check_name);

// Each row: two segment lengths and whether they make a long pair (height 600).
struct LengthCase {
    int first, second;
    bool large;
};

class LongEdges : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LongEdges, ByTheHeight) {
    const VpointBoundingLineSolver solver(W, H);
    // Both sides are vertical and only their lengths vary, so the result depends on the lengths
    // and the height alone.
    EXPECT_EQ(solver.is_large_vertical_blob(side(90, 0, 0, GetParam().first), side(90, 5, 0, GetParam().second)),
              GetParam().large);
}

std::string long_edges_name(const ::testing::TestParamInfo<LengthCase>& info) {
    const LengthCase& c = info.param;
    return case_names::join("First", c.first, "Second", c.second);
}

// The total length is not enough by itself: 90 and 400 fail with 490 pixels, while 91 and 340 pass
// with 431. The pair 180 and 239 totals 419, one short of 0.7 * 600 = 420.
INSTANTIATE_TEST_SUITE_P(Table, LongEdges,
                         ::testing::Values(LengthCase{181, 181, true}, LengthCase{180, 239, false},
                                           LengthCase{91, 340, true}, LengthCase{90, 400, false},
                                           LengthCase{150, 150, false}, LengthCase{200, 220, true}),
                         long_edges_name);

TEST(BoundingLineSolver, VerticalSearch) {
    VpointBoundingLineSolver solver(W, H);
    Vp vp;
    // Two long sides leaning the same way by 2 degrees meet far above the page.
    std::vector<BoundingLine> lines{side(89, 100, 300, 400), side(91, 900, 300, 400)};
    BoundingLineProperty property = pair_property(false);
    ASSERT_EQ(solver.perform_boundingline_vpoint_searching(lines, property, geometric::DIRECTION_VERTICAL, vp),
              geometric::VANISHING_POINT_FOUND);
    const Vp expected = crossing(lines[0].line_, lines[1].line_);
    // By symmetry the sides cross at x = 500, with y near 23216, so x gets an absolute tolerance
    // and y a relative one.
    EXPECT_NEAR(vp.x, expected.x, 1e-6);
    EXPECT_NEAR(vp.y, expected.y, 1e-6 * std::fabs(expected.y));
    const double k89 = std::tan(89 * kPi / 180), k91 = std::tan(91 * kPi / 180);
    // The pair distance is measured along y = 0. Each side is followed from y = 300 to there,
    // giving about 905.24 - 94.76 = 810.47.
    EXPECT_NEAR(property.verticalPairDistance_, (900 - 300 / k91) - (100 - 300 / k89), 1e-3);

    // Within 0.4 degrees of each other: parallel.
    lines = {side(90.1, 100, 300, 400), side(90.3, 900, 300, 400)};
    EXPECT_EQ(solver.perform_boundingline_vpoint_searching(lines, property, geometric::DIRECTION_VERTICAL, vp),
              geometric::VANISHING_POINT_TAKEN_AS_PARALLEL);
    // Short sides leaning the same way 13 degrees apart: rejected.
    lines = {side(92, 100, 300, 50), side(105, 900, 300, 50)};
    // The length decides here: 13 degrees is over the short same-side limit of 7 but under the
    // long one of 25.
    EXPECT_EQ(solver.perform_boundingline_vpoint_searching(lines, property, geometric::DIRECTION_VERTICAL, vp),
              geometric::VANISHING_POINT_NONE);
}

TEST(BoundingLineSolver, NeedsExactlyTwoValidSides) {
    VpointBoundingLineSolver solver(W, H);
    const std::vector<BoundingLine> lines{side(1.0, 0, 100), side(2.0, 0, 500)};
    BoundingLineProperty property;
    Vp vp(7, 7);
    property.horizontalIndices_ = {0};
    EXPECT_EQ(solver.perform_boundingline_vpoint_searching(lines, property, geometric::DIRECTION_HORIZONTAL, vp),
              geometric::VANISHING_POINT_NONE);
    // Index 5 is past the end of the two lines, so it has to be refused before it is used to read
    // one.
    property.horizontalIndices_ = {0, 5};
    EXPECT_EQ(solver.perform_boundingline_vpoint_searching(lines, property, geometric::DIRECTION_HORIZONTAL, vp),
              geometric::VANISHING_POINT_NONE);
    // The horizontal pair is now valid, but the vertical search reads its own index list, which is
    // still empty.
    property.horizontalIndices_ = {0, 1};
    EXPECT_EQ(solver.perform_boundingline_vpoint_searching(lines, property, geometric::DIRECTION_VERTICAL, vp),
              geometric::VANISHING_POINT_NONE);
    // None of the three refused searches may write to the output point, so the starting value has
    // to survive.
    EXPECT_EQ(vp, Vp(7, 7));
}

}  // namespace
