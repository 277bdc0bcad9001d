/*
 * Checks how a page's width and height are estimated from its four corners, and that corners
 * without a usable size are refused. Width comes from the top and bottom sides, height from the
 * left and right ones, each side measured by the corner distance that has its own test here. The
 * result is a success flag plus two output integers.
 */
#include "geometric/primitives/corrected_dimension.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Corners = std::vector<geometric::Geocoordinate<float>>;

// Each row: corners (top-left, top-right, bottom-right, bottom-left) and the page size,
// worked out as the mean of opposite sides plus one, rounded half up.
struct SizeCase {
    // Used directly as the test name, so it must be unique and hold only characters that
    // GoogleTest accepts in names.
    const char* name;
    Corners corners;
    int width, height;
};

class CorrectedDimension : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CorrectedDimension, MeanOfOppositeSidesPlusOne) {
    const SizeCase& c = GetParam();
    // Neither starting value is an expected result, so an output that is not written shows up.
    int width = -7, height = -7;
    EXPECT_TRUE(geometric::obtain_corrected_dimension(c.corners, width, height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
}

// Adding 1.5 and dropping the fraction does both the plus one and the rounding. In HalfRoundsUp
// the right side is sqrt(2501), about 50.01, so the height is 50.005 + 1.5 = 51.505, giving 51.
INSTANTIATE_TEST_SUITE_P(
    Table, CorrectedDimension,
    ::testing::Values(SizeCase{"ImageFrame", {{0, 0}, {639, 0}, {639, 479}, {0, 479}}, 640, 480},
                      SizeCase{"EqualSides", {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 101, 51},
                      // Top 100, bottom 101: 100.5 + 1.5 = 102 exactly.
                      SizeCase{"HalfRoundsUp", {{0, 0}, {100, 0}, {101, 50}, {0, 50}}, 102, 51},
                      // Top 100, bottom 99.4: 99.7 + 1.5 = 101.2.
                      SizeCase{"FractionDropped", {{0, 0}, {100, 0}, {99.4f, 50}, {0, 50}}, 101, 51},
                      // 3-4-5 sides: top and bottom 50, left and right 25.
                      SizeCase{"Slanted", {{10, 10}, {40, 50}, {55, 30}, {25, -10}}, 51, 26},
                      SizeCase{"Point", {{7, 7}, {7, 7}, {7, 7}, {7, 7}}, 1, 1},
                      SizeCase{"ExtraCornersIgnored", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {500, 500}}, 11, 11}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(CorrectedDimension, SideLengthRoundsTheDoubleRootToFloat) {
    using P = geometric::Geocoordinate<float>;
    EXPECT_EQ(geometric::corner_distance(P(0, 0), P(3, 4)), 5.0f);
    // 1 and 1: the double root of 2 rounded to float.
    EXPECT_EQ(geometric::corner_distance(P(1, 1), P(0, 0)), static_cast<float>(1.4142135623730951));
}

TEST(CorrectedDimension, UnmeasurableCornersGiveNoSize) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Too few corners, a NaN, a width beyond int and an infinity. In the 3e9 row the height alone
    // would be measurable, but both outputs must still become 0.
    const Corners cases[] = {
        {{0, 0}, {10, 0}, {10, 10}},
        {{0, 0}, {nan, 0}, {10, 10}, {0, 10}},
        {{0, 0}, {3e9f, 0}, {3e9f, 10}, {0, 10}},
        {{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {10, 10}, {0, 10}},
    };
    for (const Corners& corners : cases) {
        int width = -7, height = -7;
        EXPECT_FALSE(geometric::obtain_corrected_dimension(corners, width, height));
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
}

}  // namespace
