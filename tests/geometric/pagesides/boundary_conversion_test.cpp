/*
 * Exercises the step that turns the sides found on a page into plain bounding lines. One pair of
 * tests converts a single side and looks at its end points, length and refusal rule. The rest fill
 * slots of a four-sided array, convert it whole, and check the resulting line list together with
 * the property that holds indices into that list and the distance and angle measures of opposite
 * sides.
 */
#include "geometric/pagesides/boundary_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometric/lines/page_fixtures.h"

namespace {

using namespace page_fixtures;

TEST(BoundaryConversion, TakesTheSideWithItsEndPointsAndLength) {
    // The points are given bottom first, y 200 before y 40, so the end point checks below show a
    // fixed top-to-bottom order and not the order of the arguments.
    const geometric_test::BoundingLine side = side_through(kRight, {300, 200}, {303, 40});
    geometric::BoundingLine line;
    ASSERT_TRUE(geometric::convert_boundary_to_bounding_line(side, line));
    EXPECT_EQ(line.position_, kRight);
    // Exact comparison: the coefficients are expected to be carried over, not recomputed from the
    // rounded end points.
    EXPECT_EQ(line.line_.a, side.line_.a);
    EXPECT_EQ(line.line_.b, side.line_.b);
    EXPECT_EQ(line.line_.c, side.line_.c);
    EXPECT_EQ(line.type_, geometric::BOUNDING_LINE_TYPE_DEFAULT);
    EXPECT_EQ(line.segmentLength_, 160);       // sqrt(9 + 25600) = 160.03
    EXPECT_EQ(line.firstEndPoint_.x, 303.0f);  // the side runs top to bottom
    EXPECT_EQ(line.firstEndPoint_.y, 40.0f);
    EXPECT_EQ(line.secondEndPoint_.x, 300.0f);
    EXPECT_EQ(line.secondEndPoint_.y, 200.0f);
    EXPECT_TRUE(line.continuous_);
}

TEST(BoundaryConversion, ASideWithoutTwoEndPointsIsRefused) {
    geometric_test::BoundingLine side = side_through(kTop, {10, 20}, {200, 24});
    // Only the point list is cut; the line equation stays intact, so the refusal can come from the
    // missing end point alone.
    side.line_.points.resize(1);
    // Preset with recognisable values, so that a refused conversion which had already written part
    // of its output would show.
    geometric::BoundingLine line(kLeft, geometric::GeolineBase(1.0, 2.0, 3.0));
    EXPECT_FALSE(geometric::convert_boundary_to_bounding_line(side, line));
    EXPECT_EQ(line.position_, kLeft);
    EXPECT_EQ(line.line_.c, 3.0);
    side.line_.points.clear();
    EXPECT_FALSE(geometric::convert_boundary_to_bounding_line(side, line));
}

// An array of 400 x 300 over a blank image with the given sides set.
struct SidesArray {
    // The image takes height before width, the wrapper width before height. The image must also
    // stay declared first, because members are initialised in declaration order and the array is
    // built from it.
    common::BasicImage image{300, 400, common::IMAGE_GRAY};
    geometric_test::BoundingLineArrayWrapper array{400, 300, image};
};

// The left and top sides alone: two lines, the missing sides -1, one index in each list, and
// the pair measures of the incomplete pairs as they were.
TEST(WrapperBoundaries, AnIncompleteArrayKeepsThePairMeasuresOfItsIncompletePairs) {
    // The property and the list start with stale content (index 5, indices 3 and 4, three lines),
    // so the checks tell replacing from appending.
    SidesArray sides;
    sides.array.boundaries_[kLeft] = side_through(kLeft, {10, 220}, {12, 20});
    sides.array.boundaries_[kTop] = side_through(kTop, {12, 20}, {310, 24});
    geometric::BoundingLineProperty property;
    property.horizontalPairDistance_ = 7.0;
    property.verticalPairDistance_ = 8.0;
    property.horizontalAngleDisparity_ = 1.5;
    property.verticalAngleDisparity_ = 2.5;
    property.sideIndices_[geometric::BoundingLineProperty::RIGHT_SIDE] = 5;
    property.horizontalIndices_ = {3, 4};
    std::vector<geometric::BoundingLine> lines(3);
    geometric::convert_wrapper_boundaries(sides.array, lines, property);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].position_, kLeft);
    EXPECT_EQ(lines[1].position_, kTop);
    EXPECT_EQ(lines[1].segmentLength_, 298);  // sqrt(298^2 + 4^2) = 298.03
    EXPECT_EQ(lines[0].firstEndPoint_, Geocoordinate<float>(12.0f, 20.0f));
    EXPECT_EQ(property.left_index(), 0);
    EXPECT_EQ(property.top_index(), 1);
    EXPECT_EQ(property.right_index(), -1);
    EXPECT_EQ(property.bottom_index(), -1);
    // The horizontal list names the top and bottom sides by their place in the line list: the top
    // is second, hence 1. The left side gives 0 in the vertical list.
    EXPECT_EQ(property.horizontalIndices_, std::vector<std::int32_t>{1});
    EXPECT_EQ(property.verticalIndices_, std::vector<std::int32_t>{0});
    EXPECT_EQ(property.horizontalPairDistance_, 7.0);
    EXPECT_EQ(property.verticalPairDistance_, 8.0);
    EXPECT_EQ(property.horizontalAngleDisparity_, 1.5);
    EXPECT_EQ(property.verticalAngleDisparity_, 2.5);
}

TEST(WrapperBoundaries, FourSidesGiveBothPairsTheirMeasures) {
    SidesArray sides;
    sides.array.boundaries_[kLeft] = side_through(kLeft, {10, 220}, {10, 20});
    sides.array.boundaries_[kTop] = side_through(kTop, {10, 20}, {310, 20});
    sides.array.boundaries_[kRight] = side_through(kRight, {310, 20}, {312, 220});
    sides.array.boundaries_[kBottom] = side_through(kBottom, {10, 220}, {312, 220});
    geometric::BoundingLineProperty property;
    std::vector<geometric::BoundingLine> lines;
    geometric::convert_wrapper_boundaries(sides.array, lines, property);
    ASSERT_EQ(lines.size(), 4u);
    // With no side missing, the place in the list equals the position value, in the order left,
    // top, right, bottom.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[k].position_, k);
    EXPECT_EQ(property.horizontalIndices_, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(property.verticalIndices_, (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(property.is_four_boundaries_complete());
    // The top's points lie 200 above the bottom line; the left's points 300 and 302 across
    // from the right line x = 310 + (y - 20) / 100.
    EXPECT_DOUBLE_EQ(property.horizontalPairDistance_, 200.0);
    // The horizontal gaps 300 and 302 average 301; dividing by sqrt(1 + 0.01^2) turns that into
    // the perpendicular distance, about 300.985.
    EXPECT_NEAR(property.verticalPairDistance_, 301.0 / std::sqrt(1.0 + 1e-4), 1e-9);
    EXPECT_DOUBLE_EQ(property.horizontalAngleDisparity_, 0.0);
    // The right side climbs 200 over 2 pixels, a slope of 100 or about 89.43 degrees, so it
    // differs from the upright left side by about 0.57.
    EXPECT_NEAR(property.verticalAngleDisparity_, 90.0 - std::atan(100.0) * 180.0 / 3.141592653589793, 1e-9);
}

// A side without its two end points does not convert; it counts as missing.
TEST(WrapperBoundaries, ASideWithoutEndPointsCountsAsMissing) {
    SidesArray sides;
    sides.array.boundaries_[kTop] = side_through(kTop, {10, 20}, {310, 20});
    sides.array.boundaries_[kBottom] = side_through(kBottom, {10, 220}, {312, 220});
    sides.array.boundaries_[kBottom].line_.points.resize(1);
    geometric::BoundingLineProperty property;
    std::vector<geometric::BoundingLine> lines;
    geometric::convert_wrapper_boundaries(sides.array, lines, property);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(property.bottom_index(), -1);
    EXPECT_EQ(property.horizontalIndices_, std::vector<std::int32_t>{0});
    // With the bottom refused the pair is incomplete, so the distance is still that of a fresh
    // property.
    EXPECT_EQ(property.horizontalPairDistance_, 0.0);
}

}  // namespace
