#include "geometric/pagesides/line_registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "photo_cases.h"

namespace {

using geometric::Geocoordinate;
using geometric_test::LineRegistration;
using geometric_test::OperationalBoundingEdgeRegistration;
using namespace photo_cases;

// The corrected size of four corners, as the correction sizes its output: half the sum of two
// opposite sides plus 1.5, truncated; the sides in single precision, their roots in double.
int corrected_side(const Geocoordinate<float>& a, const Geocoordinate<float>& b, const Geocoordinate<float>& c,
                   const Geocoordinate<float>& d) {
    const auto length = [](const Geocoordinate<float>& p, const Geocoordinate<float>& q) {
        const float dx = p.x - q.x, dy = p.y - q.y;
        return static_cast<float>(std::sqrt(static_cast<double>(dx * dx) + static_cast<double>(dy * dy)));
    };
    return static_cast<int>(0.5 * length(a, b) + 0.5 * length(c, d) + 1.0 + 0.5);
}

// The registration's records after a run that found nothing.
void expect_nothing_found(const LineRegistration& registration) {
    EXPECT_TRUE(registration.corners_.empty());
    EXPECT_TRUE(registration.boundingLines_.empty());
    EXPECT_EQ(registration.outputWidth_, 0);
    EXPECT_EQ(registration.outputHeight_, 0);
    for (const geometric::VanishingPointInfo* record :
         {&registration.currentVanishingPoints_.horizontal_, &registration.currentVanishingPoints_.vertical_}) {
        EXPECT_FALSE(record->found_);
        EXPECT_FALSE(record->parallel_);
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(registration.boundingLineProperty_.sideIndices_[k], -1);
    EXPECT_TRUE(registration.boundingLineProperty_.horizontalIndices_.empty());
}

class MethodThree : public ::testing::TestWithParam<PhotoCase> {};

// Method 3 settles these pages with one of its blob chains; the edge chain's sides may lie a
// pixel further out than the binary chain's.
TEST_P(MethodThree, FindsThePageCornersAndItsSides) {
    const Photo& photo = photo_of(GetParam());
    LineRegistration registration(&photo.image(), OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
    ASSERT_EQ(registration.run_registration(), geometric::REGISTRATION_BOTH_CONVERGE);
    EXPECT_EQ(registration.result_, geometric::REGISTRATION_BOTH_CONVERGE);
    const std::vector<Geocoordinate<float>>& c = registration.corners_;
    expect_corners_near_truth(photo, c, 1.0);
    EXPECT_EQ(registration.outputWidth_, corrected_side(c[3], c[2], c[1], c[0]));
    EXPECT_EQ(registration.outputHeight_, corrected_side(c[2], c[1], c[3], c[0]));

    // The four sides in side order, each the line through its two corners.
    ASSERT_EQ(registration.boundingLines_.size(), 4u);
    const geometric::BoundingLineProperty& property = registration.boundingLineProperty_;
    EXPECT_TRUE(property.is_four_boundaries_complete());
    const int corner_of[4][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}};
    for (int k = 0; k < 4; ++k) {
        const geometric::BoundingLine& line = registration.boundingLines_[k];
        EXPECT_EQ(line.position_, k);
        for (int end : corner_of[k]) {
            EXPECT_LT(line.line_.distance_to_point(c[end].x, c[end].y), 0.01) << "side " << k << " corner " << end;
        }
    }
    EXPECT_EQ(property.left_index(), 0);
    EXPECT_EQ(property.top_index(), 1);
    EXPECT_EQ(property.right_index(), 2);
    EXPECT_EQ(property.bottom_index(), 3);
    // The top side is shorter than the bottom one, so the left and right sides meet above the
    // page, outside the image.
    EXPECT_TRUE(registration.currentVanishingPoints_.vertical_.found_);
    EXPECT_LT(registration.currentVanishingPoints_.vertical_.y_, 0.0);
    EXPECT_TRUE(registration.currentVanishingPoints_.horizontal_.found_ ||
                registration.currentVanishingPoints_.horizontal_.parallel_);
    EXPECT_FALSE(registration.secondaryVanishingPoints_.horizontal_.found_);
}

INSTANTIATE_TEST_SUITE_P(Photos, MethodThree,
                         ::testing::Values(PhotoCase{"Level", 0.0, 0.1, 320.0, 240.0},
                                           PhotoCase{"Tilted10", 10.0, 0.1, 322.0, 238.0},
                                           PhotoCase{"Tilted20", 20.0, 0.1, 318.0, 242.0},
                                           PhotoCase{"Tilted30", 30.0, 0.12, 320.0, 245.0},
                                           PhotoCase{"Tilted30Square", 30.0, 0.0, 320.0, 245.0, 280, 340, 22, 4},
                                           PhotoCase{"TiltedBack25", -25.0, 0.08, 315.0, 240.0},
                                           PhotoCase{"CutBottomRight", 25.0, 0.1, 450.0, 300.0}),
                         name_of);

const PhotoCase kFaintPage{"Faint", 12.0, 0.1, 320.0, 240.0, 280.0, 340.0, 15, 1, 128, 110};

TEST(LineRegistration, MethodFourFallsBackToTheLineSegmentsWhereMethodThreeFails) {
    const Photo& photo = photo_of(kFaintPage);
    LineRegistration three(&photo.image(), OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
    EXPECT_EQ(three.run_registration(), geometric::REGISTRATION_NOTHING_USABLE);
    EXPECT_TRUE(three.corners_.empty());
    LineRegistration four(&photo.image());
    EXPECT_EQ(four.method_, OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE_LINE);
    ASSERT_EQ(four.run_registration(), geometric::REGISTRATION_BOTH_CONVERGE);
    ASSERT_EQ(four.corners_.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const photographed_page::Point truth = photo.corners()[k];
        EXPECT_LE(std::hypot(four.corners_[k].x - truth.x, four.corners_[k].y - truth.y), 6.0) << "corner " << k;
    }
    EXPECT_GT(four.outputWidth_, 0);
}

// Nothing to find: a blank page filling the frame, or a textured ground without a page.
const PhotoCase kBlankPage{"Blank", 0.0, 0.0, 320.0, 240.0, 2000.0, 2000.0, 22, 1, 215, 95, false};

TEST(LineRegistration, APageWithoutVisibleEdgesIsAFailure) {
    for (const PhotoCase& c : {kBlankPage, PhotoCase{"GroundOnly", 0.0, 0.0, -3000.0, -3000.0, 10.0, 10.0}}) {
        const Photo& photo = photo_of(c);
        LineRegistration registration(&photo.image());
        EXPECT_EQ(registration.run_registration(), geometric::REGISTRATION_NOTHING_USABLE) << c.name;
        expect_nothing_found(registration);
    }
    LineRegistration without_image(nullptr);
    EXPECT_EQ(without_image.run_registration(), geometric::REGISTRATION_NOTHING_USABLE);
}

// A page running off the top-left of the frame: the binary chain keeps its right and bottom
// sides and the frame's top row as its top side, but no left side, and fails. The frame is
// no side of the page, so only the page's own two sides reach the bounding lines: one in each
// index list, the missing sides -1, and no vanishing point from a single pair member.
TEST(LineRegistration, AFailedSearchPassesOnItsSidesButNotTheFrame) {
    const Photo& photo = photo_of({"OffTopLeft", 0.0, 0.05, 120.0, 60.0, 500.0, 300.0});
    LineRegistration registration(&photo.image(), OperationalBoundingEdgeRegistration::METHOD_BINARY);
    EXPECT_EQ(registration.run_registration(), geometric::REGISTRATION_NOTHING_USABLE);
    EXPECT_TRUE(registration.corners_.empty());
    EXPECT_EQ(registration.outputWidth_, 0);

    const int width = photo.settings().width, height = photo.settings().height;
    for (const geometric::BoundingLine& line : registration.boundingLines_) {
        const double mean_x = (line.firstEndPoint_.x + line.secondEndPoint_.x) / 2.0;
        const double mean_y = (line.firstEndPoint_.y + line.secondEndPoint_.y) / 2.0;
        const double from_own_edge = line.position_ == geometric::BOUNDING_LINE_LEFT    ? mean_x
                                     : line.position_ == geometric::BOUNDING_LINE_TOP   ? mean_y
                                     : line.position_ == geometric::BOUNDING_LINE_RIGHT ? width - 1 - mean_x
                                                                                        : height - 1 - mean_y;
        EXPECT_GE(from_own_edge, 5.0) << "side " << line.position_;
    }
    ASSERT_EQ(registration.boundingLines_.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const geometric::BoundingLine& line = registration.boundingLines_[k];
        EXPECT_EQ(line.position_, geometric::BOUNDING_LINE_RIGHT + k);
        EXPECT_LE(photo.distance_along_side(static_cast<Side>(line.position_), line.line_.a, line.line_.b,
                                            line.line_.c),
                  dilated_reach(photo, static_cast<Side>(line.position_)) + 1.0)
            << "side " << line.position_;
    }
    const geometric::BoundingLineProperty& property = registration.boundingLineProperty_;
    EXPECT_EQ(property.left_index(), -1);
    EXPECT_EQ(property.top_index(), -1);
    EXPECT_EQ(property.right_index(), 0);
    EXPECT_EQ(property.bottom_index(), 1);
    EXPECT_EQ(property.horizontalIndices_, std::vector<int>{1});
    EXPECT_EQ(property.verticalIndices_, std::vector<int>{0});
    for (const geometric::VanishingPointInfo* record :
         {&registration.currentVanishingPoints_.horizontal_, &registration.currentVanishingPoints_.vertical_}) {
        EXPECT_FALSE(record->found_);
        EXPECT_FALSE(record->parallel_);
    }
}

// One registration rerun on other pages answers for each page alone: nothing of the earlier
// page's corners, lines, flags or size stays behind.
TEST(LineRegistration, EachRunAnswersForItsOwnPage) {
    const Photo& first = photo_of({"Tilted20", 20.0, 0.1, 318.0, 242.0});
    const Photo& second = photo_of({"TiltedBack25", -25.0, 0.08, 315.0, 240.0});
    const Photo& blank = photo_of(kBlankPage);
    LineRegistration registration(&first.image(), OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
    ASSERT_EQ(registration.run_registration(), geometric::REGISTRATION_BOTH_CONVERGE);
    expect_corners_near_truth(first, registration.corners_, 1.0);

    registration.image_ = &second.image();
    ASSERT_EQ(registration.run_registration(), geometric::REGISTRATION_BOTH_CONVERGE);
    expect_corners_near_truth(second, registration.corners_, 1.0);
    LineRegistration fresh(&second.image(), OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
    fresh.run_registration();
    EXPECT_TRUE(registration.corners_ == fresh.corners_);
    EXPECT_EQ(registration.outputWidth_, fresh.outputWidth_);
    EXPECT_EQ(registration.currentVanishingPoints_.horizontal_.found_,
              fresh.currentVanishingPoints_.horizontal_.found_);
    EXPECT_EQ(registration.currentVanishingPoints_.horizontal_.parallel_,
              fresh.currentVanishingPoints_.horizontal_.parallel_);
    EXPECT_EQ(registration.boundingLineProperty_.horizontalPairDistance_,
              fresh.boundingLineProperty_.horizontalPairDistance_);

    registration.image_ = &blank.image();
    EXPECT_EQ(registration.run_registration(), geometric::REGISTRATION_NOTHING_USABLE);
    expect_nothing_found(registration);
}

TEST(LineRegistration, CopiesCarryTheMethodAndTheRecords) {
    const Photo& photo = photo_of({"Level", 0.0, 0.1, 320.0, 240.0});
    LineRegistration registration(&photo.image(), OperationalBoundingEdgeRegistration::METHOD_BINARY);
    ASSERT_EQ(registration.run_registration(), geometric::REGISTRATION_BOTH_CONVERGE);
    const LineRegistration copy(registration);
    EXPECT_EQ(copy.method_, OperationalBoundingEdgeRegistration::METHOD_BINARY);
    EXPECT_TRUE(copy.corners_ == registration.corners_);
    EXPECT_EQ(copy.boundingLines_.size(), 4u);
    LineRegistration assigned(nullptr);
    assigned = copy;
    EXPECT_EQ(assigned.image_, &photo.image());
    EXPECT_EQ(assigned.method_, OperationalBoundingEdgeRegistration::METHOD_BINARY);
}

}  // namespace
