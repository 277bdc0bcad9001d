#include "geometric/pagesides/boundary_conversion.h"

#include <gtest/gtest.h>

#include "geometric/lines/page_fixtures.h"

namespace {

using namespace page_fixtures;

TEST(BoundaryConversion, TakesTheSideWithItsEndPointsAndLength) {
    const geometric_test::BoundingLine side = side_through(kRight, {300, 200}, {303, 40});
    geometric::BoundingLine line;
    ASSERT_TRUE(geometric::convert_boundary_to_bounding_line(side, line));
    EXPECT_EQ(line.position_, kRight);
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
    side.line_.points.resize(1);
    geometric::BoundingLine line(kLeft, geometric::GeolineBase(1.0, 2.0, 3.0));
    EXPECT_FALSE(geometric::convert_boundary_to_bounding_line(side, line));
    EXPECT_EQ(line.position_, kLeft);
    EXPECT_EQ(line.line_.c, 3.0);
    side.line_.points.clear();
    EXPECT_FALSE(geometric::convert_boundary_to_bounding_line(side, line));
}

}  // namespace
