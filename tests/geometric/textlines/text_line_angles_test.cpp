/*
 * Pins the angle and edge arithmetic of text lines with hand-computed values. Angles are degrees
 * modulo 180, since a line has no direction, and lines are coefficients of a x + b y + c = 0.
 */
#include "geometric/textlines/text_line_angles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using geometric::GeolineBase;

struct MeanCase {
    std::string name;
    float a, b, mean;
};

class MeanLineAngle : public ::testing::TestWithParam<MeanCase> {};

TEST_P(MeanLineAngle, TakesTheShorterWayAcrossTheHorizontal) {
    const MeanCase& c = GetParam();
    // Both argument orders must give the same mean.
    EXPECT_FLOAT_EQ(geometric::mean_line_angle(c.a, c.b), c.mean);
    EXPECT_FLOAT_EQ(geometric::mean_line_angle(c.b, c.a), c.mean);
}

// A pair on either side of 90 is averaged through the horizontal: 170 and 5 give (170 + 5 + 180) /
// 2 = 177.5, and 178 and 10 give 184, wrapped to 4. So 60 and 120 give 0, not 90.
INSTANTIATE_TEST_SUITE_P(Angles, MeanLineAngle,
                         ::testing::Values(MeanCase{"AcrossToBelow180", 170.0f, 5.0f, 177.5f},
                                           MeanCase{"AcrossToAbove0", 178.0f, 10.0f, 4.0f},
                                           MeanCase{"Opposite", 60.0f, 120.0f, 0.0f},
                                           MeanCase{"BothSmall", 30.0f, 40.0f, 35.0f},
                                           MeanCase{"BothLarge", 150.0f, 160.0f, 155.0f}),
                         [](const ::testing::TestParamInfo<MeanCase>& info) { return info.param.name; });

TEST(TextLineAngles, FoldedDifference) {
    // A difference above 90 folds to its supplement: 160 becomes 20, while 70 stays.
    EXPECT_FLOAT_EQ(geometric::fold_angle_difference(10.0f, 170.0f), 20.0f);
    EXPECT_FLOAT_EQ(geometric::fold_angle_difference(100.0f, 30.0f), 70.0f);
    EXPECT_FLOAT_EQ(geometric::fold_angle_difference(0.0f, 135.0f), 45.0f);
}

TEST(TextLineAngles, EdgeCrossings) {
    EXPECT_FLOAT_EQ(geometric::height_at_left_edge(GeolineBase(0.1, -1.0, 30.0)), 30.0f);
    EXPECT_FLOAT_EQ(geometric::abscissa_at_top_edge(GeolineBase(2.0, -1.0, -40.0)), 20.0f);
    // With b = 0 the line is vertical, and x = -c / a still holds.
    EXPECT_FLOAT_EQ(geometric::abscissa_at_top_edge(GeolineBase(1.0, 0.0, -75.0)), 75.0f);
}

TEST(TextLineAngles, OuterLinesAreTheFirstOfTheirAbscissa) {
    // The lines meet y = 0 at 50, 10, 90, 10 and 90; on a tie the lower index wins.
    const std::vector<GeolineBase> lines{GeolineBase(1, 0, -50), GeolineBase(1, 0, -10), GeolineBase(-20, -1, 1800),
                                         GeolineBase(1, 0, -10), GeolineBase(1, 0, -90)};
    int left = -1, right = -1;
    geometric::find_outer_lines(lines, left, right);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 2);

    // Without lines, left keeps the 1 from the call above.
    geometric::find_outer_lines({}, left, right);
    EXPECT_EQ(left, 1);
}

}  // namespace
