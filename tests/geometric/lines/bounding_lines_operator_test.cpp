/*
 * Checks the helpers that work on a list of page sides: finding which entry is which side,
 * averaging angles, crossing neighbouring sides to get corners, and summing segment lengths and
 * corner gaps. Initialisation must come before the corner and gap calls, since it fills the side
 * slots they look lines up through and puts each side's end points in a fixed order. The angle
 * tests fill the index lists by hand instead.
 */
#include "geometric/lines/bounding_lines_operator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "page_fixtures.h"
#include "support/case_names.h"

namespace {

using geometric::BoundingLine;
using geometric::BoundingLineProperty;
using geometric::BoundingLinesOperator;
using F = geometric::Geocoordinate<float>;
using namespace page_fixtures;

BoundingLine with_ends(Pos position, F first, F second) {
    BoundingLine line(position, geometric::GeolineBase());
    line.firstEndPoint_ = first;
    line.secondEndPoint_ = second;
    return line;
}

TEST(InitializeProperty, IndexesSidesAndOrdersEndPoints) {
    // Left and right lines are ordered by y, top and bottom by x, smaller first. Entry 0 therefore
    // swaps (10, 90) with (12, 5), and entry 1 swaps (80, 5) with (10, 6) even though its y values
    // already rise.
    std::vector<BoundingLine> lines{with_ends(kLeft, F(10, 90), F(12, 5)),   with_ends(kTop, F(80, 5), F(10, 6)),
                                    with_ends(kNone, F(9, 9), F(1, 1)),      with_ends(kRight, F(90, 4), F(91, 95)),
                                    with_ends(kBottom, F(5, 92), F(88, 96)), with_ends(kLeft, F(11, 3), F(9, 94))};
    BoundingLineProperty property;
    // A leftover index shows that initialisation appends to the list without clearing it, so a
    // property reused for another call keeps its old entries.
    property.verticalIndices_ = {7};
    BoundingLinesOperator::initializeBoundingLineProperty(lines, property);
    EXPECT_EQ(property.left_index(), 5);  // the later left line
    EXPECT_EQ(property.top_index(), 1);
    EXPECT_EQ(property.right_index(), 3);
    EXPECT_EQ(property.bottom_index(), 4);
    EXPECT_EQ(property.verticalIndices_, (std::vector<std::int32_t>{7, 0, 3, 5}));
    EXPECT_EQ(property.horizontalIndices_, (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(lines[0].firstEndPoint_, F(12, 5));
    EXPECT_EQ(lines[1].firstEndPoint_, F(10, 6));
    EXPECT_EQ(lines[2].firstEndPoint_, F(9, 9));  // skipped
    EXPECT_EQ(lines[3].firstEndPoint_, F(90, 4));
    EXPECT_EQ(lines[4].firstEndPoint_, F(5, 92));
}

// Each row: the angles of the lines in the list, their mean on the half circle.
struct MeanAngleCase {
    std::vector<double> angles;
    double mean;
};

class MeanAngle : public ::testing::TestWithParam<MeanAngleCase> {};

TEST_P(MeanAngle, AveragesOnHalfCircle) {
    const MeanAngleCase k = GetParam();
    std::vector<BoundingLine> lines;
    BoundingLineProperty property;
    for (std::size_t i = 0; i < k.angles.size(); ++i) {
        // Each line is listed as both horizontal and vertical although all are kTop, so both
        // getters must pick lines through the index lists and give the same mean.
        lines.emplace_back(kTop, line_at_angle(k.angles[i]));
        property.horizontalIndices_.push_back(static_cast<int>(i));
        property.verticalIndices_.push_back(static_cast<int>(i));
    }
    EXPECT_NEAR(BoundingLinesOperator::getHorizontalAngle(lines, property), k.mean, 1e-4);
    EXPECT_NEAR(BoundingLinesOperator::getVerticalAngle(lines, property), k.mean, 1e-4);
}

std::string mean_angle_name(const ::testing::TestParamInfo<MeanAngleCase>& info) {
    const MeanAngleCase& c = info.param;
    return case_names::join("Angles", c.angles);
}

// Angles wrap at 180, so 179 counts as -1 beside 0.5: the mean is -0.25, reported as 179.75.
// Likewise 178 and 3 act as -2 and 3 and give 0.5, where a plain average would give 90.5.
INSTANTIATE_TEST_SUITE_P(Table, MeanAngle,
                         ::testing::Values(MeanAngleCase{{1, 179}, 0}, MeanAngleCase{{179, 1}, 0},
                                           MeanAngleCase{{179.9, 0.1}, 0}, MeanAngleCase{{0.5, 179}, 179.75},
                                           MeanAngleCase{{178, 3}, 0.5}, MeanAngleCase{{10, 20}, 15},
                                           MeanAngleCase{{89, 91}, 90}, MeanAngleCase{{80, 100}, 90},
                                           MeanAngleCase{{33}, 33}),
                         mean_angle_name);

// With no indices there is no mean; the result needs isnan, because NaN compares unequal even to
// itself.
TEST(MeanAngle, EmptyListIsNotANumber) {
    EXPECT_TRUE(std::isnan(BoundingLinesOperator::getHorizontalAngle({}, BoundingLineProperty())));
}

// Four sides through the corners TL, TR, BR, BL, listed as left, top, right, bottom.
struct Quad {
    std::vector<BoundingLine> lines;
    BoundingLineProperty property;
};

Quad quad_through(F tl, F tr, F br, F bl) {
    Quad quad;
    quad.lines = {bounding_line_through(kLeft, tl, bl, 100), bounding_line_through(kTop, tl, tr, 200),
                  bounding_line_through(kRight, tr, br, 100), bounding_line_through(kBottom, bl, br, 200)};
    BoundingLinesOperator::initializeBoundingLineProperty(quad.lines, quad.property);
    return quad;
}

// Each row: the four corners of a quadrilateral.
struct CornerCase {
    F tl, tr, br, bl;
};

class CornerPoints : public ::testing::TestWithParam<CornerCase> {};

TEST_P(CornerPoints, AreCrossingsOfNeighbouringSides) {
    const CornerCase k = GetParam();
    const Quad quad = quad_through(k.tl, k.tr, k.br, k.bl);
    // Six entries go in to show that the vector is cut to four, in the order TL, TR, BR, BL.
    std::vector<F> corners(6, F(-1, -1));
    BoundingLinesOperator::obtainBoundingLineControlPoints(quad.lines, quad.property, corners);
    ASSERT_EQ(corners.size(), 4u);
    const F expected[4] = {k.tl, k.tr, k.br, k.bl};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3) << i;
    }
}

std::string corner_points_name(const ::testing::TestParamInfo<CornerCase>& info) {
    const CornerCase& c = info.param;
    return case_names::join("TopLeft", c.tl, "TopRight", c.tr, "BottomRight", c.br, "BottomLeft", c.bl);
}

INSTANTIATE_TEST_SUITE_P(Table, CornerPoints,
                         ::testing::Values(CornerCase{F(10, 20), F(190, 20), F(190, 80), F(10, 80)},
                                           CornerCase{F(10, 20), F(110, 10), F(120, 90), F(0, 100)},
                                           CornerCase{F(30, 5), F(170, 25), F(160, 95), F(45, 70)}),
                         corner_points_name);

TEST(CornerPoints, ParallelOrMissingSideKeepsCorner) {
    Quad quad = quad_through(F(10, 20), F(190, 20), F(190, 80), F(10, 80));
    // The end points stay as they were, so this shows that crossings come from line_. TL then has
    // no crossing and its earlier (-1, -2) survives, while the two corners that need the missing
    // bottom keep the (0, 0) they get when the vector grows to four.
    quad.lines[0].line_ = quad.lines[1].line_;  // left parallel to top
    quad.property.sideIndices_[BoundingLineProperty::BOTTOM_SIDE] = -1;
    std::vector<F> corners{F(-1, -2)};
    BoundingLinesOperator::obtainBoundingLineControlPoints(quad.lines, quad.property, corners);
    EXPECT_EQ(corners, (std::vector<F>{F(-1, -2), F(190, 20), F(0, 0), F(0, 0)}));
}

TEST(SegmentSum, AddsSegmentLengths) {
    EXPECT_EQ(BoundingLinesOperator::obtainSegmentLenSum({}), 0);
    // The sum reads the stored lengths, 100 + 200 + 100 + 200, and not the end points, which span
    // a unit square.
    EXPECT_EQ(BoundingLinesOperator::obtainSegmentLenSum(quad_through(F(0, 0), F(1, 0), F(1, 1), F(0, 1)).lines), 600);
}

TEST(UnclosedDistance, SumsFourCornerGaps) {
    // top-left 5, top-right 0, bottom-right 10, bottom-left 0 (3-4-5 and 6-8-10 triangles).
    std::vector<BoundingLine> lines{with_ends(kLeft, F(10, 20), F(10, 80)), with_ends(kTop, F(13, 24), F(100, 20)),
                                    with_ends(kRight, F(100, 20), F(100, 80)),
                                    with_ends(kBottom, F(10, 80), F(106, 88))};
    BoundingLineProperty property;
    BoundingLinesOperator::initializeBoundingLineProperty(lines, property);
    EXPECT_EQ(BoundingLinesOperator::obtainUnclosedDistance(lines, property), 15.0f);

    // A tilted quadrilateral: one unit diagonal gap at each corner.
    lines = {with_ends(kLeft, F(10, 20), F(0, 100)), with_ends(kTop, F(11, 21), F(110, 10)),
             with_ends(kRight, F(111, 11), F(120, 90)), with_ends(kBottom, F(1, 101), F(121, 91))};
    // The property from the first list still fits, as the new lines keep the same side order and
    // their ends already run from the smaller to the larger coordinate.
    const float diagonal = static_cast<float>(std::sqrt(2.0));
    EXPECT_EQ(BoundingLinesOperator::obtainUnclosedDistance(lines, property),
              diagonal + diagonal + diagonal + diagonal);

    // Index 9 lies beyond the four lines; one unusable side makes the whole distance infinite
    // instead of dropping the two corners it touches.
    property.sideIndices_[BoundingLineProperty::RIGHT_SIDE] = 9;
    EXPECT_EQ(BoundingLinesOperator::obtainUnclosedDistance(lines, property), std::numeric_limits<float>::infinity());
}

}  // namespace
