// The eignpoint distance: each point's nearest other point, the upper median of those
// distances, and its spread into the feature stage's parameters.
#include <gtest/gtest.h>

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
