// The eignpoint distance: each point's nearest other point, the upper median of those
// distances, and its spread into the feature stage's parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "geometric/textlines/eignpoints_para_setup.h"
#include "listed_pageanalysis.h"

namespace {

using geometric::EignpointsParaSetup;
using P = geometric::Geocoordinate<float>;

struct DistanceCase {
    std::string name;
    std::vector<P> points;
    float mean;
    float median;
};

class NearestDistances : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(NearestDistances, MeanAndUpperMedian) {
    float mean = -1.0f, median = -1.0f;
    ASSERT_TRUE(geometric::calculate_nearest_distance_statistics(GetParam().points, mean, median));
    EXPECT_FLOAT_EQ(mean, GetParam().mean);
    EXPECT_FLOAT_EQ(median, GetParam().median);
}

INSTANTIATE_TEST_SUITE_P(Points, NearestDistances,
                         ::testing::Values(
                             // nearest distances 5, 5, 20
                             DistanceCase{"TwoNearOneFar", {P(0, 0), P(3, 4), P(3, 24)}, 10.0f, 5.0f},
                             // 1, 1, 3, 3: the upper of the two middle values
                             DistanceCase{"FourOnARow", {P(13, 7), P(0, 7), P(10, 7), P(1, 7)}, 2.0f, 3.0f},
                             DistanceCase{"LonePoint", {P(4, 4)}, 1e10f, 1e10f},
                             // the duplicate is passed over, not taken as a neighbour at distance 0
                             DistanceCase{"DuplicatePassedOver", {P(0, 0), P(0, 0), P(6, 8)}, 10.0f, 10.0f},
                             DistanceCase{"OnlyDuplicates", {P(2, 2), P(2, 2)}, 1e10f, 1e10f}),
                         [](const ::testing::TestParamInfo<DistanceCase>& info) { return info.param.name; });

TEST(NearestDistances, NoPointsGiveNoStatistics) {
    float mean = -1.0f, median = -1.0f;
    EXPECT_FALSE(geometric::calculate_nearest_distance_statistics({}, mean, median));
    EXPECT_EQ(mean, 0.0f);
    EXPECT_EQ(median, 0.0f);
}

// Many points in a page's spread, with shared columns, repeats and far ones: every nearest
// distance as the plain comparison of all pairs finds it, so the mean and the median agree
// exactly.
TEST(NearestDistances, AgreeWithAllPairsOnAScatteredPage) {
    std::vector<P> points;
    std::uint32_t state = 12345u;
    auto next = [&state]() { return state = state * 1664525u + 1013904223u; };
    for (int i = 0; i < 1500; ++i) {
        const float x = static_cast<float>(next() % 6000u) * 0.25f;
        const float y = static_cast<float>(next() % 4400u) * 0.25f;
        points.emplace_back(x, y);
        if (i % 97 == 0) points.emplace_back(x, y);                        // a repeat
        if (i % 89 == 0) points.emplace_back(x, y + 3.5f);                 // a shared column
        if (i % 211 == 0) points.emplace_back(x + 20000.0f, y - 9000.0f);  // far away
    }
    std::vector<float> nearest;
    for (const P& p : points) {
        float best = 1e10f;
        for (const P& q : points) {
            if (p.x == q.x && p.y == q.y) continue;
            const float dx = p.x - q.x, dy = p.y - q.y;
            const float d = static_cast<float>(std::sqrt(static_cast<double>(dx * dx) + static_cast<double>(dy * dy)));
            best = std::min(best, d);
        }
        nearest.push_back(best);
    }
    float sum = 0.0f;
    for (float d : nearest) sum += d;
    std::vector<float> sorted = nearest;
    std::sort(sorted.begin(), sorted.end());

    float mean = -1.0f, median = -1.0f;
    ASSERT_TRUE(geometric::calculate_nearest_distance_statistics(points, mean, median));
    EXPECT_EQ(mean, sum / static_cast<float>(nearest.size()));
    EXPECT_EQ(median, sorted[sorted.size() / 2]);
}

class EignpointsParaSetupTest : public ::testing::Test {
protected:
    common::BasicImage page_{400, 600, common::IMAGE_GRAY};
    textlines_test::ListedPageanalysis analysis_{&page_};
    geometric::HybridProjectivePara para_;
};

TEST_F(EignpointsParaSetupTest, SpreadsTheMedianDistance) {
    // bottom centres (5, 20), (25, 20), (65, 20): nearest 20, 20, 40
    analysis_.add_regular(0, 0, 10, 20);
    analysis_.add_regular(20, 0, 30, 20);
    analysis_.add_regular(60, 0, 70, 20);
    std::vector<P> points;
    ASSERT_TRUE(EignpointsParaSetup().set_up_eignpoints_para(&analysis_, points, para_));
    EXPECT_EQ(points, (std::vector<P>{P(5, 20), P(25, 20), P(65, 20)}));
    const geometric::MarginConstraints& margin = para_.marginConstraints_;
    EXPECT_EQ(margin.maxPointDistance_, 10.0f);
    EXPECT_EQ(margin.maxLinkDistance_, 120.0f);
    EXPECT_EQ(margin.frameMargin_, 20.0f);
    EXPECT_EQ(margin.maxMergeGap_, 20.0f);
    EXPECT_EQ(para_.eignpointsClusteringConstraints_.eignpointDistance_, 20.0f);
}

// A lone eignpoint (or none) has no spacing: the stand-in distance 1e10 would open every
// threshold of the stage to the whole page, so the parameters stay as they were.
TEST_F(EignpointsParaSetupTest, NoSpacingLeavesTheParametersAlone) {
    para_.set_eignpoint_dis(8.0f);
    std::vector<P> points;
    EXPECT_FALSE(EignpointsParaSetup().set_up_eignpoints_para(&analysis_, points, para_));
    analysis_.add_regular(0, 0, 10, 20);
    EXPECT_FALSE(EignpointsParaSetup().set_up_eignpoints_para(&analysis_, points, para_));
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(para_.marginConstraints_.maxLinkDistance_, 48.0f);
    EXPECT_EQ(para_.eignpointsClusteringConstraints_.eignpointDistance_, 8.0f);

    EXPECT_FALSE(EignpointsParaSetup().set_up_eignpoints_para(nullptr, points, para_));
    EXPECT_EQ(points.size(), 1u);
}

}  // namespace
