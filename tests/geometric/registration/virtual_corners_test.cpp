/*
 * Checks the quadrilaterals derived from one or two vanishing points for a 1000 by 600 image. A
 * point is placed in a three by three grid around the image; its position selects the frame
 * corners through which lines from the point run, and a second pair of sides cuts those lines into
 * four corners. That second pair is parallel to the frame, runs at a given angle, or comes from
 * the other vanishing point. Corners are ordered top left, top right, bottom right, bottom left.
 * Unlisted positions fail with the output untouched, while sides that do not meet fail with four
 * corners written, so callers must test the return value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometric/registration/corner_calculator_mixed_from_anchor_points.h"
#include "geometric/registration/corner_calculator_parallel_mixed_projective.h"
#include "geometric/registration/corner_calculator_projective.h"
#include "geometric/registration/corner_references.h"
#include "support/case_names.h"

namespace {

using corner_references::cross;
using corner_references::expect_corners;

using geometric::CornerCalculatorMixedFromAnchorPoints;
using geometric::CornerCalculatorParallelMixedProjective;
using geometric::CornerCalculatorProjective;
using Vp = geometric::Geocoordinate<double>;
using P = geometric::Geocoordinate<float>;
using Corners = std::vector<P>;

constexpr int W = 1000, H = 600;

struct PositionCase {
    double x, y;
    // The expected cell number is 3 * row + column, with rows counted from the top and columns
    // from the left.
    int position;
};

class VpPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(VpPosition, FollowsTheGrid) {
    const PositionCase c = GetParam();
    CornerCalculatorProjective calculator(W, H);
    CornerCalculatorProjective::VpPosition position = CornerCalculatorProjective::VP_INSIDE;
    ASSERT_TRUE(calculator.estimate_vp_position(Vp(c.x, c.y), position));
    EXPECT_EQ(position, c.position);
}

std::string vp_position_name(const ::testing::TestParamInfo<PositionCase>& info) {
    const PositionCase& c = info.param;
    return case_names::join("X", c.x, "Y", c.y);
}

// The bounds are half open: 0 belongs to the image and 1000 or 600 does not. Thus (999.5, -1) is
// still in the middle column, cell 1, while (1000, -1) is in cell 2, and (0, 600) is in the bottom
// row at 3 * 2 + 1 = 7. Negative fractions such as -0.5 count as outside, so they must not be
// truncated to 0 first.
INSTANTIATE_TEST_SUITE_P(Table, VpPosition,
                         ::testing::Values(PositionCase{-1, -1, 0}, PositionCase{0, -0.5, 1},
                                           PositionCase{999.5, -1, 1}, PositionCase{1000, -1, 2},
                                           PositionCase{-0.5, 0, 3}, PositionCase{0, 0, 4},
                                           PositionCase{999.9, 599.9, 4}, PositionCase{1000, 0, 5},
                                           PositionCase{-1, 600, 6}, PositionCase{0, 600, 7},
                                           PositionCase{1000, 600, 8}, PositionCase{-1e9, 300, 3}),
                         vp_position_name);

TEST(VpPosition, NotFiniteHasNone) {
    CornerCalculatorProjective calculator(W, H);
    CornerCalculatorProjective::VpPosition position = CornerCalculatorProjective::VP_TOP;
    // NaN is neither before, within nor beyond the bounds. Infinity would compare as below the
    // image but is refused as well, and position keeps its starting value.
    EXPECT_FALSE(calculator.estimate_vp_position(Vp(std::nan(""), 5), position));
    EXPECT_FALSE(calculator.estimate_vp_position(Vp(5, 1.0 / 0.0), position));
    EXPECT_EQ(position, CornerCalculatorProjective::VP_TOP);
}

// Each row: a vanishing point; whether the horizontal table lists its position and its p2,
// p3; whether the vertical table does and its p0, p1.
struct ReferenceCase {
    double x, y;
    // When a flag is false, the two points after it are not read, as the sentinel is expected in
    // their place.
    bool horizontal;
    P p2, p3;
    bool vertical;
    P p0, p1;
};

class ReferencePoints : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferencePoints, FollowThePositionTables) {
    const ReferenceCase c = GetParam();
    CornerCalculatorProjective calculator(W, H);
    // No frame corner has this value, so an output that was left alone can be recognised.
    const P sentinel(-7, -7);
    P p0 = sentinel, p1 = sentinel, p2 = sentinel, p3 = sentinel;
    // p0 and p1 are fixed points on the upright sides x = 0 and x = 999 and are written even when
    // the call returns false; p2 and p3 are written on success. The vertical call below swaps the
    // roles: p2 and p3 are fixed and p0 and p1 come from the table.
    EXPECT_EQ(calculator.calculate_horizontal_virtual_reference_point(Vp(c.x, c.y), p0, p1, p2, p3), c.horizontal);
    EXPECT_EQ(p0, P(0, 0));
    EXPECT_EQ(p1, P(999, 0));
    EXPECT_EQ(p2, c.horizontal ? c.p2 : sentinel);
    EXPECT_EQ(p3, c.horizontal ? c.p3 : sentinel);

    p0 = p1 = p2 = p3 = sentinel;
    EXPECT_EQ(calculator.calculate_vertical_virtual_reference_point(Vp(c.x, c.y), p0, p1, p2, p3), c.vertical);
    EXPECT_EQ(p2, P(0, 0));
    EXPECT_EQ(p3, P(0, 599));
    EXPECT_EQ(p0, c.vertical ? c.p0 : sentinel);
    EXPECT_EQ(p1, c.vertical ? c.p1 : sentinel);
}

// The frame ends at the last pixel, W - 1 and H - 1, not at 1000 and 600.
const P TL(0, 0), TR(999, 0), BR(999, 599), BL(0, 599), NONE(-7, -7);

std::string reference_points_name(const ::testing::TestParamInfo<ReferenceCase>& info) {
    const ReferenceCase& c = info.param;
    return case_names::join("X", c.x, "Y", c.y);
}

// The listed points are the outermost frame corners as seen from the vanishing point, so the whole
// frame lies between the two lines. From the upper left these are TR and BL, from straight left TL
// and BL. The horizontal table gives the upper line first and the vertical one the left line,
// which is why cell 0 has TR, BL in one and BL, TR in the other. A horizontal point straight above
// or below, a vertical one straight left or right, and a point inside have no entry.
INSTANTIATE_TEST_SUITE_P(Table, ReferencePoints,
                         ::testing::Values(ReferenceCase{-5, -5, true, TR, BL, true, BL, TR},        // 0
                                           ReferenceCase{500, -5, false, NONE, NONE, true, TL, TR},  // 1
                                           ReferenceCase{1000, -5, true, TL, BR, true, TL, BR},      // 2
                                           ReferenceCase{-5, 300, true, TL, BL, false, NONE, NONE},  // 3
                                           ReferenceCase{500, 300, false, NONE, NONE, false, NONE, NONE},
                                           ReferenceCase{1000, 300, true, TR, BR, false, NONE, NONE},  // 5
                                           ReferenceCase{-5, 600, true, TL, BR, true, TL, BR},         // 6
                                           ReferenceCase{500, 600, false, NONE, NONE, true, BL, BR},   // 7
                                           ReferenceCase{1000, 600, true, TR, BL, true, BL, TR}),
                         reference_points_name);  // 8

TEST(VirtualCorners, HorizontalPointLeftOfTheImage) {
    CornerCalculatorProjective calculator(W, H);
    const Vp vp(-1000, 300);
    Corners corners;
    // The right side is 1999 away from the point, so the lines reach it at 300 - 0.3 * 1999 =
    // -299.7 and 300 + 0.299 * 1999 = 897.701. On the left they pass through the reference corners
    // themselves.
    ASSERT_TRUE(calculator.estimate_horizontal_virtual_corners(vp, corners));
    // The sides x = 0 and x = 999 cut the lines from vp through (0, 0) and (0, 599):
    // slopes -0.3 and 0.299.
    expect_corners(corners, {P(0, 0), P(999, -299.7f), P(999, 897.701f), P(0, 599)}, 1e-3f);
}

TEST(VirtualCorners, VerticalPointAboveTheImage) {
    CornerCalculatorProjective calculator(W, H);
    const Vp vp(500, -2000);
    Corners corners;
    ASSERT_TRUE(calculator.estimate_vertical_virtual_corners(vp, corners));
    const Vp bottom0(0, 599), bottom1(999, 599);
    // The upper corners are the reference points and need no crossing. For the lower two, cross
    // gets two points of each line, one pair for the side and one for the bottom edge.
    expect_corners(corners,
                   {P(0, 0), P(999, 0), cross(vp, Vp(999, 0), bottom0, bottom1), cross(vp, Vp(0, 0), bottom0, bottom1)},
                   1e-3f);
    // The left side moves by -500 / 2000 = -0.25 in x per row, which makes -0.25 * 599 = -149.75
    // at the bottom edge.
    EXPECT_NEAR(corners[3].x, -149.75f, 1e-3f);
}

TEST(VirtualCorners, PointWithTheXOfAReferencePointGivesAVerticalSide) {
    CornerCalculatorProjective calculator(W, H);
    Corners corners;
    // The vanishing point and the reference corner (0, 0) share x = 0, so the side between them
    // has no finite slope. The corner has to be exactly (0, 599), not merely close to it.
    ASSERT_TRUE(calculator.estimate_vertical_virtual_corners(Vp(0, -5000), corners));
    EXPECT_EQ(corners[3], P(0, 599));
    EXPECT_EQ(corners[0], P(0, 0));
}

TEST(VirtualCorners, TwoDirections) {
    CornerCalculatorProjective calculator(W, H);
    const Vp hvp(-1000, 300), vvp(500, -2000);
    Corners corners;
    ASSERT_TRUE(calculator.estimate_virtual_corners(hvp, vvp, true, true, corners));
    // Vertical sides from vvp through (0, 0) and (999, 0); horizontal ones from hvp through
    // (0, 0) and (0, 599).
    const Vp v0(0, 0), v1(999, 0), h2(0, 0), h3(0, 599);
    // Each corner pairs a line from hvp with one from vvp: the upper line with the left and right
    // sides, then the lower line with the right and left ones, which keeps the clockwise order.
    expect_corners(corners,
                   {cross(hvp, h2, vvp, v0), cross(hvp, h2, vvp, v1), cross(hvp, h3, vvp, v1), cross(hvp, h3, vvp, v0)},
                   1e-3f);
}

TEST(VirtualCorners, UnlistedPositionsLeaveTheCorners) {
    CornerCalculatorProjective calculator(W, H);
    Corners corners{P(1, 2)};
    // A point above the image is not listed for the horizontal direction, nor one to its right for
    // the vertical. In the third call one listed point does not make up for the other lying
    // inside.
    EXPECT_FALSE(calculator.estimate_horizontal_virtual_corners(Vp(500, -100), corners));
    EXPECT_FALSE(calculator.estimate_vertical_virtual_corners(Vp(1200, 300), corners));
    EXPECT_FALSE(calculator.estimate_two_direction_virtual_corners(Vp(-1000, 300), Vp(500, 300), corners));
    // Both points are listed here, but with neither direction flagged as found there is nothing to
    // build on.
    EXPECT_FALSE(calculator.estimate_virtual_corners(Vp(-1000, 300), Vp(500, -2000), false, false, corners));
    EXPECT_EQ(corners, Corners{P(1, 2)});
    // One found direction is enough.
    EXPECT_TRUE(calculator.estimate_virtual_corners(Vp(-1000, 300), Vp(500, 300), true, false, corners));
    // The vertical point (500, 300) lies inside the image and would fail, yet its flag is false,
    // so it does not spoil the result.
    EXPECT_EQ(corners.size(), 4u);
}

TEST(VirtualCorners, ReferenceCornersAreTheFrame) {
    CornerCalculatorProjective calculator(W, H);
    // frame starts with a stray entry that the call has to replace, not extend.
    Corners virtualCorners, frame{P(5, 5)};
    ASSERT_TRUE(calculator.estimate_cp_pairs(Vp(-1000, 300), geometric::DIRECTION_HORIZONTAL, virtualCorners, frame));
    EXPECT_EQ(frame, (Corners{TL, TR, BR, BL}));
    // A horizontal point keeps the upright sides of the frame, so the lower right corner moves in
    // y but stays at x = 999. The vertical point below keeps the top edge, where its right line
    // passes through TR.
    EXPECT_EQ(virtualCorners[2].x, 999.0f);
    ASSERT_TRUE(calculator.estimate_cp_pairs(Vp(500, -2000), geometric::DIRECTION_VERTICAL, virtualCorners, frame));
    EXPECT_EQ(virtualCorners[1], TR);
}

// Each row: an angle of the near-vertical sides and whether they come out exactly vertical.
struct AngleCase {
    float angle;
    bool vertical;
};

class NearVerticalSides : public ::testing::TestWithParam<AngleCase> {};

TEST_P(NearVerticalSides, AreVerticalOnlyCloseTo90) {
    Corners corners;
    const Vp vp(-1000, 300);
    // The first two points anchor the upright sides, the last two the lines from vp. At 89.6
    // degrees the slope is 143.2, so the left side meets y = 599 + 0.299 x at x = 599 / 142.9 =
    // 4.19, clearly away from 0.
    ASSERT_TRUE(CornerCalculatorMixedFromAnchorPoints::identifyHorizontalInputCorners(vp, P(0, 0), P(999, 0), P(0, 0),
                                                                                      P(0, 599), corners,
                                                                                      GetParam().angle));
    // The side through (0, 0) meets the line from vp through (0, 599) at x = 0 only when vertical.
    EXPECT_EQ(corners[3].x == 0.0f, GetParam().vertical);
}

// The angle alone forms the name, so two rows with the same angle would clash.
std::string near_vertical_sides_name(const ::testing::TestParamInfo<AngleCase>& info) {
    const AngleCase& c = info.param;
    return case_names::join("Angle", c.angle);
}

// The rows place the limit between 0.39 and 0.4 degrees from 90, on both sides of it. 89.6f is
// stored slightly below 89.6, so its distance is just over 0.4 and it counts as slanted.
INSTANTIATE_TEST_SUITE_P(Table, NearVerticalSides,
                         ::testing::Values(AngleCase{90.0f, true}, AngleCase{89.61f, true}, AngleCase{90.39f, true},
                                           AngleCase{89.6f, false}, AngleCase{89.0f, false}, AngleCase{90.5f, false}),
                         near_vertical_sides_name);

TEST(AnchorCorners, NearHorizontalSidesAtAnAngle) {
    Corners corners;
    const Vp vp(500, -2000);
    // 0.1 degrees is taken as horizontal, 10 degrees is not.
    ASSERT_TRUE(CornerCalculatorMixedFromAnchorPoints::identifyVeritcalInputCorners(vp, P(0, 0), P(999, 0), P(0, 100),
                                                                                    P(0, 500), corners, 0.1f));
    // With the slope of 0.1 degrees applied, the right corner near x = 1024 would come out at
    // about y = 101.8. Equal y values show that the slope was dropped.
    EXPECT_FLOAT_EQ(corners[0].y, 100.0f);
    EXPECT_FLOAT_EQ(corners[1].y, 100.0f);
    ASSERT_TRUE(CornerCalculatorMixedFromAnchorPoints::identifyVeritcalInputCorners(vp, P(0, 0), P(999, 0), P(0, 100),
                                                                                    P(0, 500), corners, 10.0f));
    // The side y = 100 + tan(10 deg) x meets the line from vp through (999, 0) right of x = 999.
    const double k = std::tan(10.0 * 3.141592653589793 / 180.0);
    // The side is given by its anchor and the point one pixel to the right, which lies k lower.
    const P expected = cross(vp, Vp(999, 0), Vp(0, 100), Vp(1, 100 + k));
    EXPECT_NEAR(corners[1].x, expected.x, 1e-3);
    EXPECT_NEAR(corners[1].y, expected.y, 1e-3);
}

TEST(AnchorCorners, SidesThatDoNotMeetRepeatThePreviousCorner) {
    Corners corners{P(9, 9)};
    // The side from vp through (0, 0) has slope 1, as have the sides at 45 degrees.
    EXPECT_FALSE(CornerCalculatorMixedFromAnchorPoints::identifyHorizontalInputCorners(Vp(-100, -100), P(0, 0),
                                                                                       P(999, 0), P(0, 0), P(0, 599),
                                                                                       corners, 45.0f));
    // Four corners are written despite the failure, replacing the stray (9, 9). The side through
    // (999, 0) is parallel to the upper line too, so corner 1 repeats corner 0. The lower line,
    // from vp through (0, 599), has slope 6.99 and does cut both sides, so corners 2 and 3 are
    // distinct.
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[0], P(0, 0));
    EXPECT_EQ(corners[1], P(0, 0));
    EXPECT_NE(corners[2], corners[1]);
    EXPECT_NE(corners[3], corners[2]);
}

TEST(AnchorCorners, DispatchOnTheFoundDirections) {
    const Vp hvp(-1000, 300), vvp(500, -2000);
    // The anchors sit near the middle of the left, right, top and bottom edges, so swapping an
    // upright anchor with a level one would change the result.
    const P p0(10, 300), p1(990, 300), p2(500, 10), p3(500, 590);
    Corners both, horizontal, vertical, two, expectedHorizontal, expectedVertical, none{P(1, 1)};
    // With both points found, the angles 3 and 87 have no influence: the two-direction call takes
    // none and must give the same corners.
    CornerCalculatorMixedFromAnchorPoints::identifyInputCorners(hvp, vvp, true, true, p0, p1, p2, p3, both, 3.0f,
                                                                87.0f);
    CornerCalculatorMixedFromAnchorPoints::identifyTwoDirectionInputCorners(hvp, vvp, p0, p1, p2, p3, two);
    EXPECT_EQ(both, two);
    // With the horizontal point alone, the upright sides take the last angle, 87; with the
    // vertical point alone, the level sides take the 3 before it. Both are floats, so a swap would
    // compile, and the direct calls with one angle are there to catch it.
    CornerCalculatorMixedFromAnchorPoints::identifyInputCorners(hvp, vvp, true, false, p0, p1, p2, p3, horizontal, 3.0f,
                                                                87.0f);
    CornerCalculatorMixedFromAnchorPoints::identifyHorizontalInputCorners(hvp, p0, p1, p2, p3, expectedHorizontal,
                                                                          87.0f);
    EXPECT_EQ(horizontal, expectedHorizontal);
    CornerCalculatorMixedFromAnchorPoints::identifyInputCorners(hvp, vvp, false, true, p0, p1, p2, p3, vertical, 3.0f,
                                                                87.0f);
    CornerCalculatorMixedFromAnchorPoints::identifyVeritcalInputCorners(vvp, p0, p1, p2, p3, expectedVertical, 3.0f);
    EXPECT_EQ(vertical, expectedVertical);
    // With nothing found the call fails and leaves the caller's corners as they were.
    EXPECT_FALSE(CornerCalculatorMixedFromAnchorPoints::identifyInputCorners(hvp, vvp, false, false, p0, p1, p2, p3,
                                                                             none, 3.0f, 87.0f));
    EXPECT_EQ(none, Corners{P(1, 1)});
}

TEST(MixedVirtualCorners, ParallelSidesThroughOppositeFrameCorners) {
    CornerCalculatorParallelMixedProjective calculator(W, H);
    Corners corners;
    // Vertical vanishing point above the image; horizontal sides at 2 degrees through
    // (999, 0) and (0, 599), at 178 degrees through (0, 0) and (999, 599).
    const Vp vp(500, -2000);
    // The anchors depend on the tilt so that the frame stays between the sides. At 2 degrees y
    // grows with x by 0.0349 per pixel: through (999, 0) the upper side is at -34.9 for x = 0, and
    // through (0, 599) the lower one is at 633.9 for x = 999. Beyond 90 degrees the slope is
    // negative and the other two corners take over.
    ASSERT_TRUE(calculator.estimate_mixed_virtual_corners(geometric::DIRECTION_VERTICAL, vp, 2.0f, corners));
    const double k2 = std::tan(2.0 * 3.141592653589793 / 180.0);
    // Each level side is passed to cross as its anchor and the point one pixel to the right, k2
    // lower.
    expect_corners(corners,
                   {cross(vp, Vp(0, 0), Vp(999, 0), Vp(1000, k2)), cross(vp, Vp(999, 0), Vp(999, 0), Vp(1000, k2)),
                    cross(vp, Vp(999, 0), Vp(0, 599), Vp(1, 599 + k2)),
                    cross(vp, Vp(0, 0), Vp(0, 599), Vp(1, 599 + k2))},
                   1e-3f);
    // Here the upper side and the left line from vp are both anchored at (0, 0), so that corner is
    // met exactly.
    ASSERT_TRUE(calculator.estimate_mixed_virtual_corners(geometric::DIRECTION_VERTICAL, vp, 178.0f, corners));
    EXPECT_EQ(corners[0], P(0, 0));
    const P bottomRight = cross(vp, Vp(999, 0), Vp(999, 599), Vp(1000, 599 - k2));
    EXPECT_NEAR(corners[2].x, bottomRight.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, bottomRight.y, 1e-3f);

    // Horizontal vanishing point right of the image; vertical sides at 88 degrees through
    // (0, 599) and (999, 0).
    const Vp hvp(3000, 300);
    // A point to the right selects the lines through (999, 0) and (999, 599). The upright sides
    // have slope 28.6: through (0, 599) the left one is at x = -20.9 for y = 0, and through (999,
    // 0) the right one is at x = 1019.9 for y = 599, so the frame is enclosed again.
    ASSERT_TRUE(calculator.estimate_mixed_virtual_corners(geometric::DIRECTION_HORIZONTAL, hvp, 88.0f, corners));
    const double k88 = std::tan(88.0 * 3.141592653589793 / 180.0);
    expect_corners(corners,
                   {cross(hvp, Vp(999, 0), Vp(0, 599), Vp(1, 599 + k88)),
                    cross(hvp, Vp(999, 0), Vp(999, 0), Vp(1000, k88)),
                    cross(hvp, Vp(999, 599), Vp(999, 0), Vp(1000, k88)),
                    cross(hvp, Vp(999, 599), Vp(0, 599), Vp(1, 599 + k88))},
                   1e-2f);
}

TEST(MixedVirtualCorners, FailsOnUnlistedPositionsAndSidesThatDoNotMeet) {
    CornerCalculatorParallelMixedProjective calculator(W, H);
    Corners corners{P(3, 3)};
    // A vertical point left of the image and a horizontal one inside it have no table entry. Both
    // calls stop before writing, so the single corner survives.
    EXPECT_FALSE(
        calculator.estimate_mixed_virtual_corners(geometric::DIRECTION_VERTICAL, Vp(-100, 300), 2.0f, corners));
    EXPECT_FALSE(
        calculator.estimate_mixed_virtual_corners(geometric::DIRECTION_HORIZONTAL, Vp(500, 300), 88.0f, corners));
    EXPECT_EQ(corners, Corners{P(3, 3)});
    // The line from (-101, -1100) through (999, 0) has slope 1, as the sides at 45 degrees.
    EXPECT_FALSE(
        calculator.estimate_mixed_virtual_corners(geometric::DIRECTION_HORIZONTAL, Vp(-101, -1100), 45.0f, corners));
    // This position is listed, so the failure comes from the parallel lines after the output was
    // filled: four entries instead of the one put in.
    EXPECT_EQ(corners.size(), 4u);
}

}  // namespace
