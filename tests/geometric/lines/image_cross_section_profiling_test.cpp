#include "geometric/lines/image_cross_section_profiling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_fixtures.h"
#include "support/case_names.h"

namespace {

using geometric_test::BoundingLine;
using geometric_test::ImageCrossSectionProfiling;
using geometric_test::kNoCrossSectionEvidence;
using namespace page_fixtures;
using P = geometric::Geocoordinate<int>;

// The page [30, 89] x [20, 79] of a 120 x 100 image. Each row: the side's position, two
// points on it, the position it is measured as, and its disparity for a page of 200 on a
// background of 30; the inverted image gives the opposite sign.
struct ProfileCase {
    Pos position;
    P p0, p1;
    Pos measured_as;
    int disparity;
};

class CrossSection : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(CrossSection, PageSideMinusOuterSide) {
    const ProfileCase k = GetParam();
    const ImageCrossSectionProfiling<int> profiling;
    const BoundingLine side = side_through(k.position, k.p0, k.p1);
    const common::BasicImage bright = page_image(120, 100, 30, 20, 89, 79, 200, 30);
    const common::BasicImage dark = page_image(120, 100, 30, 20, 89, 79, 30, 200);
    EXPECT_EQ(profiling.calculate_edge_cross_section_disparity(bright, side.line_, 7, k.measured_as), k.disparity);
    EXPECT_EQ(profiling.calculate_edge_cross_section_disparity(dark, side.line_, 7, k.measured_as), -k.disparity);
    if (k.measured_as == k.position) {
        EXPECT_EQ(profiling.calculate_edge_cross_section_disparity(bright, side, 7), k.disparity);
    }
}

std::string cross_section_name(const ::testing::TestParamInfo<ProfileCase>& info) {
    const ProfileCase& c = info.param;
    return case_names::join(c.position, "From", c.p0, "To", c.p1, "As", c.measured_as);
}

INSTANTIATE_TEST_SUITE_P(Table, CrossSection,
                         ::testing::Values(ProfileCase{kLeft, P(30, 20), P(30, 79), kLeft, 170},
                                           ProfileCase{kTop, P(30, 20), P(89, 20), kTop, 170},
                                           ProfileCase{kRight, P(89, 20), P(89, 79), kRight, 170},
                                           ProfileCase{kBottom, P(30, 79), P(89, 79), kBottom, 170},
                                           // Unassigned: along x within 45 degrees of the horizontal, else along y,
                                           // and always first sample minus second.
                                           ProfileCase{kTop, P(30, 20), P(89, 20), kNone, -170},
                                           ProfileCase{kBottom, P(30, 79), P(89, 79), kNone, 170},
                                           ProfileCase{kLeft, P(30, 20), P(30, 79), kNone, -170},
                                           // A tilted left side: the crossing column moves from 30 to 32.
                                           ProfileCase{kLeft, P(30, 20), P(32, 79), kLeft, 170}),
                         cross_section_name);

// Each row: a side and why it takes no sample at offset 7.
struct NoSampleCase {
    const char* why;
    Pos position;
    P p0, p1;
};

class NoSample : public ::testing::TestWithParam<NoSampleCase> {};

TEST_P(NoSample, ReportsNoEvidence) {
    const NoSampleCase k = GetParam();
    const common::BasicImage image = page_image(120, 100, 30, 20, 89, 79, 200, 30);
    const BoundingLine side = side_through(k.position, k.p0, k.p1);
    EXPECT_EQ(ImageCrossSectionProfiling<int>().calculate_edge_cross_section_disparity(image, side, 7),
              kNoCrossSectionEvidence)
        << k.why;
}

std::string no_sample_name(const ::testing::TestParamInfo<NoSampleCase>& info) {
    const NoSampleCase& c = info.param;
    return case_names::join(c.why);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoSample,
    ::testing::Values(NoSampleCase{"within the offset of the left border", kLeft, P(5, 10), P(5, 90)},
                      NoSampleCase{"within the offset of the right border", kRight, P(114, 10), P(114, 90)},
                      NoSampleCase{"within the offset of the bottom border", kBottom, P(0, 95), P(119, 95)},
                      NoSampleCase{"below the image", kLeft, P(30, 150), P(30, 250)},
                      NoSampleCase{"right of the image", kTop, P(200, 50), P(300, 50)}),
    no_sample_name);

TEST(CrossSectionWalk, ReadsOnlyInsideTheImage) {
    // The side runs far beyond the image at both ends: only its rows inside the image count.
    const common::BasicImage image = page_image(120, 100, 30, 20, 89, 79, 200, 30);
    const BoundingLine side = side_through(kLeft, P(30, -2000), P(30, 3000));
    EXPECT_EQ(ImageCrossSectionProfiling<int>().calculate_edge_cross_section_disparity(image, side, 7), 170);
}

TEST(CrossSectionWalk, EmptyPointListAndEmptyRange) {
    const common::BasicImage image = page_image(120, 100, 30, 20, 89, 79, 200, 30);
    geometric::GeolineBasePoints<int> line(geometric::GeolineBase(1, 0, -30));
    const ImageCrossSectionProfiling<int> profiling;
    EXPECT_EQ(profiling.calculate_edge_cross_section_disparity(image, line, 7, kLeft), kNoCrossSectionEvidence);
    line.points = {P(30, 60), P(30, 40)};  // first point below the second
    EXPECT_EQ(profiling.calculate_edge_cross_section_disparity(image, line, 7, kLeft), kNoCrossSectionEvidence);
}

// Each row: a list and its median, the element at index n / 2 in ascending order.
struct MedianCase {
    std::vector<unsigned char> values;
    unsigned char median;
};

class MedianGray : public ::testing::TestWithParam<MedianCase> {};

TEST_P(MedianGray, UpperMiddleOfSortedList) {
    const MedianCase k = GetParam();
    const std::vector<unsigned char> before = k.values;
    unsigned char median = 77;
    ImageCrossSectionProfiling<int>().obtain_median_gray(k.values, median);
    EXPECT_EQ(median, k.median);
    EXPECT_EQ(k.values, before);
}

std::string median_gray_name(const ::testing::TestParamInfo<MedianCase>& info) {
    const MedianCase& c = info.param;
    return case_names::join("Values", c.values);
}

INSTANTIATE_TEST_SUITE_P(Table, MedianGray,
                         ::testing::Values(MedianCase{{10, 20}, 20}, MedianCase{{9, 1, 5}, 5},
                                           MedianCase{{4, 250, 3, 3}, 4}, MedianCase{{}, 77}),
                         median_gray_name);

}  // namespace
