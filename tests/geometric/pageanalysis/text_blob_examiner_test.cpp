/*
 * Checks how a blob's pixels become second moments, an eccentricity and, for thin near-upright
 * shapes, a line through the centroid. The first tests feed point lists straight to the moment
 * sums; the later ones draw shapes on a binary page, label it and pass the single blob found to
 * the examiner. Expected values come from closed formulas for bars, and refused blobs must leave
 * the outputs as they were.
 */
#include "geometric/pageanalysis/text_blob_examiner.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "blob_pages.h"

namespace {

using blob_pages::Rect;
using geometric::Geocoordinate;
using geometric::TextBlobExaminer;

const double kPi = 3.141592653589793;

// A pixel counts as a unit square, whose variance is 1/12 along each axis. Equal variances and no
// covariance give eccentricity 0.
TEST(TextBlobExaminer, SinglePixelHasTheVarianceOfAPixelAndNoEccentricity) {
    TextBlobExaminer::TextBlobFeature feature;
    TextBlobExaminer::get_features_from_blob({Geocoordinate<int>(5, 7)}, feature);
    EXPECT_EQ(feature.n, 1u);
    EXPECT_EQ(feature.mu20, 0.08333333333333333);
    EXPECT_EQ(feature.mu02, 0.08333333333333333);
    EXPECT_EQ(feature.mu11, 0.0);
    EXPECT_EQ(TextBlobExaminer::get_blob_eccentricity(feature), 0.0);
}

// The second call must rebuild the moments from the sums of all five points, not average two
// results. mu11 has its sign turned because image y grows downwards: -(67 / 5 - 4 x 4.6) = 5.
TEST(TextBlobExaminer, PointFeaturesAddToTheSumsAlreadyHeld) {
    const std::vector<Geocoordinate<int>> first{{1, 2}, {3, 7}, {4, 4}};
    const std::vector<Geocoordinate<int>> second{{10, 1}, {2, 9}};
    TextBlobExaminer::TextBlobFeature feature;
    TextBlobExaminer::get_features_from_blob(first, feature);
    TextBlobExaminer::get_features_from_blob(second, feature);

    // Plain moments of the five points: x = 1 3 4 10 2, y = 2 7 4 1 9.
    const double n = 5, sx = 20, sy = 23, sxy = 2 + 21 + 16 + 10 + 18, sxx = 1 + 9 + 16 + 100 + 4,
                 syy = 4 + 49 + 16 + 1 + 81;
    EXPECT_EQ(feature.n, 5u);
    EXPECT_EQ(feature.Sxy, sxy);
    EXPECT_DOUBLE_EQ(feature.mu20, sxx / n - (sx / n) * (sx / n) + 1.0 / 12);
    EXPECT_DOUBLE_EQ(feature.mu02, syy / n - (sy / n) * (sy / n) + 1.0 / 12);
    EXPECT_DOUBLE_EQ(feature.mu11, -(sxy / n - (sx / n) * (sy / n)));
}

// An upright bar w wide and h tall has mu20 = w^2 / 12, mu02 = h^2 / 12, mu11 = 0, so its
// eccentricity is sqrt(1 - w^2 / h^2).
TEST(TextBlobExaminer, UprightBarGivesAVerticalLineThroughItsCentroid) {
    const common::BasicImage page = blob_pages::binary_with(40, 40, {Rect{10, 5, 2, 20}});
    geometric::ConnectedComponentCalculator calculator;
    const auto blobs = blob_pages::blobs_of(calculator, page);
    ASSERT_EQ(blobs.size(), 1u);

    TextBlobExaminer examiner(0.975, 20.0f);
    geometric::GeolineBasePoints<float> line;
    double eccentricity = -1.0;
    ASSERT_TRUE(examiner.extract_line_from_blob(blobs.front(), line, eccentricity));
    EXPECT_NEAR(eccentricity, std::sqrt(1.0 - 4.0 / 400.0), 1e-12);
    // The tangent of 90 degrees in double is huge but finite, so the exact comparisons need the
    // same expression here as in the examiner. The line is a x + b y + c = 0 with b = -1, through
    // the centre (10.5, 14.5) of columns 10 to 11 and rows 5 to 24.
    const double slope = std::tan(90.0 * kPi / 180.0);
    EXPECT_EQ(line.a, slope);
    EXPECT_EQ(line.b, -1.0);
    EXPECT_EQ(line.c, 14.5 - 10.5 * slope);
    ASSERT_EQ(line.points.size(), 1u);
    EXPECT_EQ(line.points[0], Geocoordinate<float>(10.5f, 14.5f));
}

// Each row: the blob's pixels, whether a line is found with eccentricity 0.975 and 20
// degrees, and the sign of the line's slope when it is (image y grows downwards).
struct SlimCase {
    const char* name;
    std::vector<Rect> pixels;
    bool found;
    int slope_sign;
};

// The integer division holds the column for rows_per_step rows, then shifts it by one: 24 rows at
// 4 a step move 5 columns in all. With width 1 and a step each row the pixels meet only at
// corners, so the diagonal is one blob only under 8-connectivity.
std::vector<Rect> staircase(int x0, int y0, int rows, int rows_per_step, int width, int direction) {
    std::vector<Rect> rects;
    for (int y = 0; y < rows; ++y) rects.push_back(Rect{x0 + direction * (y / rows_per_step), y0 + y, width, 1});
    return rects;
}

class SlimBlob : public ::testing::TestWithParam<SlimCase> {};

TEST_P(SlimBlob, OnlyThinNearUprightBlobsGiveALine) {
    const SlimCase c = GetParam();
    const common::BasicImage page = blob_pages::binary_with(60, 60, c.pixels);
    geometric::ConnectedComponentCalculator calculator;
    const auto blobs = blob_pages::blobs_of(calculator, page);
    ASSERT_EQ(blobs.size(), 1u);

    TextBlobExaminer examiner(0.975, 20.0f);
    geometric::GeolineBasePoints<float> line;
    // These starting values show whether a refused blob wrote to its outputs.
    line.a = 7.0;
    double eccentricity = -1.0;
    EXPECT_EQ(examiner.extract_line_from_blob(blobs.front(), line, eccentricity), c.found);
    if (c.found) {
        EXPECT_GT(eccentricity, 0.975);
        EXPECT_EQ(line.a > 0.0 ? 1 : -1, c.slope_sign);
        // At most 20 degrees from the vertical means a slope of at least tan 70 in size; the 1e-9
        // allows for rounding.
        EXPECT_GT(std::fabs(line.a), std::tan(70.0 * kPi / 180.0) - 1e-9);
    } else {
        EXPECT_EQ(line.a, 7.0);
        EXPECT_EQ(eccentricity, -1.0);
    }
}

// The diagonal has eccentricity 0.999 and the lying bar 0.995, so the angle alone refuses them,
// whereas the squat bar is upright and fails on eccentricity.
INSTANTIATE_TEST_SUITE_P(
    Table, SlimBlob,
    ::testing::Values(SlimCase{"squat_bar", {Rect{10, 10, 3, 10}}, false, 0},          // eccentricity 0.954
                      SlimCase{"lying_bar", {Rect{10, 10, 20, 2}}, false, 0},          // angle 180
                      SlimCase{"square", {Rect{10, 10, 6, 6}}, false, 0},              // angle 0
                      SlimCase{"diagonal", staircase(10, 10, 15, 1, 1, 1), false, 0},  // angle 45
                      SlimCase{"steep_falling", staircase(10, 10, 24, 4, 2, 1), true, 1},
                      SlimCase{"steep_rising", staircase(30, 10, 24, 4, 2, -1), true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits 0 and 90 degrees leave shape and direction no reason for a refusal. The box and the
// count of 16 do not stand in for pixels.
TEST(TextBlobExaminer, BlobWithoutPixelsGivesNoLine) {
    TextBlobExaminer examiner(0.0, 90.0f);
    geometric::GeolineBasePoints<float> line;
    double eccentricity = -1.0;
    EXPECT_FALSE(examiner.extract_line_from_blob(blob_pages::box_blob(0, 0, 3, 3, 16), line, eccentricity));
    EXPECT_EQ(eccentricity, -1.0);
    EXPECT_TRUE(line.points.empty());
}

}  // namespace
