/*
 * Checks how four side lines become the corners of a page: initialize() maps positions to indices
 * in lines_, obtain_quadrangle_vetex() crosses neighbouring sides, and
 * is_bounding_box_corner_feasible() judges the corners against the segments' end points. The tests
 * start from one rectangle and alter one aspect of it, such as a missing line, a changed equation
 * or a moved end point. Those that ask for corners call initialize() first, so that the sides have
 * their roles. The strict estimator runs on some of the same data to show which cases it rejects.
 */
#include "geometric/pagesides/bounding_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometric/pagesides/boundingline_corners_estimators.h"
#include "support/case_names.h"

namespace {

using geometric::BoundingLine;
using geometric::Geocoordinate;
using geometric::GeolineBase;
using geometric_test::BoundingLines;

// The sides of the rectangle x in [100, 500], y in [50, 400], each segment ending exactly on
// its corners, upper end first for left and right, left end first for top and bottom.
BoundingLines rectangle() {
    BoundingLines sides;
    const auto side =
        [](geometric::BoundingLinePosition position, GeolineBase line, float x1, float y1, float x2, float y2) {
        // Equation and end points are set separately, so a test can change one and keep the other.
        BoundingLine made(position, line);
        made.firstEndPoint_ = Geocoordinate<float>(x1, y1);
        made.secondEndPoint_ = Geocoordinate<float>(x2, y2);
        return made;
    };
    // Stored in another order than the positions, so that the indices matter.
    sides.lines_ = {side(geometric::BOUNDING_LINE_BOTTOM, GeolineBase(0.0, -1.0, 400.0), 100, 400, 500, 400),
                    side(geometric::BOUNDING_LINE_LEFT, GeolineBase(1.0, 0.0, -100.0), 100, 50, 100, 400),
                    side(geometric::BOUNDING_LINE_RIGHT, GeolineBase(1.0, 0.0, -500.0), 500, 50, 500, 400),
                    side(geometric::BOUNDING_LINE_TOP, GeolineBase(0.0, -1.0, 50.0), 100, 50, 500, 50)};
    return sides;
}

TEST(BoundingLineRoles, FourLinesNameTheirSidesByPosition) {
    BoundingLines sides = rectangle();
    ASSERT_EQ(sides.initialize(), 0);
    EXPECT_EQ(sides.bottomIndex_, 0);
    EXPECT_EQ(sides.leftIndex_, 1);
    EXPECT_EQ(sides.rightIndex_, 2);
    EXPECT_EQ(sides.topIndex_, 3);
    // c tells the sides apart: -y + 50 = 0 is the top at y = 50, while the bottom has 400.
    EXPECT_EQ(sides.top_line().line_.c, 50.0);
}

TEST(BoundingLineRoles, AnyOtherCountChangesNothing) {
    BoundingLines sides = rectangle();
    sides.lines_.pop_back();
    // A marker value: if initialize() reset the indices before counting the lines, 7 would be
    // lost.
    sides.topIndex_ = 7;
    EXPECT_EQ(sides.initialize(), -1);
    EXPECT_EQ(sides.topIndex_, 7);
    EXPECT_EQ(sides.leftIndex_, -1);
    EXPECT_THROW(sides.left_line(), std::out_of_range);
}

TEST(BoundingLineRoles, TwoLinesOfOnePositionLeaveASideWithoutLineAndTheStrictEstimatorRejects) {
    BoundingLines sides = rectangle();
    sides.lines_[0].position_ = geometric::BOUNDING_LINE_RIGHT;  // positions 0, 1, 2, 2 as a set
    ASSERT_EQ(sides.initialize(), 0);
    EXPECT_EQ(sides.bottomIndex_, -1);
    EXPECT_EQ(sides.rightIndex_, 2);
    std::vector<Geocoordinate<float>> corners;
    EXPECT_EQ(geometric_test::StrictBoundinglineCornerEstimator().estimate_corners(sides, corners), -1);
    EXPECT_TRUE(corners.empty());
}

TEST(QuadrangleVertices, CrossingsOfNeighbouringSidesInCornerOrder) {
    BoundingLines sides = rectangle();
    ASSERT_EQ(sides.initialize(), 0);
    // Seven filled entries beforehand, so the result must be cut to four and each of them
    // overwritten.
    std::vector<Geocoordinate<float>> corners(7, Geocoordinate<float>(-1.0f, -1.0f));
    EXPECT_EQ(sides.obtain_quadrangle_vetex(corners), 0);
    const std::vector<Geocoordinate<float>> expected = {{100, 50}, {500, 50}, {500, 400}, {100, 400}};
    EXPECT_EQ(corners, expected);
    float area = 0.0f;
    EXPECT_EQ(sides.obtain_quadrangle_area(corners, area), 0);
    EXPECT_EQ(area, 400.0f * 350.0f);
    // Reversing the corners flips the sign of a shoelace sum, yet the area must stay 140000.
    std::vector<Geocoordinate<float>> reversed(corners.rbegin(), corners.rend());
    sides.obtain_quadrangle_area(reversed, area);
    EXPECT_EQ(area, 400.0f * 350.0f);
}

TEST(QuadrangleVertices, SlopedSidesMeetWhereTheirEquationsDo) {
    BoundingLines sides = rectangle();
    // Top y = 0.1 x + 40 and left x = 0.05 y + 90 as a x + b y + c = 0.
    sides.lines_[3].line_ = GeolineBase(0.1, -1.0, 40.0);
    sides.lines_[1].line_ = GeolineBase(1.0, -0.05, -90.0);
    ASSERT_EQ(sides.initialize(), 0);
    std::vector<Geocoordinate<float>> corners;
    sides.obtain_quadrangle_vetex(corners);
    // x = 0.05 (0.1 x + 40) + 90, so x = 92 / 0.995.
    const double x = 92.0 / 0.995;
    // Corner 0 moves from (100, 50) to about (92.46, 49.25), as both of its sides slope.
    EXPECT_FLOAT_EQ(corners[0].x, static_cast<float>(x));
    EXPECT_FLOAT_EQ(corners[0].y, static_cast<float>(0.1 * x + 40.0));
    EXPECT_FLOAT_EQ(corners[1].y, 90.0f);  // top x right at x = 500
}

TEST(QuadrangleVertices, AParallelPairLeavesItsCornerAsItWas) {
    BoundingLines sides = rectangle();
    sides.lines_[3].line_ = GeolineBase(1.0, 0.0, -300.0);  // the "top" is upright, like left and right
    ASSERT_EQ(sides.initialize(), 0);
    // Starts empty, so the two corners that the upright top cannot form show the default (0, 0).
    // Right and bottom still cross at (500, 400).
    std::vector<Geocoordinate<float>> corners;
    sides.obtain_quadrangle_vetex(corners);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[0], Geocoordinate<float>(0.0f, 0.0f));
    EXPECT_EQ(corners[1], Geocoordinate<float>(0.0f, 0.0f));
    EXPECT_EQ(corners[2], Geocoordinate<float>(500.0f, 400.0f));
}

// One end of one side moved: past its corner by `overrun` pixels (negative: stopping short).
struct OverrunCase {
    const char* end;
    int line;      // index in rectangle()
    bool first;    // which end point
    // A unit step on the screen, where y grows downwards: (0, -1) points up.
    float dx, dy;  // the direction "past the corner"
    float overrun;
    bool feasible;
};

std::string overrun_name(const ::testing::TestParamInfo<OverrunCase>& info) {
    return case_names::join(info.param.end, "By", info.param.overrun);
}

class CornerFeasibility : public ::testing::TestWithParam<OverrunCase> {};

TEST_P(CornerFeasibility, ASegmentMayRunFiftyPixelsPastItsCorner) {
    const OverrunCase& c = GetParam();
    BoundingLines sides = rectangle();
    ASSERT_EQ(sides.initialize(), 0);
    BoundingLine& line = sides.lines_[static_cast<std::size_t>(c.line)];
    Geocoordinate<float>& end = c.first ? line.firstEndPoint_ : line.secondEndPoint_;
    // The end slides along its own line, so the equation and the crossings stay and only
    // feasibility can change. LeftUpperEnd with 50.5 goes from (100, 50) to (100, -0.5).
    end.x += c.dx * c.overrun;
    end.y += c.dy * c.overrun;
    std::vector<Geocoordinate<float>> corners;
    sides.obtain_quadrangle_vetex(corners);
    EXPECT_EQ(sides.is_bounding_box_corner_feasible(corners), c.feasible);
    std::vector<Geocoordinate<float>> estimated;
    EXPECT_EQ(geometric_test::StrictBoundinglineCornerEstimator().estimate_corners(sides, estimated),
              c.feasible ? 0 : -1);
    // Holds for rejected cases too: the estimator returns -1 but still hands out the corners,
    // unlike the case of a side without a line, where the vector stays empty.
    EXPECT_EQ(estimated, corners);
}

std::vector<OverrunCase> overrun_cases() {
    // The last two fields of each row are overwritten below for each overrun.
    const OverrunCase ends[] = {
        {"LeftUpperEnd", 1, true, 0, -1, 0, true},  {"LeftLowerEnd", 1, false, 0, 1, 0, true},
        {"RightUpperEnd", 2, true, 0, -1, 0, true}, {"RightLowerEnd", 2, false, 0, 1, 0, true},
        {"TopLeftEnd", 3, true, -1, 0, 0, true},    {"TopRightEnd", 3, false, 1, 0, 0, true},
        {"BottomLeftEnd", 0, true, -1, 0, 0, true}, {"BottomRightEnd", 0, false, 1, 0, 0, true},
    };
    std::vector<OverrunCase> cases;
    for (const OverrunCase& end : ends) {
        // Exactly at the limit, just past it, and far short of the corner. With 8 ends this makes
        // 24 cases; 50 and 50.5 are exact in float, so the inclusive limit is tested without
        // rounding.
        for (const float overrun : {50.0f, 50.5f, -300.0f}) {
            OverrunCase c = end;
            c.overrun = overrun;
            c.feasible = overrun <= 50.0f;
            cases.push_back(c);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ends, CornerFeasibility, ::testing::ValuesIn(overrun_cases()), overrun_name);

}  // namespace
