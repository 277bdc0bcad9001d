#include "geometric/segments/collinear_segment_merger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometric/segments/level_line_angles.h"
#include "geometric/segments/line_segment_generator.h"
#include "support/case_names.h"

namespace {

using geometric::ImageObject;
using geometric::LineSegmentGenerator;
using geometric::LineSegmentRect;

// A record as the detection leaves it: end points, centre halfway, theta along them.
LineSegmentRect segment(double x1, double y1, double x2, double y2, double width = 1.0) {
    LineSegmentRect s;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.width = width;
    s.x = (x1 + x2) / 2.0;
    s.y = (y1 + y2) / 2.0;
    s.theta = std::atan2(y2 - y1, x2 - x1);
    s.prec = 0.125 * geometric::kPi;
    s.p = 0.125;
    s.length = std::hypot(x2 - x1, y2 - y1);
    s.log_nfa = 42.0;
    return s;
}

class CollinearMerge : public ::testing::Test {
protected:
    CollinearMerge() : angles_(80, 40) {
        for (std::uint32_t i = 0; i < 80 * 40; ++i) angles_.data()[i] = geometric::kUndefinedAngle;
        parameters_.scale = 1.0;
    }
    std::vector<LineSegmentRect> merge(std::vector<LineSegmentRect> segments) {
        std::vector<LineSegmentRect> merged;
        EXPECT_EQ(geometric::merge_collinear_segments(parameters_, angles_, segments, merged), 0);
        return merged;
    }
    // Gives the pixels of row y from x0 to x1 the level-line angle of a rightward segment.
    void align_row(std::uint32_t y, std::uint32_t x0, std::uint32_t x1) {
        for (std::uint32_t x = x0; x <= x1; ++x) angles_.at(x, y) = 0.0;
    }
    ImageObject<double> angles_;
    LineSegmentGenerator parameters_;
};

// Each row: the gap between facing ends of two collinear segments and whether they join.
struct GapCase {
    double gap;
    bool joined;
};

class MergeGap : public CollinearMerge, public ::testing::WithParamInterface<GapCase> {};

TEST_P(MergeGap, JoinsFacingEndsUpToTheGap) {
    parameters_.merge_nfa_check = false;
    const double gap = GetParam().gap;
    const std::vector<LineSegmentRect> merged = merge({segment(0, 10, 30, 10), segment(30 + gap, 10, 50 + gap, 10)});
    if (!GetParam().joined) {
        ASSERT_EQ(merged.size(), 2u);
        return;
    }
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_NEAR(merged[0].x1, 0.0, 1e-9);
    EXPECT_NEAR(merged[0].y1, 10.0, 1e-9);
    EXPECT_NEAR(merged[0].x2, 50.0 + gap, 1e-9);
    EXPECT_NEAR(merged[0].y2, 10.0, 1e-9);
    EXPECT_NEAR(merged[0].length, 50.0 + gap, 1e-9);
    EXPECT_EQ(merged[0].log_nfa, 42.0);  // the first (longest) member's
    EXPECT_DOUBLE_EQ(merged[0].prec, 7.0 / 180.0 * geometric::kPi);
    EXPECT_DOUBLE_EQ(merged[0].p, merged[0].prec / geometric::kPi);
}

std::string merge_gap_name(const ::testing::TestParamInfo<GapCase>& info) {
    const GapCase& c = info.param;
    return case_names::join("Gap", c.gap);
}

INSTANTIATE_TEST_SUITE_P(Table, MergeGap,
                         ::testing::Values(GapCase{0.0, true}, GapCase{3.0, true}, GapCase{5.0, true},
                                           GapCase{5.01, false}, GapCase{9.0, false}),
                         merge_gap_name);

TEST_F(CollinearMerge, LengthFilterKeepsExactlyMinLength) {
    parameters_.merge_nfa_check = false;
    const std::vector<LineSegmentRect> merged =
        merge({segment(0, 5, 5, 5), segment(0, 20, 4.99, 20), segment(40, 30, 70, 30)});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_DOUBLE_EQ(merged[0].length, 30.0);  // longest first
    EXPECT_DOUBLE_EQ(merged[1].length, 5.0);
}

// A candidate folded back over the member (its far end nearer the member's first end) is
// not joined although its near end is within the gap.
TEST_F(CollinearMerge, CandidateFoldedBackIsNotJoined) {
    parameters_.merge_nfa_check = false;
    EXPECT_EQ(merge({segment(0, 10, 10, 10), segment(9, 10, 2, 10)}).size(), 2u);
}

// Opposite directions (the two edges of a dark bar) and directions beyond the tolerance
// never join, whatever the gap.
TEST_F(CollinearMerge, DirectionsMustAgree) {
    parameters_.merge_nfa_check = false;
    EXPECT_EQ(merge({segment(0, 10, 30, 10), segment(52, 10, 32, 10)}).size(), 2u);
    EXPECT_EQ(merge({segment(0, 10, 30, 10), segment(32, 10, 52, 13)}).size(), 2u);    // 8.5 degrees
    EXPECT_EQ(merge({segment(0, 10, 30, 10), segment(32, 10, 52, 11.5)}).size(), 1u);  // 4.3 degrees
}

// A lone segment keeps its width; its end points are projected on the axis through its
// centre.
TEST_F(CollinearMerge, LoneSegmentKeepsItsWidth) {
    parameters_.merge_nfa_check = false;
    const std::vector<LineSegmentRect> merged = merge({segment(10, 10, 40, 10, 3.5)});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].width, 3.5);
    EXPECT_NEAR(merged[0].x1, 10.0, 1e-9);
    EXPECT_NEAR(merged[0].x2, 40.0, 1e-9);
    EXPECT_EQ(merged[0].length, 30.0);
}

// With the NFA check on, a group is validated on the angle image; a group whose joint
// rectangle fails gives back those of its members that pass alone.
TEST_F(CollinearMerge, NfaCheckValidatesGroupsAndReturnsMembersOfAFailedOne) {
    align_row(10, 0, 30);
    align_row(14, 33, 60);
    // Joined (gap 5) but offset: the joint rectangle leans 7.2 degrees off the pixels' angle.
    const std::vector<LineSegmentRect> merged = merge({segment(0, 10, 30, 10), segment(33, 14, 60, 14)});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_NEAR(merged[0].y1, 10.0, 1e-9);
    EXPECT_NEAR(merged[1].y1, 14.0, 1e-9);
    for (const LineSegmentRect& s : merged) EXPECT_GT(s.log_nfa, 0.0);

    // Without aligned pixels nothing passes.
    for (std::uint32_t i = 0; i < 80 * 40; ++i) angles_.data()[i] = geometric::kUndefinedAngle;
    EXPECT_TRUE(merge({segment(0, 10, 30, 10), segment(33, 14, 60, 14)}).empty());
}

TEST_F(CollinearMerge, NfaCheckKeepsAValidJoin) {
    align_row(10, 0, 60);
    const std::vector<LineSegmentRect> merged = merge({segment(0, 10, 30, 10), segment(33, 10, 60, 10)});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_GT(merged[0].log_nfa, 0.0);
    EXPECT_NEAR(merged[0].x2, 60.0, 1e-9);
}

}  // namespace
