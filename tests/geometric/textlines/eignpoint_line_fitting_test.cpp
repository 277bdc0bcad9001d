#include "geometric/textlines/eignpoint_line_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometric/textlines/point_list_measures.h"

namespace {

using geometric::GeolineBase;
using P = geometric::Geocoordinate<float>;
using Points = std::vector<P>;

TEST(PointListMeasures, ExtremePointsAreTheFirstOfTheirX) {
    P left, right;
    geometric::obtain_leftmost_rightmost_points({{3, 1}, {1, 5}, {1, 2}, {7, 0}, {7, 9}}, left, right);
    EXPECT_EQ(left, P(1, 5));
    EXPECT_EQ(right, P(7, 0));

    geometric::obtain_leftmost_rightmost_points({{4, 4}}, left, right);
    EXPECT_EQ(left, P(4, 4));
    EXPECT_EQ(right, P(4, 4));
}

TEST(PointListMeasures, MomentsFormTheProductsInSinglePrecision) {
    // 4097 * 4097 = 16785409 is odd, beyond float's 24-bit mantissa: the float product is
    // 16785408, which the double sum keeps.
    double mx, my, mxy, mxx, myy;
    geometric::calculate_point_moments({{4097, 4097}, {1, 3}}, mx, my, mxy, mxx, myy);
    EXPECT_EQ(mx, 2049.0);
    EXPECT_EQ(my, 2050.0);
    EXPECT_EQ(mxx, (16785408.0 + 1.0) / 2.0);
    EXPECT_EQ(mxy, (16785408.0 + 3.0) / 2.0);
    EXPECT_EQ(myy, (16785408.0 + 9.0) / 2.0);
}

TEST(EignpointLineFitting, LeastSquaresLineAndItsVerticalForm) {
    GeolineBase line;
    EXPECT_FALSE(geometric::fit_least_square_line(line, {{0, 1}, {1, 3}, {2, 5}, {3, 7}}));
    EXPECT_NEAR(line.a, 2.0, 1e-12);
    EXPECT_EQ(line.b, -1.0);
    EXPECT_NEAR(line.c, 1.0, 1e-12);

    EXPECT_TRUE(geometric::fit_least_square_line(line, {{5, 0}, {5, 10}, {5, 20}}));
    EXPECT_EQ(line, GeolineBase(1.0, 0.0, -5.0));
}

TEST(EignpointLineFitting, WeightedLineNormalisesTheWeightsInPlace) {
    GeolineBase line;
    std::vector<double> weights{1.0, 1.0, 2.0, 0.0};
    EXPECT_TRUE(geometric::fit_weighted_line(line, {{0, 0}, {2, 2}, {1, 0}, {50, -70}}, weights));
    EXPECT_EQ(weights, (std::vector<double>{0.25, 0.25, 0.5, 0.0}));
    // The weighted means: x 1, y 0.5, x^2 1.5, x y 1: slope (1 - 0.5) / (1.5 - 1) = 1.
    EXPECT_NEAR(line.a, 1.0, 1e-12);
    EXPECT_NEAR(line.c, -0.5, 1e-12);

    std::vector<double> equal{1.0, 1.0};
    EXPECT_FALSE(geometric::fit_weighted_line(line, {{3, 0}, {3, 8}}, equal));
    EXPECT_EQ(line, GeolineBase(1.0, 0.0, -3.0));
}

// A row of points on y = 0.1 x + 40 with one far outlier: the plain fit is pulled towards
// it, the adaptive fit returns to the row.
Points row_with_outlier() {
    Points points;
    for (int i = 0; i < 20; ++i) points.emplace_back(10.0f * i, 0.1f * 10.0f * i + 40.0f);
    points.emplace_back(95.0f, 80.0f);
    return points;
}

TEST(EignpointLineFitting, AdaptiveFitLetsTheOutlierGo) {
    const Points points = row_with_outlier();
    GeolineBase plain, adaptive;
    geometric::fit_least_square_line(plain, points);
    geometric::fit_adaptive_line(adaptive, points, false, 0.01);
    const double truth = std::atan(0.1) * 180.0 / M_PI;
    EXPECT_GT(std::fabs(plain.c - 40.0), 1.0);
    EXPECT_NEAR(adaptive.angle(), truth, 0.05);
    EXPECT_NEAR(-adaptive.c / adaptive.b, 40.0, 0.2);
}

TEST(EignpointLineFitting, TransposedFitOfNearVerticalPoints) {
    // x = 0.05 y + 300, the line y = 20 x - 6000 (87.14 degrees). The single-precision sums
    // keep the fits to a few millionths of the slope.
    Points points;
    for (int i = 0; i < 15; ++i) points.emplace_back(0.05f * 20.0f * i + 300.0f, 20.0f * i);
    GeolineBase direct, exchanged;
    geometric::fit_adaptive_line_with_transpose(direct, points, false, 0.01, false);
    geometric::fit_adaptive_line_with_transpose(exchanged, points, true, 0.01, false);
    const double truth = std::atan(20.0) * 180.0 / M_PI;
    EXPECT_EQ(exchanged.b, -1.0);
    EXPECT_NEAR(exchanged.angle(), truth, 0.002);
    EXPECT_NEAR(direct.angle(), truth, 0.002);
    EXPECT_NEAR(exchanged.distance_to_point(300.0, 0.0), 0.0, 0.01);
    EXPECT_NEAR(exchanged.distance_to_point(314.0, 280.0), 0.0, 0.01);

    geometric::EignpointLine line;
    line.fit_adaptive_line(points, true, 0.01, false);
    EXPECT_EQ(static_cast<const GeolineBase&>(line), exchanged);
}

TEST(EignpointLineFitting, TransposedFitOfOneColumnIsTheVerticalLine) {
    // The exchanged fit is exactly the horizontal y' = 120 here: turning it back would
    // divide by its slope 0.
    GeolineBase line;
    geometric::fit_adaptive_line_with_transpose(line, {{120, 0}, {120, 40}, {120, 80}, {120, 120}}, true, 0.01, false);
    EXPECT_EQ(line, GeolineBase(1.0, 0.0, -120.0));

    // One row: the exchanged fit is vertical, which turns back into the horizontal y = 7.
    geometric::fit_adaptive_line_with_transpose(line, {{0, 7}, {40, 7}, {80, 7}, {120, 7}}, true, 0.01, false);
    EXPECT_EQ(line, GeolineBase(0.0, -1.0, 7.0));
}

}  // namespace
