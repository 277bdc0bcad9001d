// The arithmetic of margin lines: the direct or exchanged fit, whichever lies closer, the
// truncated distance sum that decides between them, and group heights.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometric/textlines/margin_line_fitting.h"

namespace {

using geometric::GeolineBase;
using P = geometric::Geocoordinate<float>;
using Points = std::vector<P>;

TEST(MarginLineFit, PointsOnOneColumnGiveThatVerticalLine) {
    Points points;
    for (int i = 0; i < 8; ++i) points.emplace_back(120.0f, 40.0f * i);
    const GeolineBase line = geometric::fit_margin_line(points);
    EXPECT_EQ(line.b, 0.0);
    EXPECT_DOUBLE_EQ(-line.c / line.a, 120.0);
    EXPECT_EQ(line.angle(), 90.0);
    EXPECT_EQ(geometric::sum_truncated_point_line_distances(line, points), 0.0f);
}

// A steep margin x = 200 + 0.1 y with points off it by whole pixels: the exchanged fit
// follows it where the direct fit y over x cannot.
TEST(MarginLineFit, SteepMarginTakesTheExchangedFit) {
    Points points;
    for (int i = 0; i < 12; ++i) {
        const float y = 30.0f * i;
        points.emplace_back(200.0f + 0.1f * y + ((i % 3) - 1) * 0.5f, y);
    }
    const GeolineBase line = geometric::fit_margin_line(points);
    EXPECT_EQ(line.b, -1.0);
    EXPECT_NEAR(std::atan(line.a) * 180.0 / M_PI, std::atan2(1.0, 0.1) * 180.0 / M_PI, 0.5);
    for (const P& p : points) EXPECT_LT(line.distance_to_point(p.x, p.y), 1.0);
}

TEST(MarginLineFit, DistanceSumAddsIntegerParts) {
    const GeolineBase vertical(1.0, 0.0, -10.0);  // x = 10
    const Points points{P(10.9f, 0), P(8.5f, 5), P(12.7f, 9), P(10, 3)};
    EXPECT_EQ(geometric::sum_truncated_point_line_distances(vertical, points), 3.0f);  // 0 + 1 + 2 + 0
    const GeolineBase broken(std::numeric_limits<double>::quiet_NaN(), -1.0, 0.0);
    EXPECT_EQ(geometric::sum_truncated_point_line_distances(broken, points),
              static_cast<float>(std::numeric_limits<int>::max()));
}

TEST(MarginLineFit, DeviationAndHeights) {
    const GeolineBase vertical(1.0, 0.0, -10.0);
    // distances 1, 2, 3: sample deviation 1
    EXPECT_DOUBLE_EQ(geometric::calculate_point_line_distance_deviation(vertical, {P(11, 0), P(8, 4), P(13, 9)}), 1.0);
    EXPECT_EQ(geometric::calculate_point_line_distance_deviation(vertical, {P(11, 0)}), 0.0);
    EXPECT_EQ(geometric::calculate_group_heights({{P(0, 5), P(1, 45.5f), P(2, 20)}, {}}),
              (std::vector<double>{40.5, 0.0}));
}

}  // namespace
