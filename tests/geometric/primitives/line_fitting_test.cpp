/*
 * Checks the fitting of lines ax + by + c = 0 from the building blocks up: mean and deviation, the
 * fast exponential that turns distances into weights, the moments, a single weighted step, and the
 * adaptive fit that repeats such steps. A sloped result has b = -1, so a is the slope and c the
 * intercept; a vertical one has a = 1 and b = 0. The adaptive results are compared with
 * reweighted(), a plain loop over the same building blocks, which makes the number of rounds and
 * the weight scale visible from outside.
 */
#include "geometric/primitives/line_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "geometric/primitives/fast_exponential.h"
#include "geometric/primitives/mean_and_deviation.h"
#include "support/case_names.h"

namespace {

using geometric::GeolineBase;
using Points = std::vector<geometric::Geocoordinate<double>>;

// memcpy reads the bits without breaking the aliasing rules. The low half is expected to be zero,
// so the returned half describes the whole double.
std::uint32_t upper_half(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    EXPECT_EQ(bits & 0xFFFFFFFFu, 0u);
    return static_cast<std::uint32_t>(bits >> 32);
}

TEST(MeanAndDeviation, SampleDeviation) {
    // The sum is 40, so the mean is 5. The squared differences add up to 9 + 1 + 1 + 1 + 0 + 0 + 4
    // + 16 = 32, divided by n - 1 = 7 and not by n = 8.
    const std::vector<double> values{2, 4, 4, 4, 5, 5, 7, 9};
    double mean = -1, deviation = -1;
    geometric::calculate_mean_and_deviation(values.begin(), values.end(), mean, deviation);
    EXPECT_DOUBLE_EQ(mean, 5.0);
    EXPECT_DOUBLE_EQ(deviation, std::sqrt(32.0 / 7.0));

    // With one value n - 1 is zero, yet the deviation must be 0 and not 0 / 0. The mean of 3 left
    // by this call shows that the empty range after it writes its results too.
    const double one[] = {3.0};
    geometric::calculate_mean_and_deviation(one, one + 1, mean, deviation);
    EXPECT_EQ(mean, 3.0);
    EXPECT_EQ(deviation, 0.0);
    geometric::calculate_mean_and_deviation(one, one, mean, deviation);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(deviation, 0.0);
}

// Each row: t and the upper half of the weight's bits, trunc(t * 1512775 + 1072632447).
struct ExpCase {
    double t;
    std::uint32_t upper;
    // A check of the value itself. At t = 0 the upper half is 60801 below that of 1.0
    // (1072693248), so the weight is about 0.971 and not 1.
    double near, within;
};

class FastExponential : public ::testing::TestWithParam<ExpCase> {};

TEST_P(FastExponential, UpperHalfOfADouble) {
    const ExpCase k = GetParam();
    const double value = geometric::fast_exponential(k.t);
    EXPECT_EQ(upper_half(value), k.upper);
    EXPECT_NEAR(value, k.near, k.within);
}

std::string fast_exponential_name(const ::testing::TestParamInfo<ExpCase>& info) {
    const ExpCase& c = info.param;
    return case_names::join("T", c.t);
}

// At t = -0.5 the formula gives 1071876059.5, so that row tells truncation from rounding up.
INSTANTIATE_TEST_SUITE_P(Table, FastExponential,
                         ::testing::Values(ExpCase{0.0, 1072632447u, 0.971, 0.001},
                                           ExpCase{-1.0, 1071119672u, 0.375, 0.005},
                                           ExpCase{-0.5, 1071876059u, std::exp(-0.5), 0.04},
                                           ExpCase{-3.0, 1068094122u, std::exp(-3.0), 0.003},
                                           ExpCase{-100.0, 921354947u, 0.0, 1e-40}),
                         fast_exponential_name);

// The cut to 0 starts just below -100, while -100 itself still gives a positive weight. 800 is
// beyond the range of a double, as exp overflows near 709.8. NaN fails every ordered comparison,
// so no range test can sort it, and it must come out as NaN.
TEST(FastExponential, FarBelowIsZeroFarAboveIsInfinite) {
    EXPECT_EQ(geometric::fast_exponential(-100.0000001), 0.0);
    EXPECT_EQ(geometric::fast_exponential(-150.0), 0.0);
    EXPECT_GT(geometric::fast_exponential(-100.0), 0.0);
    EXPECT_TRUE(std::isinf(geometric::fast_exponential(800.0)));
    EXPECT_TRUE(std::isnan(geometric::fast_exponential(std::nan(""))));
}

TEST(FitLineToPoints, MomentsOfThePoints) {
    double mx, my, mxy, mxx, myy;
    // These are raw moments, not centred ones: mxy = (1 * 2 + 3 * -4) / 2 = -5, whereas the
    // covariance would be -5 - 2 * -1 = -3.
    geometric::fit_line_to_points(Points{{1, 2}, {3, -4}}, mx, my, mxy, mxx, myy);
    EXPECT_EQ(mx, 2.0);
    EXPECT_EQ(my, -1.0);
    EXPECT_EQ(mxy, -5.0);
    EXPECT_EQ(mxx, 5.0);
    EXPECT_EQ(myy, 10.0);
}

// Each row: points, the fitted (a, b, c), whether the fit reports vertical, and the
// tolerance the moment formulas' cancellation allows.
struct FitCase {
    Points points;
    double a, b, c;
    bool vertical;
    double tolerance;
};

class UnweightedFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(UnweightedFit, NormalisedLine) {
    const FitCase k = GetParam();
    GeolineBase line(9, 9, 9);
    // True means vertical here, the reverse of what fit_weighted_line_step answers.
    EXPECT_EQ(geometric::fit_line_to_points(k.points, line), k.vertical);
    EXPECT_NEAR(line.a, k.a, k.tolerance);
    EXPECT_EQ(line.b, k.b);
    EXPECT_NEAR(line.c, k.c, k.tolerance);
}

std::string unweighted_fit_name(const ::testing::TestParamInfo<FitCase>& info) {
    const FitCase& c = info.param;
    // Two rows are sloped with three points, so the index is needed to keep the test names unique.
    const std::size_t i = info.index;
    return case_names::join(c.vertical ? "Vertical" : "Sloped", "Points", c.points.size(), "Case", i);
}

// In the first row the means are 1 and 3, mxy = 13/3 and mxx = 5/3: slope (13/3 - 3) / (5/3 - 1) =
// 2, intercept 3 - 2 = 1. In the last row the slope is 8 / 0.002 = 4000 and the intercept 4 - 4000
// * 5 = -19996; mxx and the squared mean are both near 25 and differ by 1e-6, hence the wide
// tolerance.
INSTANTIATE_TEST_SUITE_P(Table, UnweightedFit,
                         ::testing::Values(FitCase{{{0, 1}, {1, 3}, {2, 5}}, 2, -1, 1, false, 1e-12},
                                           FitCase{{{4, 0}, {4, 7}, {4, 9}}, 1, 0, -4, true, 0},
                                           // Least squares of (0,0), (1,1), (2,3): slope 1.5, intercept -1/6.
                                           FitCase{{{0, 0}, {1, 1}, {2, 3}}, 1.5, -1, -1.0 / 6.0, false, 1e-12},
                                           // x variance 1e-8 (below FLT_EPSILON) counts as vertical through the mean x.
                                           FitCase{{{5 - 1e-4, 0}, {5 + 1e-4, 8}}, 1, 0, -5, true, 1e-12},
                                           // x variance 1e-6 does not: the line through both points.
                                           FitCase{{{5 - 1e-3, 0}, {5 + 1e-3, 8}}, 4000, -1, -19996, false, 0.01}),
                         unweighted_fit_name);

TEST(WeightedStep, NormalisesWeightsInPlace) {
    GeolineBase line;
    // The caller's weights are overwritten with their shares of the sum, here 2 / 4 each.
    std::vector<double> weights{2, 2};
    EXPECT_TRUE(geometric::fit_weighted_line_step(line, Points{{0, 0}, {2, 2}}, weights));
    EXPECT_EQ(weights, (std::vector<double>{0.5, 0.5}));
    EXPECT_DOUBLE_EQ(line.a, 1.0);
    EXPECT_EQ(line.b, -1.0);
    EXPECT_DOUBLE_EQ(line.c, 0.0);
}

TEST(WeightedStep, WeightsPullTheLine) {
    // Weights 3 : 1 on (0, 0) and (0, 4) and equal on (2, 2): y at x = 0 moves to the heavier point.
    GeolineBase line;
    // Unweighted, these points give the flat line y = 2, since mxy and mx * my are both 4/3.
    std::vector<double> weights{3, 1, 4};
    EXPECT_TRUE(geometric::fit_weighted_line_step(line, Points{{0, 0}, {0, 4}, {2, 2}}, weights));
    EXPECT_EQ(weights, (std::vector<double>{0.375, 0.125, 0.5}));
    // mx = 1, my = 1.5, mxx = 2, mxy = 2: slope 0.5, intercept 1.
    EXPECT_DOUBLE_EQ(line.a, 0.5);
    EXPECT_DOUBLE_EQ(line.c, 1.0);
}

TEST(WeightedStep, VerticalWithinDoubleEpsilonReportsFalse) {
    GeolineBase line;
    std::vector<double> weights{1, 1, 2};
    // False reports a vertical line, not a failure: the coefficients are filled in all the same.
    EXPECT_FALSE(geometric::fit_weighted_line_step(line, Points{{3, 0}, {3, 5}, {3, 9}}, weights));
    EXPECT_EQ(line.a, 1.0);
    EXPECT_EQ(line.b, 0.0);
    EXPECT_DOUBLE_EQ(line.c, -3.0);
    // A variance of 1e-8 is below FLT_EPSILON but above DBL_EPSILON: sloped here.
    weights = {1, 1};
    EXPECT_TRUE(geometric::fit_weighted_line_step(line, Points{{5 - 1e-4, 0}, {5 + 1e-4, 8}}, weights));
    EXPECT_NEAR(line.a, 40000.0, 0.01);
}

// Each row: the largest distance and the scale it gives.
struct ScaleCase {
    double largest, scale;
};

class AdaptiveWeightScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AdaptiveWeightScale, FromTheLargestDistance) {
    EXPECT_EQ(geometric::GeolineAdaptiveLeastSquare::weight_scale(GetParam().largest), GetParam().scale);
}

std::string adaptive_weight_scale_name(const ::testing::TestParamInfo<ScaleCase>& info) {
    const ScaleCase& c = info.param;
    return case_names::join("Largest", c.largest);
}

// Above 1 the scale is the reciprocal, as in 1 / 1.25 = 0.8. From 1 down it is one more than the
// truncated reciprocal: 1 / 0.3 = 3.33 gives 1 + 3 = 4. A distance of 0 has no reciprocal and
// gives 1.
INSTANTIATE_TEST_SUITE_P(Table, AdaptiveWeightScale,
                         ::testing::Values(ScaleCase{4, 0.25}, ScaleCase{0.5, 3}, ScaleCase{1, 2}, ScaleCase{0.3, 4},
                                           ScaleCase{1.25, 0.8}, ScaleCase{0, 1}),
                         adaptive_weight_scale_name);

// Ten points on y = x and one far above it.
const Points kWithOutlier{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 30}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}};

// The re-weighting written out plainly: `rounds` weighted steps after the unweighted fit.
GeolineBase reweighted(const Points& points, double scale, int rounds) {
    GeolineBase line;
    geometric::fit_line_to_points(points, line);
    for (int r = 0; r < rounds; ++r) {
        // Built anew in each round, because the distances change with the line and the weighted
        // step normalises the vector in place.
        std::vector<double> weights;
        for (const auto& p : points) {
            // In the sloped form (a, b) is not a unit vector, so the line's value must be divided
            // by its length to become a distance.
            const double d =
                std::fabs(line.a * p.x + line.b * p.y + line.c) / std::sqrt(line.a * line.a + line.b * line.b);
            const double t = -d * scale;
            weights.push_back(t < -100 ? 0.0 : geometric::fast_exponential(t));
        }
        geometric::fit_weighted_line_step(line, points, weights);
    }
    return line;
}

TEST(AdaptiveFit, OutliersLosePull) {
    GeolineBase plain;
    // The outlier sits at the mean x of 5, so it cannot tilt the plain line but lifts it: slope 1,
    // intercept 80 / 11 - 5 = 2.27.
    geometric::fit_line_to_points(kWithOutlier, plain);
    geometric::GeolineAdaptiveLeastSquare adaptive;
    adaptive.perform_adaptive_fitting(kWithOutlier, false, 0.0001);
    EXPECT_LT(std::fabs(adaptive.a - 1.0), 0.01);
    EXPECT_LT(std::fabs(adaptive.c), 0.1);
    EXPECT_GT(std::fabs(plain.c), 1.0);
    EXPECT_EQ(adaptive.b, -1.0);
}

// Scattered about y = x: each round turns the line a little less (by 0.0017 degrees in
// round 9 and 0.00096 in round 10).
const Points kSlow{{0, 0}, {1, 1.5}, {2, 1.2}, {3, 4}, {4, 3.1}, {5, 6}, {6, 5.5}, {7, 8.8}, {8, 7}, {9, 9.9}};

// A tolerance of 0.0001 is not met even in round 10, so the cap ends the fit. With 0.002 the
// 0.0017 degrees of round 9 are small enough, and that round's line is kept. Comparing with one
// round fewer or more pins the count, and reusing the object shows that a call starts afresh.
TEST(AdaptiveFit, RoundsStopAtTheToleranceOrAtTen) {
    geometric::GeolineAdaptiveLeastSquare adaptive;
    adaptive.perform_adaptive_fitting(kSlow, false, 0.0001);
    EXPECT_TRUE(adaptive == reweighted(kSlow, 1.0, 10));
    EXPECT_FALSE(adaptive == reweighted(kSlow, 1.0, 9));
    EXPECT_FALSE(adaptive == reweighted(kSlow, 1.0, 11));
    adaptive.perform_adaptive_fitting(kSlow, false, 0.002);
    EXPECT_TRUE(adaptive == reweighted(kSlow, 1.0, 9));
    EXPECT_FALSE(adaptive == reweighted(kSlow, 1.0, 8));
    // A tolerance every change meets: one round.
    adaptive.perform_adaptive_fitting(kSlow, false, 1000.0);
    EXPECT_TRUE(adaptive == reweighted(kSlow, 1.0, 1));
}

TEST(AdaptiveFit, ScalesWeightsByTheLargestDistance) {
    // The unweighted line of kWithOutlier lies farthest (more than 1) from (5, 30).
    GeolineBase plain;
    geometric::fit_line_to_points(kWithOutlier, plain);
    const double largest = std::fabs(plain.a * 5 + plain.b * 30 + plain.c) / std::hypot(plain.a, plain.b);
    // The distance is 22.73 / sqrt(2), about 16.07. The reciprocal used below as the scale is the
    // rule for distances above 1, so the test makes no sense without this.
    ASSERT_GT(largest, 1.0);
    geometric::GeolineAdaptiveLeastSquare adaptive;
    // The huge tolerance ends the fit after one round, so the scale taken from the unweighted line
    // is the one that counts.
    adaptive.perform_adaptive_fitting(kWithOutlier, true, 1000.0);
    EXPECT_TRUE(adaptive == reweighted(kWithOutlier, 1.0 / largest, 1));
    EXPECT_FALSE(adaptive == reweighted(kWithOutlier, 1.0, 1));
}

TEST(AdaptiveFit, CollinearAndVerticalPoints) {
    geometric::GeolineAdaptiveLeastSquare adaptive;
    // Scaling is on although the points lie on the line, so the largest distance is zero or mere
    // rounding error and must not spoil the weights.
    adaptive.perform_adaptive_fitting(Points{{0, 1}, {1, 3}, {2, 5}, {3, 7}}, true, 0.0001);
    EXPECT_NEAR(adaptive.a, 2.0, 1e-12);
    EXPECT_EQ(adaptive.b, -1.0);
    EXPECT_NEAR(adaptive.c, 1.0, 1e-12);
    adaptive.perform_adaptive_fitting(Points{{4, 0}, {4, 7}, {4, 9}}, true, 0.0001);
    EXPECT_EQ(adaptive.a, 1.0);
    EXPECT_EQ(adaptive.b, 0.0);
    EXPECT_DOUBLE_EQ(adaptive.c, -4.0);
}

}  // namespace
