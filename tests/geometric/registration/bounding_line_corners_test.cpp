/*
 * Checks how the four corners of a page are built from its sides, one anchor point per side and
 * the vanishing point records. The first tests cover the parts: the frame of parallel sides around
 * the image, sides drawn through anchors, the outward shift of an anchor and the test for an
 * anchor outside its side. The later ones run the projective, mixed and parallel estimates, which
 * combine these parts and may change the caller's anchors and lines. Expected corners come from
 * cross() and cross_at() and run top left, top right, bottom right, bottom left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometric/registration/corner_calculator_parallel.h"
#include "geometric/registration/corner_calculator_parallel_from_anchor_points.h"
#include "geometric/registration/corner_references.h"
#include "geometric/registration/edge_corner_calculator.h"
#include "support/case_names.h"

namespace {

using corner_references::cross;
using corner_references::expect_corners;
using geometric::BoundingLine;
using geometric::BoundingLineProperty;
using geometric::CornerCalculatorParallel;
using geometric::CornerCalculatorParallelFromAnchorPoints;
using geometric::EdgeCornerCalculator;
using geometric::GeolineBase;
using geometric::VanishingPointHorVerInfo;
using P = geometric::Geocoordinate<float>;
using Corners = std::vector<P>;

constexpr int W = 1000, H = 600;
constexpr double kPi = 3.141592653589793;

// Image rows grow downwards, so at 80 degrees a line moves right as it goes down. Not for 90
// degrees, where a line needs the form (1, 0, -x).
double slope(double degrees) { return std::tan(degrees * kPi / 180.0); }

// The crossing of the line through p at angle a (degrees; 90 is vertical) with the line
// through q at angle b, computed from their directions.
P cross_at(P p, double a, P q, double b) {
    const double ux = std::cos(a * kPi / 180.0), uy = std::sin(a * kPi / 180.0);
    const double vx = std::cos(b * kPi / 180.0), vy = std::sin(b * kPi / 180.0);
    const double t = ((q.x - p.x) * vy - (q.y - p.y) * vx) / (ux * vy - uy * vx);
    return P(static_cast<float>(p.x + t * ux), static_cast<float>(p.y + t * uy));
}

// The last pixel is at 999 and 599, one less than the image size.
const P TL(0, 0), TR(999, 0), BR(999, 599), BL(0, 599);

// Each row: both parallel flags and angles, and the corners of the parallel frame.
struct FrameCase {
    bool horizontalParallel, verticalParallel;
    float horizontalAngle, verticalAngle;
    Corners corners;
};

class ParallelVirtualCorners : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ParallelVirtualCorners, SpanTheImage) {
    const FrameCase c = GetParam();
    // Starts with one stale point, which must not survive in the result.
    Corners corners{P(5, 5)};
    EXPECT_TRUE(CornerCalculatorParallel(W, H).estimate_parallel_virtual_corners(c.horizontalParallel,
                                                                                 c.verticalParallel, c.horizontalAngle,
                                                                                 c.verticalAngle, corners));
    expect_corners(corners, c.corners);
}

std::string parallel_virtual_corners_name(const ::testing::TestParamInfo<FrameCase>& info) {
    const FrameCase& c = info.param;
    return case_names::join(c.horizontalParallel ? "HorizontalParallel" : "HorizontalMeeting",
                            c.verticalParallel ? "VerticalParallel" : "VerticalMeeting", "Angles", c.horizontalAngle,
                            "_", c.verticalAngle);
}

// Each slanted side goes through the image corner that keeps the whole image inside. At 88 degrees
// a left side through (0, 0) would reach x = 20.9 in the bottom row and cut off a strip, so it
// goes through (0, 599) instead. A direction that is not parallel ignores its angle: 3 and 80
// degrees with both flags off give the plain image corners.
INSTANTIATE_TEST_SUITE_P(
    Table, ParallelVirtualCorners,
    ::testing::Values(
        // At 88 degrees the left side passes through (0, 599) and the right one through (999, 0).
        FrameCase{false, true, 0.0f, 88.0f, {cross_at(BL, 88, TL, 0), TR, cross_at(TR, 88, BL, 0), BL}},
        FrameCase{false, true, 0.0f, 92.0f, {TL, cross_at(BR, 92, TL, 0), BR, cross_at(TL, 92, BL, 0)}},
        // At 2 degrees the top passes through (999, 0) and the bottom through (0, 599).
        FrameCase{true, false, 2.0f, 90.0f, {cross_at(TR, 2, TL, 90), TR, cross_at(BL, 2, TR, 90), BL}},
        FrameCase{true, false, 178.0f, 90.0f, {TL, cross_at(TL, 178, TR, 90), BR, cross_at(BR, 178, TL, 90)}},
        FrameCase{true, true, 0.0f, 90.0f, {TL, TR, BR, BL}}, FrameCase{false, false, 3.0f, 80.0f, {TL, TR, BR, BL}},
        FrameCase{true,
                  true,
                  2.0f,
                  88.0f,
                  {cross_at(BL, 88, TR, 2), cross_at(TR, 2, TR, 88), cross_at(TR, 88, BL, 2),
                   cross_at(BL, 2, BL, 88)}}),
    parallel_virtual_corners_name);

// With 45 degrees for both directions the sides coincide in direction and never cross. The vector
// has four entries even so, and its size is no sign of success.
TEST(ParallelVirtualCorners, SidesThatDoNotMeetFail) {
    Corners corners;
    EXPECT_FALSE(CornerCalculatorParallel(W, H).estimate_parallel_virtual_corners(true, true, 45.0f, 45.0f, corners));
    EXPECT_EQ(corners.size(), 4u);
}

TEST(ParallelVirtualCorners, DefaultAnchors) {
    P top, bottom, left, right;
    // The anchors are the outermost corners of the frame. Left and right have no ties, since the
    // slant puts them at x = -20.9 and 1019.9, that is 599 / tan 88 = 20.9 outside the image.
    ASSERT_TRUE(
        CornerCalculatorParallel(W, H).estimate_anchor_corners(false, true, 0.0f, 88.0f, top, bottom, left, right));
    // Corners (-20.9, 0), (999, 0), (1019.9, 599), (0, 599): the ties of y take the
    // second corner of each pair.
    EXPECT_EQ(top, TR);
    EXPECT_EQ(bottom, BL);
    EXPECT_NEAR(left.x, cross_at(BL, 88, TL, 0).x, 2e-3f);
    EXPECT_EQ(left.y, 0.0f);
    EXPECT_NEAR(right.x, cross_at(TR, 88, BL, 0).x, 2e-3f);
    EXPECT_EQ(right.y, 599.0f);
}

TEST(AnchorSides, FollowTheParallelDirections) {
    const P left(50, 300), right(950, 280), top(400, 30), bottom(600, 570);
    Corners horizontal, vertical, both, none{P(1, 1)};
    // The direction that is not parallel is drawn upright or level, whatever angle is passed: here
    // the vertical sides stand at 90 degrees although 88 is given, and in the next call the
    // horizontal ones lie at 0 instead of 2.
    ASSERT_TRUE(CornerCalculatorParallelFromAnchorPoints::identifyInputCorners(2.0f, 88.0f, true, false, left, right,
                                                                               top, bottom, horizontal));
    expect_corners(horizontal, {cross_at(left, 90, top, 2), cross_at(top, 2, right, 90), cross_at(right, 90, bottom, 2),
                                cross_at(bottom, 2, left, 90)});
    ASSERT_TRUE(CornerCalculatorParallelFromAnchorPoints::identifyInputCorners(2.0f, 88.0f, false, true, left, right,
                                                                               top, bottom, vertical));
    expect_corners(vertical, {cross_at(left, 88, top, 0), cross_at(top, 0, right, 88), cross_at(right, 88, bottom, 0),
                              cross_at(bottom, 0, left, 88)});
    ASSERT_TRUE(CornerCalculatorParallelFromAnchorPoints::identifyInputCorners(2.0f, 88.0f, true, true, left, right,
                                                                               top, bottom, both));
    expect_corners(both, {cross_at(left, 88, top, 2), cross_at(top, 2, right, 88), cross_at(right, 88, bottom, 2),
                          cross_at(bottom, 2, left, 88)});
    // With neither direction parallel there is nothing to draw, and the vector keeps its old
    // content.
    EXPECT_FALSE(CornerCalculatorParallelFromAnchorPoints::identifyInputCorners(2.0f, 88.0f, false, false, left, right,
                                                                                top, bottom, none));
    EXPECT_EQ(none, Corners{P(1, 1)});
    // Within 0.4 degrees of 90 the sides are exactly vertical.
    ASSERT_TRUE(CornerCalculatorParallelFromAnchorPoints::identifyVerticalInputCorners(89.8f, left, right, top, bottom,
                                                                                       vertical));
    // At a true 89.8 degrees the left side would have drifted by 270 / tan 89.8 = 0.94 pixels on
    // its way from y = 300 to y = 30. The exact 50 shows that the angle was taken as 90.
    EXPECT_EQ(vertical[0], P(50, 30));
    EXPECT_EQ(vertical[2], P(950, 570));
}

// Each row: side, anchor coordinate, allow-outside flag and the shifted coordinate, with
// character width 10 and height 8 on a 1000 x 600 image.
struct ShiftCase {
    // 0 is left, 1 top, 2 right and 3 bottom, the numbering of the bounding line positions.
    int side;
    float before;
    bool allowOutside;
    float after;
};

class ShiftAnchor : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftAnchor, PushesOutwardsWithinTheAllowance) {
    const ShiftCase c = GetParam();
    EdgeCornerCalculator calculator;
    calculator.width_ = W;
    calculator.height_ = H;
    calculator.allowOutside_ = c.allowOutside;
    calculator.averageCharWidth_ = 10;
    calculator.averageCharHeight_ = 8;
    const bool horizontalSide = c.side == geometric::BOUNDING_LINE_LEFT || c.side == geometric::BOUNDING_LINE_RIGHT;
    P anchor = horizontalSide ? P(c.before, 300) : P(500, c.before);
    calculator.shift_anchor_point(anchor, c.side);
    EXPECT_EQ(horizontalSide ? anchor.x : anchor.y, c.after);
    // The shift goes across the side; the coordinate along it must not move.
    EXPECT_EQ(horizontalSide ? anchor.y : anchor.x, horizontalSide ? 300.0f : 500.0f);
}

std::string shift_anchor_name(const ::testing::TestParamInfo<ShiftCase>& info) {
    const ShiftCase& c = info.param;
    return case_names::join("Side", c.side, "Before", c.before, c.allowOutside ? "OutsideAllowed" : "Inside");
}

// The shift is two characters, 20 across for left and right and 16 for top and bottom: 500 - 20 =
// 480 and 100 - 16 = 84. Then it is limited to the image, or to one character width beyond it when
// outside is allowed: 5 - 20 = -15 becomes 0 or -10, and 995 + 20 = 1015 becomes 999 or 1009. Top
// and bottom stop at the image edge even with the flag set: 10 - 16 = -6 gives 0 and 595 + 16 =
// 611 gives 599.
INSTANTIATE_TEST_SUITE_P(Table, ShiftAnchor,
                         ::testing::Values(ShiftCase{0, 5, false, 0}, ShiftCase{0, 5, true, -10},
                                           ShiftCase{0, 15, true, -5}, ShiftCase{0, 500, false, 480},
                                           ShiftCase{2, 995, false, 999}, ShiftCase{2, 995, true, 1009},
                                           ShiftCase{2, 985, true, 1005}, ShiftCase{2, 979, false, 999},
                                           ShiftCase{2, 500, true, 520}, ShiftCase{1, 10, true, 0},
                                           ShiftCase{1, 100, false, 84}, ShiftCase{3, 595, true, 599},
                                           ShiftCase{3, 300, false, 316}),
                         shift_anchor_name);

// Each row: side, line, anchor and whether the anchor lies outside the side.
struct OutsideCase {
    int side;
    GeolineBase line;
    P anchor;
    bool outside;
};

class AnchorOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(AnchorOutside, OfItsSide) {
    const OutsideCase c = GetParam();
    EXPECT_EQ(EdgeCornerCalculator::is_anchor_outside(c.anchor, c.line, c.side), c.outside);
}

// The slope changes sign between 80 and 100 degrees, and the sign of ax + by + c with it: at (90,
// 300) the first line gives about -57 and the second +57. Both must report that point as left of
// the line, so the raw sign does not decide it.
const GeolineBase kLeft80(slope(80), -1, 300 - slope(80) * 100);     // through (100, 300) at 80 degrees
const GeolineBase kLeft100(slope(100), -1, 300 - slope(100) * 100);  // through (100, 300) at 100 degrees

std::string anchor_outside_name(const ::testing::TestParamInfo<OutsideCase>& info) {
    const OutsideCase& c = info.param;
    return case_names::join("Side", c.side, "Anchor", c.anchor, "Case", info.index);
}

// A point exactly on the line is not outside, neither on the upright left side nor on the level
// bottom one.
INSTANTIATE_TEST_SUITE_P(
    Table, AnchorOutside,
    ::testing::Values(OutsideCase{0, GeolineBase(1, 0, -100), P(50, 300), true},
                      OutsideCase{0, GeolineBase(1, 0, -100), P(100, 300), false},  // on the line
                      OutsideCase{0, GeolineBase(1, 0, -100), P(150, 300), false},
                      OutsideCase{0, kLeft80, P(90, 300), true}, OutsideCase{0, kLeft80, P(110, 300), false},
                      OutsideCase{0, kLeft100, P(90, 300), true}, OutsideCase{0, kLeft100, P(110, 300), false},
                      OutsideCase{2, GeolineBase(1, 0, -900), P(950, 300), true},
                      OutsideCase{2, GeolineBase(1, 0, -900), P(850, 300), false},
                      OutsideCase{2, kLeft80, P(110, 300), true}, OutsideCase{2, kLeft100, P(110, 300), true},
                      OutsideCase{2, kLeft100, P(90, 300), false},
                      OutsideCase{1, GeolineBase(0, -1, 100), P(500, 50), true},
                      OutsideCase{1, GeolineBase(0, -1, 100), P(500, 150), false},
                      OutsideCase{3, GeolineBase(0, -1, 500), P(500, 550), true},
                      OutsideCase{3, GeolineBase(0, -1, 500), P(500, 500), false}),
    anchor_outside_name);

// Four sides (left, right, top, bottom) and the property naming them.
struct Page {
    std::vector<BoundingLine> lines;
    BoundingLineProperty property;
};

Page page(const GeolineBase& left, const GeolineBase& right, const GeolineBase& top, const GeolineBase& bottom) {
    Page p;
    p.lines = {BoundingLine(geometric::BOUNDING_LINE_LEFT, left), BoundingLine(geometric::BOUNDING_LINE_RIGHT, right),
               BoundingLine(geometric::BOUNDING_LINE_TOP, top), BoundingLine(geometric::BOUNDING_LINE_BOTTOM, bottom)};
    // Side indices run left, right, top, bottom, unlike the position numbers, which run left, top,
    // right, bottom. Mixing the two up would swap the right and top sides. Tests mark a side as
    // missing by setting its entry to -1.
    for (int i = 0; i < 4; ++i) p.property.sideIndices_[i] = i;
    return p;
}

// The same character size as in the shift tests, so a shift is 20 across and 16 down here too.
EdgeCornerCalculator calculator(bool allowOutside) {
    EdgeCornerCalculator c;
    c.width_ = W;
    c.height_ = H;
    c.allowOutside_ = allowOutside;
    c.averageCharWidth_ = 10;
    c.averageCharHeight_ = 8;
    return c;
}

TEST(ProjectiveCorners, SidesOutsideTheTextStay) {
    // Each side lies beyond its anchor, for example x = 50 against the anchor at 100, so the
    // corners are the plain crossings of the given lines.
    Page p = page(GeolineBase(1, 0, -50), GeolineBase(1, 0, -950), GeolineBase(0, -1, 40), GeolineBase(0, -1, 560));
    VanishingPointHorVerInfo records;
    P top(500, 100), bottom(500, 500), left(100, 300), right(900, 300);
    Corners corners;
    calculator(false).estimate_projective_corners_from_bounding_lines(p.lines, p.property, records, top, bottom, left,
                                                                      right, corners);
    EXPECT_EQ(corners, (Corners{P(50, 40), P(950, 40), P(950, 560), P(50, 560)}));
    EXPECT_EQ(left, P(100, 300));
    EXPECT_EQ(top, P(500, 100));
}

TEST(ProjectiveCorners, SidesThroughTheTextAreRedrawn) {
    // The left line lies right of its anchor, the top one below its anchor, the right one
    // (at 92 degrees) left of its anchor; the bottom one is fine.
    const GeolineBase right92(slope(92), -1, 300 - slope(92) * 900);
    Page p = page(GeolineBase(1, 0, -50), right92, GeolineBase(0, -1, 40), GeolineBase(0, -1, 560));
    VanishingPointHorVerInfo records;
    // The found horizontal vanishing point sets the direction of a redrawn top side: it runs from
    // (-5000, 300) through the shifted anchor. No vertical one is found, so the slanted right side
    // is redrawn at the recorded 91 degrees instead of its own 92.
    records.horizontal_.found_ = true;
    records.horizontal_.x_ = -5000;
    records.horizontal_.y_ = 300;
    records.vertical_.boundaryAngle_ = 91.0f;
    P top(500, 20), bottom(500, 500), left(30, 300), right(920, 300);
    Corners corners;
    calculator(false).estimate_projective_corners_from_bounding_lines(p.lines, p.property, records, top, bottom, left,
                                                                      right, corners);
    // The anchor at 30 lies left of the side at x = 50, so it is shifted by 20 and the side is
    // drawn again through it. The new line replaces the one in the caller's page.
    EXPECT_EQ(left, P(10, 300));
    EXPECT_EQ(p.lines[0].line_, GeolineBase(1, 0, -10));
    EXPECT_EQ(top, P(500, 4));
    EXPECT_EQ(right, P(940, 300));
    const P vp(-5000, 300);
    const P topLeft = cross(P(10, 0), P(10, 1), vp, top);
    // The angle of the redrawn top side: from (-5000, 300) to (500, 4) it climbs 296 over 5500
    // columns, about -3.1 degrees.
    const P topRight = cross_at(right, 91, vp, std::atan2(4.0 - 300.0, 5500.0) * 180.0 / kPi);
    expect_corners(corners, {topLeft, topRight, cross_at(right, 91, P(0, 560), 0), P(10, 560)}, 5e-3f);
}

TEST(MixedCorners, AnchorsMoveToTheSidesAndMarginsPushThemOut) {
    const P vvp(500, -5000);
    VanishingPointHorVerInfo records;
    records.vertical_.found_ = true;
    records.vertical_.x_ = vvp.x;
    records.vertical_.y_ = vvp.y;
    for (bool margin : {false, true}) {
        Page p = page(GeolineBase(1, 0, -50), GeolineBase(1, 0, -950), GeolineBase(0, -1, 40), GeolineBase(0, -1, 560));
        // A margin line gets 20 more of outward room, which moves the left anchor from 50 to 30.
        if (margin) p.lines[0].type_ = geometric::BOUNDING_LINE_TYPE_MARGIN;
        // Without a line to move to, the right and bottom anchors stay where the first shift put
        // them.
        p.property.sideIndices_[BoundingLineProperty::RIGHT_SIDE] = -1;
        p.property.sideIndices_[BoundingLineProperty::BOTTOM_SIDE] = -1;
        P top(500, 100), bottom(500, 500), left(100, 300), right(900, 300);
        Corners corners;
        ASSERT_TRUE(calculator(true).estimate_mixed_corners_from_bounding_lines(p.lines, p.property, records, top,
                                                                                bottom, left, right, corners));
        // Shifted once: (80, 300), (920, 300), (500, 84), (500, 516). The left and top
        // anchors lie inside their sides and move to the sides' middle points; a margin
        // line pushes its anchor out by two character widths more.
        EXPECT_EQ(left, margin ? P(30, 300) : P(50, 300));
        EXPECT_EQ(top, P(500, 40));
        EXPECT_EQ(right, P(920, 300));
        EXPECT_EQ(bottom, P(500, 516));
        // Left and right sides run from the vanishing point through their anchors, and the top and
        // bottom ones are level through theirs. The lines of the page count through the anchors
        // alone.
        expect_corners(corners, {cross(vvp, left, P(0, 40), P(1, 40)), cross(vvp, right, P(0, 40), P(1, 40)),
                                 cross(vvp, right, P(0, 516), P(1, 516)), cross(vvp, left, P(0, 516), P(1, 516))});
    }
}

TEST(MixedCorners, WithoutAVanishingPointNothingIsDrawn) {
    Page p = page(GeolineBase(1, 0, -50), GeolineBase(1, 0, -950), GeolineBase(0, -1, 40), GeolineBase(0, -1, 560));
    VanishingPointHorVerInfo records;
    P top(500, 100), bottom(500, 500), left(100, 300), right(900, 300);
    // One stale point, which must still be there afterwards: a missing vanishing point is found
    // out before any corner is written.
    Corners corners{P(2, 2)};
    EXPECT_FALSE(calculator(true).estimate_mixed_corners_from_bounding_lines(p.lines, p.property, records, top, bottom,
                                                                             left, right, corners));
    EXPECT_EQ(corners, Corners{P(2, 2)});
}

// When two of the drawn sides do not meet, the answer says that the page was not drawn; the
// mixed form's corner then repeats the one before it ((0, 0) for the first), the parallel
// form's keeps what the vector held there.
TEST(BoundingLineCorners, SidesThatDoNotMeetAreReported) {
    Page p = page(GeolineBase(), GeolineBase(), GeolineBase(), GeolineBase());
    for (int i = 0; i < 4; ++i) p.property.sideIndices_[i] = -1;
    VanishingPointHorVerInfo records;
    // Seen from (-5000, 300), the shifted left and right anchors (80, 300) and (920, 300) lie
    // on the row y = 300, parallel to the horizontal sides at 0 degrees.
    records.vertical_.found_ = true;
    records.vertical_.x_ = -5000;
    records.vertical_.y_ = 300;
    records.horizontal_.boundaryAngle_ = 0.0f;
    P top(500, 100), bottom(500, 500), left(100, 300), right(900, 300);
    Corners corners{P(2, 2)};
    EXPECT_FALSE(calculator(true).estimate_mixed_corners_from_bounding_lines(p.lines, p.property, records, top, bottom,
                                                                             left, right, corners));
    // The first corner has none before it and becomes (0, 0), and the others repeat it in turn.
    // The (2, 2) from before the call is gone.
    EXPECT_EQ(corners, (Corners{P(0, 0), P(0, 0), P(0, 0), P(0, 0)}));

    // Parallel sides at 45 degrees in both directions never cross.
    VanishingPointHorVerInfo parallel;
    parallel.horizontal_.parallel_ = parallel.vertical_.parallel_ = true;
    parallel.horizontal_.boundaryAngle_ = parallel.vertical_.boundaryAngle_ = 45.0f;
    corners = {P(2, 2)};
    EXPECT_FALSE(calculator(true).estimate_parallel_corners_from_bounding_lines(p.lines, p.property, parallel, top,
                                                                                bottom, left, right, corners));
    // The vector grows from one entry to four, so the first keeps (2, 2) and the new ones are (0,
    // 0). A caller has to look at the answer, as the size is right either way.
    EXPECT_EQ(corners, (Corners{P(2, 2), P(0, 0), P(0, 0), P(0, 0)}));
}

TEST(ParallelCorners, MissingSidesTakeTheFrameAnchors) {
    VanishingPointHorVerInfo records;
    records.vertical_.parallel_ = true;
    records.vertical_.boundaryAngle_ = 88.0f;
    // c is chosen so that the line passes through (50, 300): a * 50 - 300 + c = 0.
    const GeolineBase left88(slope(88), -1, 300 - slope(88) * 50);  // through (50, 300)
    Page p = page(left88, GeolineBase(), GeolineBase(), GeolineBase());
    for (int i = 1; i < 4; ++i) p.property.sideIndices_[i] = -1;
    P top(500, 100), bottom(500, 500), left(100, 300), right(900, 300);
    Corners corners;
    ASSERT_TRUE(calculator(true).estimate_parallel_corners_from_bounding_lines(p.lines, p.property, records, top,
                                                                               bottom, left, right, corners));
    // The left anchor lies inside its side and moves to its middle point; the others are
    // the anchors of the 88-degree frame.
    EXPECT_NEAR(left.x, 50.0f, 1e-3f);
    EXPECT_EQ(left.y, 300.0f);
    // The passed anchors of the missing sides are replaced and not shifted: (500, 100) gives way
    // to the top right corner of the image, as in the DefaultAnchors test.
    EXPECT_EQ(top, TR);
    EXPECT_EQ(bottom, BL);
    const P frameRight = cross_at(TR, 88, BL, 0);
    EXPECT_NEAR(right.x, frameRight.x, 2e-3f);
    // TL and BL merely stand for the rows y = 0 and y = 599, since the horizontal direction is not
    // parallel and its sides are level.
    expect_corners(corners, {cross_at(left, 88, TL, 0), cross_at(TL, 0, right, 88), cross_at(right, 88, BL, 0),
                             cross_at(BL, 0, left, 88)});

    // With neither direction parallel this estimate does not apply; it answers false and leaves
    // the vector alone.
    records.vertical_.parallel_ = false;
    Corners untouched{P(2, 2)};
    EXPECT_FALSE(calculator(true).estimate_parallel_corners_from_bounding_lines(p.lines, p.property, records, top,
                                                                                bottom, left, right, untouched));
    EXPECT_EQ(untouched, Corners{P(2, 2)});
}

TEST(ParallelCorners, AnAnchorOutsideItsSideIsShifted) {
    VanishingPointHorVerInfo records;
    records.horizontal_.parallel_ = true;
    records.horizontal_.boundaryAngle_ = 0.0f;
    Page p = page(GeolineBase(), GeolineBase(), GeolineBase(0, -1, 120), GeolineBase());
    // Index 2, the top side, is the one left in place.
    for (int i : {0, 1, 3}) p.property.sideIndices_[i] = -1;
    P top(500, 100), bottom(500, 500), left(100, 300), right(900, 300);
    Corners corners;
    ASSERT_TRUE(calculator(false).estimate_parallel_corners_from_bounding_lines(p.lines, p.property, records, top,
                                                                                bottom, left, right, corners));
    // The anchor at y = 100 lies above the side at y = 120, so it moves up by 16 and the top side
    // goes through y = 84. The other sides come from the frame, which at 0 degrees is the image
    // itself, hence 0, 999 and 599.
    EXPECT_EQ(top, P(500, 84));
    EXPECT_EQ(corners, (Corners{P(0, 84), P(999, 84), P(999, 599), P(0, 599)}));
}

}  // namespace
