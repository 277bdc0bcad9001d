#include "geometric/pagesides/operational_bounding_edge_registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "photo_cases.h"

namespace {

using geometric::Geocoordinate;
using geometric_test::OperationalBoundingEdgeRegistration;
using namespace photo_cases;
using Corners = std::vector<Geocoordinate<float>>;

struct Probe : OperationalBoundingEdgeRegistration {
    using OperationalBoundingEdgeRegistration::implement_registration;
    using OperationalBoundingEdgeRegistration::OperationalBoundingEdgeRegistration;
};

// A light page only 16 grey levels above a textured ground: too faint for the contour images
// of the blob chains, not for the line segments.
const PhotoCase kFaintPage{"Faint", 12.0, 0.1, 320.0, 240.0, 280.0, 340.0, 15, 1, 128, 110};

class BinaryChainFirst : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(BinaryChainFirst, SettlesThePageAndKeepsItsArray) {
    const Photo& photo = photo_of(GetParam());
    Probe registration(OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
    Corners corners;
    ASSERT_EQ(registration.implement_registration(photo.image(), corners), geometric::REGISTRATION_BOTH_CONVERGE);
    // The edge chain never ran: the code is the binary chain's with the estimator's state.
    EXPECT_TRUE(registration.chainCode_ == 100 || registration.chainCode_ == 102) << registration.chainCode_;
    expect_corners_near_truth(photo, corners, 0.0);
    ASSERT_NE(registration.boundaryArray_, nullptr);
    EXPECT_TRUE(registration.boundaryArray_->are_four_boundaries_valid());
    EXPECT_EQ(registration.boundaryArray_->previousWrapper_, nullptr);
    EXPECT_EQ(registration.score_, registration.boundaryArray_->scores_[0]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(corners[k], registration.boundaryArray_->vertices_[k]) << "corner " << k;
}

INSTANTIATE_TEST_SUITE_P(Photos, BinaryChainFirst,
                         ::testing::Values(PhotoCase{"Level", 0.0, 0.1, 320.0, 240.0},
                                           PhotoCase{"Tilted20", 20.0, 0.1, 318.0, 242.0},
                                           PhotoCase{"Tilted30", 30.0, 0.12, 320.0, 245.0},
                                           PhotoCase{"CutTopLeft", 15.0, 0.1, 200.0, 180.0}),
                         name_of);

TEST(OperationalBoundingEdgeRegistration, TheEdgeChainAloneSettlesAPage) {
    const Photo& photo = photo_of({"Tilted20", 20.0, 0.1, 318.0, 242.0});
    Probe registration(OperationalBoundingEdgeRegistration::METHOD_EDGE);
    Corners corners;
    ASSERT_EQ(registration.implement_registration(photo.image(), corners), geometric::REGISTRATION_BOTH_CONVERGE);
    EXPECT_GE(registration.chainCode_, 200);
    EXPECT_LT(registration.chainCode_, 300);
    // An edge pixel may lie half a pixel outside the page, on top of the dilation.
    expect_corners_near_truth(photo, corners, 1.0);
}

// A tall page running off the top, bottom and right of the frame: the binary chain finds its
// left side alone and fails, keeping that side; the edge chain's array then has the binary
// chain's array (the same side as a binary-only run finds) as its previous array.
TEST(OperationalBoundingEdgeRegistration, AFailedBinaryChainSeedsTheEdgeChain) {
    const Photo& photo = photo_of({"TallOffRight", -4.0, 0.0, 600.0, 240.0, 300.0, 900.0});
    Probe binary(OperationalBoundingEdgeRegistration::METHOD_BINARY);
    Corners corners;
    EXPECT_EQ(binary.implement_registration(photo.image(), corners), geometric::REGISTRATION_NOTHING_USABLE);
    ASSERT_NE(binary.boundaryArray_, nullptr);
    ASSERT_EQ(binary.boundaryArray_->calculate_valid_boundary_number(), 1);

    Probe both(OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
    EXPECT_EQ(both.implement_registration(photo.image(), corners), geometric::REGISTRATION_NOTHING_USABLE);
    EXPECT_TRUE(corners.empty());
    EXPECT_LT(both.chainCode_, OperationalBoundingEdgeRegistration::kLineChainCode);
    EXPECT_GE(both.chainCode_, OperationalBoundingEdgeRegistration::kEdgeChainCode - 1);
    ASSERT_NE(both.boundaryArray_, nullptr);
    EXPECT_FALSE(both.boundaryArray_->para_.fromBinaryContours_);
    const auto& seed = both.boundaryArray_->previousWrapper_;
    ASSERT_NE(seed, nullptr);
    EXPECT_TRUE(seed->para_.fromBinaryContours_);
    EXPECT_EQ(seed->previousWrapper_, nullptr);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(seed->boundaries_[k].position_, binary.boundaryArray_->boundaries_[k].position_) << "side " << k;
        EXPECT_EQ(seed->boundaries_[k].line_, binary.boundaryArray_->boundaries_[k].line_) << "side " << k;
    }
}

// The faint page: both blob chains fail, and the line chain, which runs only in method 4,
// finds the page, seeded by what they kept.
TEST(OperationalBoundingEdgeRegistration, OnlyMethodFourFallsBackToTheLineSegments) {
    const Photo& photo = photo_of(kFaintPage);
    const Corners untouched{{1.0f, 2.0f}};
    Probe two_chains(OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
    Corners corners = untouched;
    EXPECT_EQ(two_chains.implement_registration(photo.image(), corners), geometric::REGISTRATION_NOTHING_USABLE);
    EXPECT_TRUE(corners == untouched);
    EXPECT_LT(two_chains.chainCode_, 300);

    Probe three_chains(OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE_LINE);
    ASSERT_EQ(three_chains.implement_registration(photo.image(), corners), geometric::REGISTRATION_BOTH_CONVERGE);
    EXPECT_EQ(three_chains.chainCode_, OperationalBoundingEdgeRegistration::kLineChainCode);
    ASSERT_NE(three_chains.boundaryArray_, nullptr);
    // Seeded with the array the blob chains kept, if any: the same sides as the two-chain run's.
    const auto& seed = three_chains.boundaryArray_->previousWrapper_;
    ASSERT_EQ(seed != nullptr, two_chains.boundaryArray_ != nullptr);
    if (seed != nullptr) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(seed->boundaries_[k].position_, two_chains.boundaryArray_->boundaries_[k].position_);
            EXPECT_EQ(seed->boundaries_[k].line_, two_chains.boundaryArray_->boundaries_[k].line_);
        }
    }
    ASSERT_EQ(corners.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const photographed_page::Point truth = photo.corners()[k];
        EXPECT_LE(std::hypot(corners[k].x - truth.x, corners[k].y - truth.y), 6.0) << "corner " << k;
    }
}

TEST(OperationalBoundingEdgeRegistration, TheLineChainAloneHasNoPreviousArray) {
    const Photo& photo = photo_of({"Level", 0.0, 0.1, 320.0, 240.0});
    Probe registration(OperationalBoundingEdgeRegistration::METHOD_LINE);
    Corners corners;
    ASSERT_EQ(registration.implement_registration(photo.image(), corners), geometric::REGISTRATION_BOTH_CONVERGE);
    EXPECT_EQ(registration.chainCode_, OperationalBoundingEdgeRegistration::kLineChainCode);
    ASSERT_NE(registration.boundaryArray_, nullptr);
    EXPECT_EQ(registration.boundaryArray_->previousWrapper_, nullptr);
}

TEST(OperationalBoundingEdgeRegistration, AnUnknownMethodTriesNothing) {
    const Photo& photo = photo_of({"Level", 0.0, 0.1, 320.0, 240.0});
    Probe registration(static_cast<OperationalBoundingEdgeRegistration::Method>(5));
    Corners corners{{1.0f, 2.0f}};
    EXPECT_EQ(registration.implement_registration(photo.image(), corners), geometric::REGISTRATION_NOTHING_USABLE);
    EXPECT_EQ(registration.chainCode_, 0);
    EXPECT_EQ(registration.boundaryArray_, nullptr);
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_EQ(corners[0], Geocoordinate<float>(1.0f, 2.0f));
}

TEST(OperationalBoundingEdgeRegistration, WithoutBlobsNoArrayIsKept) {
    common::BasicImage flat(240, 320, common::IMAGE_GRAY);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) flat.row(y)[x] = 128;
    Probe registration(OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE_LINE);
    Corners corners;
    EXPECT_EQ(registration.implement_registration(flat, corners), geometric::REGISTRATION_NOTHING_USABLE);
    EXPECT_EQ(registration.boundaryArray_, nullptr);
    EXPECT_TRUE(corners.empty());
}

// A registration rerun on another page drops the first page's array and corners.
TEST(OperationalBoundingEdgeRegistration, ARerunStartsAfresh) {
    const Photo& first = photo_of({"Tilted20", 20.0, 0.1, 318.0, 242.0});
    const Photo& second = photo_of({"TiltedBack25", -25.0, 0.08, 315.0, 240.0});
    Probe registration(OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
    Corners corners;
    ASSERT_EQ(registration.implement_registration(first.image(), corners), geometric::REGISTRATION_BOTH_CONVERGE);
    const auto first_array = registration.boundaryArray_;
    ASSERT_EQ(registration.implement_registration(second.image(), corners), geometric::REGISTRATION_BOTH_CONVERGE);
    EXPECT_NE(registration.boundaryArray_, first_array);
    EXPECT_EQ(registration.boundaryArray_->image_, &second.image());
    expect_corners_near_truth(second, corners, 0.0);
}

}  // namespace
