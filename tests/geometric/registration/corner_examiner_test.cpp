/*
 * Checks which corner lists the corner examiner accepts. Each table row gives corners and a
 * minimum angle, and a single test body runs both the convexity check and the full check on it.
 * The kite helpers move one 30-degree corner through the four positions, which shows at which of
 * them the angle counts. Two further tests call the angle check and the corner cosine directly.
 */
#include "geometric/registration/corner_examiner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using geometric::CornerExaminer;
using Quad = std::vector<geometric::Geocoordinate<float>>;

// A kite with interior angles 30 (apex), 105, 120, 105 degrees, listed from the apex. Its
// apex at (0, 0), its axis along x: the side corners at 100 units along rays of +-15
// degrees, the far corner where the two sides meet at 120 degrees.
Quad kite_from_apex() {
    const double a = 100.0, half = 15.0 * M_PI / 180.0;
    const double sx = a * std::cos(half), sy = a * std::sin(half);
    // Half of the far angle is 60 degrees, so the axis runs on by sy / tan(60) past the side
    // corners: 96.59 + 25.88 / 1.732 gives about 111.53.
    const double far = sx + sy / std::tan(60.0 * M_PI / 180.0);
    return {{0.0f, 0.0f}, {float(sx), float(-sy)}, {float(far), 0.0f}, {float(sx), float(sy)}};
}

Quad rotated(const Quad& q, int by) {
    Quad r;
    // Corner 0 of q lands at index (4 - by) % 4, so shifts of 1, 2 and 3 put the apex at corners
    // 3, 2 and 1.
    for (int i = 0; i < 4; ++i) r.push_back(q[(i + by) % 4]);
    return r;
}

// Each row: the corners, the minimum angle, then is_convex and check_constrains.
struct QuadCase {
    const char* name;
    Quad corners;
    // Angles from this value up to 180 minus it are allowed, so 45 means 45 to 135 degrees.
    double min_angle;
    bool convex, accepted;
};

class CornerExaminerCases : public ::testing::TestWithParam<QuadCase> {};

TEST_P(CornerExaminerCases, JudgesTheQuadrilateral) {
    const QuadCase& c = GetParam();
    EXPECT_EQ(CornerExaminer::is_convex(c.corners), c.convex);
    EXPECT_EQ(CornerExaminer::check_constrains(c.corners, c.min_angle), c.accepted);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A repeated corner has a zero-length side, whose cosine of 0 counts as 90 degrees. That leaves
// the 45 degrees at corner 3 to decide, which pass a minimum of 40 and fail one of 50.
INSTANTIATE_TEST_SUITE_P(
    Table, CornerExaminerCases,
    ::testing::Values(
        QuadCase{"Clockwise", {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 45.0, true, true},
        QuadCase{"CounterClockwise", {{0, 0}, {0, 50}, {100, 50}, {100, 0}}, 45.0, true, true},
        QuadCase{"Dart", {{0, 0}, {100, 0}, {30, 30}, {0, 100}}, 45.0, false, false},
        QuadCase{"Bowtie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, 10.0, false, false},
        QuadCase{"ThirtyDegreesAtCornerZeroIsNotExamined", kite_from_apex(), 45.0, true, true},
        QuadCase{"ThirtyDegreesAtCornerTwo", rotated(kite_from_apex(), 2), 45.0, true, false},
        QuadCase{"ThirtyDegreesAtCornerOne", rotated(kite_from_apex(), 3), 45.0, true, false},
        QuadCase{"ThirtyDegreesAtCornerThree", rotated(kite_from_apex(), 1), 45.0, true, false},
        QuadCase{"ThirtyDegreesAllowedAt25", rotated(kite_from_apex(), 2), 25.0, true, true},
        // 105 and 120 degrees lie outside [65, 115] at corners 1 and 2.
        QuadCase{"WideAnglesFailANarrowRange", kite_from_apex(), 65.0, true, false},
        // A triangle in effect: the cosine at the doubled corner is 0, the third angle 45.
        QuadCase{
            "CoincidentCornersPassWhenTheTriangleAllows", {{0, 0}, {100, 0}, {100, 0}, {0, 100}}, 40.0, true, true},
        QuadCase{"CoincidentCornersFailANarrowRange", {{0, 0}, {100, 0}, {100, 0}, {0, 100}}, 50.0, true, false},
        QuadCase{"ThreeCollinearAreConvexButStraight", {{0, 0}, {50, 0}, {100, 0}, {50, 80}}, 45.0, true, false},
        QuadCase{"FourCollinear", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 0.0, false, false},
        QuadCase{"AllCoincident", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 0.0, false, false},
        QuadCase{"ThreeCorners", {{0, 0}, {100, 0}, {100, 50}}, 10.0, false, false},
        QuadCase{"FiveCorners", {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 25}}, 10.0, false, false},
        QuadCase{"NotFiniteCorner", {{kNaN, 0}, {100, 0}, {100, 50}, {0, 50}}, 10.0, false, false}),
    [](const ::testing::TestParamInfo<QuadCase>& info) { return std::string(info.param.name); });

TEST(CornerExaminer, CheckAnglesReadsOnlyTheFirstFourCorners) {
    // Were the neighbours taken around the whole list, corner 3 would lie between (10, 10) and
    // (-500, 3), an angle of about 179 degrees, far outside the 89 to 91 allowed here.
    const Quad square_and_more = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-500, 3}};
    EXPECT_TRUE(CornerExaminer::check_angles(square_and_more, 89.0));
    EXPECT_FALSE(CornerExaminer::check_angles({{0, 0}, {10, 0}, {10, 10}}, 10.0));
    // A parallelogram with 80 and 100 degree corners.
    const float dx = static_cast<float>(10.0 * std::cos(80.0 * M_PI / 180.0));
    const float dy = static_cast<float>(10.0 * std::sin(80.0 * M_PI / 180.0));
    const Quad slanted = {{0, 0}, {10, 0}, {10 + dx, dy}, {dx, dy}};
    // A minimum of 79 allows 79 to 101, which holds both 80 and 100; 81 allows 81 to 99 and holds
    // neither.
    EXPECT_TRUE(CornerExaminer::check_angles(slanted, 79.0));
    EXPECT_FALSE(CornerExaminer::check_angles(slanted, 81.0));
}

TEST(CornerExaminer, CornerCosine) {
    using P = geometric::Geocoordinate<float>;
    EXPECT_DOUBLE_EQ(geometric::calculate_corner_cosine(P(10, 0), P(0, 10), P(0, 0)), 0.0);
    EXPECT_NEAR(geometric::calculate_corner_cosine(P(10, 0), P(-10, 0), P(0, 0)), -1.0, 1e-12);
    // The third argument is the vertex: (3, 4) and (6, 0) give 18 / (5 * 6) = 0.6.
    EXPECT_NEAR(geometric::calculate_corner_cosine(P(3, 4), P(6, 0), P(0, 0)), 0.6, 1e-12);
    // The first point equals the vertex, so one side has no length; the result is 0 where the
    // plain quotient would be 0 / 0.
    EXPECT_EQ(geometric::calculate_corner_cosine(P(7, 7), P(1, 2), P(7, 7)), 0.0);
}

}  // namespace
