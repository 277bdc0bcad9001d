/*
 * Pins the starting values of two parameter records and the way one distance is spread through the
 * first of them. Fields that hold a distance in the image start at zero and get their values from
 * a single set_eignpoint_dis call, while ratios, angles and counts start with non-zero values that
 * the call leaves alone where it is checked. The values are compared exactly, so changing a
 * default or a multiplier has to be matched here.
 */
#include <gtest/gtest.h>

#include "geometric/textlines/feature_registration_para.h"
#include "geometric/textlines/hybrid_projective_para.h"

namespace {

using geometric::HybridProjectivePara;

TEST(HybridProjectivePara, DefaultsLeaveTheDistanceThresholdsAtZero) {
    const HybridProjectivePara para;
    const geometric::MarginConstraints& m = para.marginConstraints_;
    EXPECT_EQ(m.minMarginPointCount_, 5);
    EXPECT_EQ(m.maxPointDistance_, 0.0f);
    EXPECT_EQ(m.minKeptPointRatio_, 0.6f);
    EXPECT_EQ(m.maxAngleFromVertical_, 45.0f);
    EXPECT_EQ(m.maxAngleDisparity_, 15.0f);
    EXPECT_EQ(m.minAwayDispersionProduct_, 0.5f);
    EXPECT_EQ(m.maxLinkDistance_, 0.0f);
    EXPECT_EQ(m.minGroupPointCount_, 5);
    EXPECT_EQ(m.frameMargin_, 0.0f);
    EXPECT_EQ(m.maxMergeGap_, 0.0f);
    EXPECT_EQ(m.minLengthRatio_, 0.5f);
    EXPECT_EQ(m.minMarginSeparationRatio_, 0.2f);

    const geometric::EignpointsClusteringConstraints& c = para.eignpointsClusteringConstraints_;
    EXPECT_EQ(c.minGroupSize_, 8);
    EXPECT_EQ(c.maxNeighbourDistance_, 0.0f);
    EXPECT_EQ(c.maxLineDistance_, 0.0f);
    EXPECT_EQ(c.angleTolerance_, 20.0f);
    EXPECT_EQ(c.neighbourFactor_, 3.0f);
    EXPECT_EQ(c.eignpointDistance_, 0.0f);

    const geometric::EignpointsMergerConstraints& g = para.eignpointsMergerConstraints_;
    EXPECT_EQ(g.eignpointDistance_, 0.0f);
    EXPECT_EQ(g.maxEndDistance_, 0.0f);
    EXPECT_EQ(g.maxLineOffset_, 0.0f);

    const geometric::RansacVanishingPointConstrains& r = para.ransacVanishingPointConstrains_;
    EXPECT_EQ(r.delta_, 0.0001f);
    EXPECT_EQ(r.probability_, 0.99f);
    EXPECT_EQ(r.iterations_, 10);
    EXPECT_EQ(r.secondCount_, 2);
    EXPECT_TRUE(r.useGivenPairs_);
    EXPECT_EQ(r.distanceFactor_, 3.5f);
    EXPECT_EQ(r.secondFactor_, 2.0f);
}

// With a distance of 12 the expected multiples are 0.5 (6), 1 (12), 2 (24), 6 (72) and 0.25 (3),
// all exact in float, so plain equality holds.
TEST(HybridProjectivePara, EignpointDistanceScalesTheThreePointRecords) {
    HybridProjectivePara para;
    // Must be set before the call, which multiplies it into maxNeighbourDistance_: 2.5 * 12 = 30,
    // where the default factor of 3 would give 36.
    para.eignpointsClusteringConstraints_.neighbourFactor_ = 2.5f;
    para.set_eignpoint_dis(12.0f);

    const geometric::MarginConstraints& m = para.marginConstraints_;
    EXPECT_EQ(m.maxPointDistance_, 6.0f);
    EXPECT_EQ(m.maxLinkDistance_, 72.0f);
    EXPECT_EQ(m.frameMargin_, 12.0f);
    EXPECT_EQ(m.maxMergeGap_, 12.0f);
    EXPECT_EQ(m.minKeptPointRatio_, 0.6f);

    const geometric::EignpointsClusteringConstraints& c = para.eignpointsClusteringConstraints_;
    EXPECT_EQ(c.maxNeighbourDistance_, 30.0f);
    EXPECT_EQ(c.maxLineDistance_, 12.0f);
    EXPECT_EQ(c.eignpointDistance_, 12.0f);
    EXPECT_EQ(c.angleTolerance_, 20.0f);

    const geometric::EignpointsMergerConstraints& g = para.eignpointsMergerConstraints_;
    EXPECT_EQ(g.eignpointDistance_, 12.0f);
    EXPECT_EQ(g.maxEndDistance_, 24.0f);
    EXPECT_EQ(g.maxLineOffset_, 3.0f);

    // The RANSAC record is the fourth one and takes no part in the scaling, so its values remain
    // the defaults.
    EXPECT_EQ(para.ransacVanishingPointConstrains_.delta_, 0.0001f);
    EXPECT_EQ(para.ransacVanishingPointConstrains_.distanceFactor_, 3.5f);
}

TEST(FeatureRegistrationPara, Defaults) {
    const hybrid::FeatureRegistrationPara para;
    EXPECT_EQ(para.trust_angle_tolerance, 1.1f);
    EXPECT_EQ(para.margin_angle_tolerance, 4.0f);
    EXPECT_EQ(para.many_text_lines, 50);
    EXPECT_EQ(para.few_text_lines, 10.0f);
    EXPECT_EQ(para.spacing_fraction, 0.35f);
    EXPECT_EQ(para.offset_fraction, 0.5f);
    EXPECT_EQ(para.few_blob_lines, 20);
    EXPECT_EQ(para.vertical_disparity_limit, 7);
    EXPECT_EQ(para.pageAnalysisPara_.sauvolaPara_.k_, 0.2f);
    // Checked through two levels of nesting: a caller that wants the other kind of corners has to
    // clear this flag itself.
    EXPECT_TRUE(para.hybridProjectivePara_.projectiveRegistrationPara_.corner_type);
}

}  // namespace
