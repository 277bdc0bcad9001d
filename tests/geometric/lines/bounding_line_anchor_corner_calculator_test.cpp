/*
 * Checks the point at which a page side is anchored: where its line crosses the middle row of the
 * image for left and right sides, or the middle column for top and bottom sides. Coordinates
 * outside the image are pulled back to its edge.
 */
#include "geometric/lines/bounding_line_anchor_corner_calculator.h"

#include <gtest/gtest.h>

#include "page_fixtures.h"
#include "support/case_names.h"

namespace {

using F = geometric::Geocoordinate<float>;
using geometric::GeolineBase;
using namespace page_fixtures;

// On a 200 x 101 image (anchors at y = 50 and x = 100). Each row: a line, the side it
// serves, the anchor point.
struct AnchorCase {
    GeolineBase line;
    Pos position;
    F anchor;
};

class AnchorPoint : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorPoint, AtImageMiddleClampedToImage) {
    const AnchorCase k = GetParam();
    // This marker lies outside the image, so the row without a side can show that the point is
    // left alone.
    F point(-7, -7);
    geometric::BoundingLineAnchorCornerCalculator(200, 101).obtainAnchorPoint(k.line, k.position, point);
    EXPECT_EQ(point, k.anchor);
}

std::string anchor_point_name(const ::testing::TestParamInfo<AnchorCase>& info) {
    const AnchorCase& c = info.param;
    return case_names::join(c.position, "Anchor", c.anchor);
}

// The clamp ends at the last pixel, not at the size: x = 250.5 becomes 199 and y = 130 becomes
// 100. Fractions inside the image survive, as 7.25 does. For the top at x = 100, y = 25 - 30 = -5
// becomes 0.
INSTANTIATE_TEST_SUITE_P(Table, AnchorPoint,
                         ::testing::Values(AnchorCase{GeolineBase(1, -0.5, -10), kLeft, F(35, 50)},    // x = 10 + y / 2
                                           AnchorCase{GeolineBase(1, -0.5, 40), kLeft, F(0, 50)},      // x = -15
                                           AnchorCase{GeolineBase(1, 0, -250.5), kRight, F(199, 50)},  // x = 250.5
                                           AnchorCase{GeolineBase(1, 0, -7.25), kRight, F(7.25f, 50)},
                                           AnchorCase{GeolineBase(0.25, -1, 3), kTop, F(100, 28)},  // y = 3 + x / 4
                                           AnchorCase{GeolineBase(0.25, -1, -30), kTop, F(100, 0)},
                                           AnchorCase{GeolineBase(0, -1, 130), kBottom, F(100, 100)},
                                           AnchorCase{GeolineBase(0, -1, 30), kNone, F(-7, -7)}),
                         anchor_point_name);

}  // namespace
