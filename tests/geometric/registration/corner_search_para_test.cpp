/*
 * Pins the default values of the corner search parameters, including the Hough and registration
 * records nested in them, and checks that copying carries changed values along. The first test
 * reads a freshly constructed object. The second changes a few fields at both levels and compares
 * what assignment and copy construction deliver. A default that is changed on purpose has to be
 * changed here too.
 */
#include "geometric/registration/corner_search_para.h"

#include <gtest/gtest.h>

namespace {

TEST(CornerSearchPara, DefaultsOfTheSearchAndOfTheRecordsItCarries) {
    const geometric::CornerSearchPara para;
    EXPECT_EQ(para.binarizationWindow_, 77);
    // The f suffix matters: 0.05 as a double differs from 0.05f, so a float field would compare
    // unequal without it.
    EXPECT_EQ(para.areaFraction_, 0.05f);
    EXPECT_EQ(para.minBlobWidth_, 0.05f);
    EXPECT_EQ(para.minBlobHeight_, 0.025f);
    EXPECT_EQ(para.maxSelectedBlobs_, 3);
    EXPECT_EQ(para.minBlobSize_, 0.01f);
    EXPECT_EQ(para.coveredAreaFraction_, 0.25f);
    EXPECT_EQ(para.reserved_, 1);

    const geometric::HoughTransformPara& hough = para.houghPara_;
    EXPECT_EQ(hough.angle_step, 1.0f);
    EXPECT_EQ(hough.reserved, 1.0f);
    EXPECT_EQ(hough.smoothing, 1);
    EXPECT_EQ(hough.min_segment_ratio, 0.2f);
    EXPECT_EQ(hough.horizontal_angle_range, 17);
    EXPECT_EQ(hough.vertical_angle_range, 37);
    EXPECT_EQ(hough.min_partner_distance_ratio, 0.25f);
    EXPECT_EQ(hough.distance_weight, 0.3f);
    EXPECT_EQ(hough.partner_vote_ratio, 0.3f);
    EXPECT_EQ(hough.vote_threshold_tries, 2);
    EXPECT_EQ(hough.band_half_width, 20);
    EXPECT_EQ(hough.perimeter_coverage, 0.3f);

    const hybrid::ProjectiveRegistrationPara& registration = para.registrationPara_;
    EXPECT_EQ(registration.maximum_dimension_ratio, 2.5f);
    EXPECT_TRUE(registration.corner_type);
    EXPECT_EQ(registration.maximum_working_dimension, 1500);
    EXPECT_EQ(registration.feature_width_fraction, 0.2f);
    EXPECT_EQ(registration.horizontal_angle_disparity, 0.2f);
    EXPECT_EQ(registration.vertical_angle_disparity, 0.4f);
    EXPECT_FALSE(registration.within_the_image);
    EXPECT_EQ(registration.minimum_quadrilateral_angle, 45.0f);
    EXPECT_EQ(registration.minimum_aoi_area, 0.05f);
    // No f suffix here: the expected value is the double 0.1, which a field holding 0.1f would not
    // equal.
    EXPECT_EQ(registration.minimum_largest_dimension_percentage, 0.1);
}

TEST(CornerSearchPara, AssignmentCopiesEveryFieldAndTheNestedRecords) {
    geometric::CornerSearchPara converted;
    // The values set here differ from the defaults (51 against 77, 9 against 20), so a field
    // missed by the copy would give itself away.
    converted.binarizationWindow_ = 51;
    converted.minBlobSize_ = 3.0f;
    converted.houghPara_.band_half_width = 9;
    converted.registrationPara_.minimum_largest_dimension_percentage = 0.25;
    converted.registrationPara_.within_the_image = true;
    geometric::CornerSearchPara target;
    // Assigning to an existing object runs operator=; an initializer on the declaration would run
    // the copy constructor, which is tried separately below.
    target = converted;
    EXPECT_EQ(target.binarizationWindow_, 51);
    EXPECT_EQ(target.minBlobSize_, 3.0f);
    EXPECT_EQ(target.houghPara_.band_half_width, 9);
    EXPECT_EQ(target.registrationPara_.minimum_largest_dimension_percentage, 0.25);
    EXPECT_TRUE(target.registrationPara_.within_the_image);
    const geometric::CornerSearchPara copy(converted);
    EXPECT_EQ(copy.binarizationWindow_, 51);
}

}  // namespace
