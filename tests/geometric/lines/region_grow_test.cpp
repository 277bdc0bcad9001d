#include "geometric/lines/region_grow.h"

#include <gtest/gtest.h>

#include <cstring>

#include "geometric/lines/level_line_angles.h"
#include "geometric/lines/nfa_enhancer.h"

namespace {

using geometric::ImageObject;

class RegionGrowing : public ::testing::Test {
protected:
    RegionGrowing() : angles_(12, 8), used_(12, 8) {
        for (std::uint32_t i = 0; i < 12 * 8; ++i) angles_.data()[i] = geometric::kUndefinedAngle;
        std::memset(used_.data(), 0, 12 * 8);
    }
    ImageObject<double> angles_;
    ImageObject<unsigned char> used_;
    const double prec_ = 22.5 / 180.0 * geometric::kPi;
};

// Row 3 aligned near 0 rad, one pixel off by more than the tolerance, diagonal neighbour in.
TEST_F(RegionGrowing, TakesAlignedEightNeighboursAndMarksThemUsed) {
    for (std::uint32_t x = 2; x < 9; ++x) angles_.at(x, 3) = 0.05;
    angles_.at(9, 4) = -0.1;  // diagonal neighbour of (8, 3), aligned
    angles_.at(1, 3) = 0.6;   // 0.55 rad off: beyond 22.5 degrees
    geometric::RegionGrow grow(angles_, used_, prec_);
    geometric::BlobCoordinatesWrapper region;
    double angle = 0.0;
    ASSERT_EQ(grow.perform_region_grow(5, 3, region, angle), 0);
    EXPECT_EQ(region.count, 8);
    EXPECT_EQ(region.points[0].x, 5);
    EXPECT_EQ(used_.at(9, 4), 1);
    EXPECT_EQ(used_.at(1, 3), 0);
    EXPECT_GT(angle, 0.0);
    EXPECT_LT(angle, 0.05);

    // A used seed gives an empty region.
    EXPECT_EQ(grow.perform_region_grow(2, 3, region, angle), -1);
    EXPECT_EQ(region.count, 0);
}

TEST_F(RegionGrowing, AlignmentWrapsAroundTheTurnAndRejectsUndefined) {
    angles_.at(0, 0) = 3.1;
    angles_.at(1, 0) = -3.1;
    geometric::RegionGrow grow(angles_, used_, prec_);
    EXPECT_TRUE(grow.is_angle_aligned(1, 0, 3.1, prec_));   // 0.08 rad apart across pi
    EXPECT_TRUE(grow.is_angle_aligned(0, 0, 3.1 + prec_, prec_));
    EXPECT_FALSE(grow.is_angle_aligned(0, 0, 3.1 + prec_ + 1e-9, prec_));
    EXPECT_FALSE(grow.is_angle_aligned(2, 0, geometric::kUndefinedAngle, prec_));
}

// A seed with an undefined angle is marked used and stays alone.
TEST_F(RegionGrowing, UndefinedSeedStaysAlone) {
    angles_.at(4, 5) = 0.0;
    geometric::RegionGrow grow(angles_, used_, prec_);
    geometric::BlobCoordinatesWrapper region;
    double angle = 0.0;
    ASSERT_EQ(grow.perform_region_grow(4, 4, region, angle), 0);
    EXPECT_EQ(region.count, 1);
    EXPECT_EQ(used_.at(4, 4), 1);
    EXPECT_EQ(used_.at(4, 5), 0);
}

// The enhancer: a rectangle over aligned pixels passes at once (1); over unaligned ones it
// fails (-1) after every improvement step; a too-wide one passes after narrowing.
TEST(NFAEnhancer, PassesImprovesOrFails) {
    ImageObject<double> angles(60, 20);
    for (std::uint32_t i = 0; i < 60 * 20; ++i) angles.data()[i] = geometric::kUndefinedAngle;
    for (std::uint32_t x = 5; x < 55; ++x) angles.at(x, 10) = 0.0;
    geometric::LineSegmentRect rect;
    rect.x1 = 5.0;
    rect.y1 = 10.0;
    rect.x2 = 54.0;
    rect.y2 = 10.0;
    rect.width = 1.0;
    rect.theta = 0.0;
    rect.prec = 0.125 * geometric::kPi;
    rect.p = 0.125;
    rect.length = 49.0;
    rect.log_nfa = -7.0;
    geometric::NFAEnhancer enhancer(angles, 0.0);
    double log_nfa = 0.0;
    geometric::LineSegmentRect passing = rect;
    EXPECT_EQ(enhancer.enhance_nfa(passing, log_nfa), 1);
    EXPECT_GT(log_nfa, 0.0);
    EXPECT_EQ(passing.width, 1.0);

    // Thirteen rows wide, one row aligned: the plain figure fails, finer precision improves it
    // enough to pass; length and log_nfa of the record are left alone.
    geometric::LineSegmentRect wide = rect;
    wide.width = 13.0;
    const int code = enhancer.enhance_nfa(wide, log_nfa);
    EXPECT_GE(code, 2);
    EXPECT_GT(log_nfa, 0.0);
    EXPECT_EQ(wide.length, 49.0);
    EXPECT_EQ(wide.log_nfa, -7.0);

    geometric::LineSegmentRect elsewhere = rect;
    elsewhere.y1 = elsewhere.y2 = 3.0;
    EXPECT_EQ(enhancer.enhance_nfa(elsewhere, log_nfa), -1);
    EXPECT_LE(log_nfa, 0.0);
}

}  // namespace
