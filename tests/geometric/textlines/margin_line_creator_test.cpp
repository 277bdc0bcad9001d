// Margin lines from text lines: grouping the line ends, pairing left and right groups,
// the corners of the text blobs, the per-margin test, the comparison of paired margins and
// the merging of margins that run together.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometric/textlines/corresponding_pairs.h"
#include "geometric/textlines/margin_line_creator.h"
#include "listed_pageanalysis.h"
#include "support/case_names.h"

namespace {

using geometric::GeolineBase;
using geometric::MarginLineCreator;
using P = geometric::Geocoordinate<float>;
using Points = std::vector<P>;
using Groups = std::vector<Points>;
using Pairs = std::vector<std::pair<int, int>>;
using Lines = std::vector<GeolineBase>;

constexpr int W = 800;
constexpr int H = 600;

// The constraints of an eignpoint distance of 10: points within 5 of their margin, ends
// linked within 60, a frame of 10, margins merged within 10.
geometric::MarginConstraints constraints() {
    geometric::MarginConstraints c;
    c.set_eignpoint_dis(10.0f);
    return c;
}

// count points of the margin x = x0 + slope y, from y0 down, pitch apart.
Points margin(float x0, int count, float y0 = 40.0f, float slope = 0.0f, float pitch = 30.0f) {
    Points points;
    for (int i = 0; i < count; ++i) points.emplace_back(x0 + slope * (y0 + pitch * i), y0 + pitch * i);
    return points;
}

// A text line of three points from x0 to x1 on row y.
Points text_line(float x0, float x1, float y) { return {P(x0, y), P((x0 + x1) / 2, y), P(x1, y)}; }

struct LabelCase {
    std::string name;
    int left_count, right_count;
    Pairs pairs;
    std::vector<int> left, right;
};

class PairLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(PairLabels, PairedGroupsShareALabel) {
    const LabelCase& c = GetParam();
    std::vector<int> left{9, 9, 9, 9, 9}, right;
    MarginLineCreator::obtain_unique_margin_line_pair_indicator(c.pairs, left, c.left_count, right, c.right_count);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairLabels,
    ::testing::Values(LabelCase{"Unpaired", 2, 2, {}, {0, 1}, {2, 3}},
                      // base 5: left 0 and right 1 take 6, then left 2 takes right 1's label
                      LabelCase{"SharedRight", 3, 2, {{0, 1}, {2, 1}}, {6, 1, 6}, {3, 6}},
                      // base 4: labels 5 and 6 are made; the third pair gives right 1 the label of left 0
                      LabelCase{"ThirdPairJoinsTheFirst", 2, 2, {{0, 0}, {1, 1}, {0, 1}}, {5, 6}, {5, 5}},
                      LabelCase{"PairOfNoGroupPassedOver", 1, 1, {{0, 3}, {-1, 0}, {0, 0}}, {3}, {3}}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

TEST(CorrespondingPairs, PairsOfSharedTextLinesInOrder) {
    // line 3 is listed by right groups 1 and 2: the first wins
    const std::vector<std::vector<int>> left{{1, 0}, {2}, {3}, {9}};
    const std::vector<std::vector<int>> right{{2, 0}, {1, 3}, {3}};
    Pairs pairs{{7, 7}};
    geometric::CorrespondingPairs().search_corresponding_margins(left, right, pairs);
    EXPECT_EQ(pairs, (Pairs{{7, 7}, {0, 0}, {0, 1}, {1, 0}, {2, 1}}));
}

class MarginLineCreatorTest : public ::testing::Test {
protected:
    MarginLineCreator creator_{constraints(), W, H, nullptr};
};

// Ends 30 apart chain into one group however far the chain runs (each links to its nearest
// member); four lines at a margin are too few.
TEST_F(MarginLineCreatorTest, EndsChainIntoGroupsOfFiveOrMore) {
    Groups lines;
    for (int i = 0; i < 12; ++i) lines.push_back(text_line(100.0f + (i % 2), 700.0f - 3 * i, 40.0f + 30 * i));
    for (int i = 0; i < 4; ++i) lines.push_back(text_line(400.0f, 600.0f, 500.0f + 25 * i));
    Groups left, right;
    Pairs pairs;
    ASSERT_TRUE(creator_.identify_left_right_eignpoints(lines, left, right, pairs));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].size(), 12u);
    EXPECT_EQ(left[0].front(), P(100.0f, 40.0f));
    // the right ends of the twelve lines form one group, those of the four are too few
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].size(), 12u);
    EXPECT_EQ(pairs, (Pairs{{0, 0}}));
}

TEST_F(MarginLineCreatorTest, EndWithinReachOfTwoGroupsJoinsTheEarlier) {
    creator_.minGroupPointCount_ = 1;
    // left ends 100 and 200 start two groups; 150 is within 60 of both
    const Groups lines{text_line(100, 300, 100), text_line(200, 500, 100), text_line(150, 700, 100)};
    Groups left, right;
    Pairs pairs;
    ASSERT_TRUE(creator_.identify_left_right_eignpoints(lines, left, right, pairs));
    EXPECT_EQ(left, (Groups{{P(100, 100), P(150, 100)}, {P(200, 100)}}));
    EXPECT_EQ(right.size(), 3u);
    EXPECT_EQ(pairs, (Pairs{{0, 0}, {0, 2}, {1, 1}}));
}

// The 101st group outgrows the first block of membership lists; after the small groups go,
// the one surviving left group still pairs with the right group of its own lines.
TEST_F(MarginLineCreatorTest, MembershipFollowsGroupsPastTheFirstHundred) {
    Groups lines;
    // a hundred lines whose ends lie 100 apart: a hundred groups of one on each side
    for (int i = 0; i < 100; ++i)
        lines.push_back(text_line(100.0f * (i % 7), 100.0f * (i % 7) + 50.0f, 100.0f * (i / 7)));
    for (int i = 0; i < 5; ++i) lines.push_back(text_line(50.0f, 450.0f, 2000.0f + 20.0f * i));
    for (int i = 0; i < 5; ++i) lines.push_back(text_line(600.0f, 640.0f, 3000.0f + 20.0f * i));
    Groups left, right;
    Pairs pairs;
    ASSERT_TRUE(creator_.identify_left_right_eignpoints(lines, left, right, pairs));
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(left[0].front(), P(50.0f, 2000.0f));
    EXPECT_EQ(right[1].front(), P(640.0f, 3000.0f));
    EXPECT_EQ(pairs, (Pairs{{0, 0}, {1, 1}}));
}

// Each end becomes the corner of the regular text blob holding it; an end in no blob has no
// corner and is left out (not taken as the image's origin).
TEST(MarginPoints, CornersOfTheTextBlobs) {
    common::BasicImage page(400, 600, common::IMAGE_GRAY);
    textlines_test::ListedPageanalysis analysis(&page);
    analysis.add_regular(100, 80, 120, 100);
    analysis.add_regular(102, 130, 125, 150);
    analysis.add_irregular(128, 135, 140, 150);  // continues the second blob to the right
    const MarginLineCreator creator(constraints(), W, H, &analysis);
    const Groups ends{{P(110, 100), P(300, 300), P(113, 150)}};
    Groups corners;
    creator.formulate_margin_points(ends, corners, geometric::LEFT_MARGIN);
    EXPECT_EQ(corners, (Groups{{P(100, 100), P(102, 150)}}));
    creator.formulate_margin_points(ends, corners, geometric::RIGHT_MARGIN);
    EXPECT_EQ(corners, (Groups{{P(120, 100), P(140, 150)}}));
}

TEST_F(MarginLineCreatorTest, MarginTestKeepsStraightMarginsAwayFromTheFrame) {
    const Groups groups{margin(100, 8, 40, 0.05f),  // kept
                        margin(8, 8),               // inside the frame of 10
                        margin(300, 8, 40, 1.5f),   // 56 degrees off vertical
                        {P(500, 40), P(500, 70), P(500, 100), P(500, 130), P(500, 160),
                         P(520, 190)},     // 5 left: too few
                        margin(700, 12)};  // kept
    std::vector<int> indicator{10, 11, 12, 13, 14};
    Groups surviving{{P(1, 1)}};
    Lines lines;
    EXPECT_TRUE(creator_.eleminate_margin_points(groups, indicator, surviving, lines, geometric::LEFT_MARGIN));
    EXPECT_EQ(indicator, (std::vector<int>{10, 14}));
    ASSERT_EQ(surviving.size(), 2u);
    EXPECT_EQ(surviving[0], groups[0]);
    EXPECT_EQ(surviving[1], groups[4]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].angle(), 90.0 - std::atan(0.05) * 180.0 / M_PI, 1e-3);
    EXPECT_EQ(lines[1].b, 0.0);
    EXPECT_DOUBLE_EQ(-lines[1].c / lines[1].a, 700.0);

    // on the right side, the margin at 8 counts and the one at 700 is not near the edge 799
    EXPECT_TRUE(creator_.eleminate_margin_points(groups, indicator = {10, 11, 12, 13, 14}, surviving, lines,
                                                 geometric::RIGHT_MARGIN));
    EXPECT_EQ(indicator, (std::vector<int>{10, 11, 14}));
}

// The spread allowed before the far points are thinned out: twice maxPointDistance_ (5) for
// fewer than 11 points, three times for more. Two points 25 off a straight margin spread
// the distances by 10.5 among 10 points (dropped), by 10.1 among 11 (kept, thinned).
TEST_F(MarginLineCreatorTest, SpreadAllowedGrowsWithTheMargin) {
    for (const int count : {10, 11}) {
        Points points = margin(100, count);
        points[2].x += 25.0f;
        points[6].x += 25.0f;
        std::vector<int> indicator{0};
        Groups surviving;
        Lines lines;
        creator_.eleminate_margin_points({points}, indicator, surviving, lines, geometric::LEFT_MARGIN);
        ASSERT_EQ(surviving.size(), count == 10 ? 0u : 1u) << count;
        if (count == 11) {
            EXPECT_EQ(surviving[0].size(), 9u);
        }
    }
}

// Two margins of comparable length whose leans differ by more than the disparity: the one
// leaning more goes. A pair of very different lengths marks the shorter but, alone, gives
// false and removes nothing.
TEST_F(MarginLineCreatorTest, PairedMarginsAreComparedByLeanAndLength) {
    Groups left{margin(100, 10)};
    Groups right{margin(700, 10, 40, 0.4f)};  // 21.8 degrees off vertical
    Lines left_lines{GeolineBase(1, 0, -100)}, right_lines{GeolineBase(2.5, -1, -1750)};
    EXPECT_TRUE(creator_.compare_neighboring_margin_length_threshold(left, left_lines, {0}, right, right_lines, {0}));
    EXPECT_EQ(left.size(), 1u);
    EXPECT_TRUE(right.empty());
    EXPECT_TRUE(right_lines.empty());

    // heights 270 and 90 (ratio 1/3), counts 10 and 4 (ratio 0.4: the limit stays 0.5)
    right = {margin(700, 4)};
    right_lines = {GeolineBase(1, 0, -700)};
    EXPECT_FALSE(creator_.compare_neighboring_margin_length_threshold(left, left_lines, {0}, right, right_lines, {0}));
    EXPECT_EQ(right.size(), 1u);

    // no shared label, or no margin on a side: nothing to compare
    EXPECT_TRUE(creator_.compare_neighboring_margin_length_threshold(left, left_lines, {0}, right, right_lines, {1}));
    Groups none;
    Lines no_lines;
    EXPECT_TRUE(creator_.compare_neighboring_margin_length_threshold(left, left_lines, {0}, none, no_lines, {}));
}

// Balanced pairs (counts within a factor of two) lower the length limit by 0.1 each, within
// one comparison: the third pair is held to 0.2, and the next comparison starts again at 0.5.
TEST_F(MarginLineCreatorTest, BalancedPairsLowerTheLengthLimitForOneComparison) {
    auto compare = [this](float third_ratio) {
        Groups left{margin(100, 10), margin(300, 10), margin(500, 10)};
        Groups right{margin(200, 10), margin(400, 10), margin(600, 6, 40, 0.0f, 270.0f * third_ratio / 5)};
        Lines left_lines{GeolineBase(1, 0, -100), GeolineBase(1, 0, -300), GeolineBase(1, 0, -500)};
        Lines right_lines{GeolineBase(1, 0, -200), GeolineBase(1, 0, -400), GeolineBase(1, 0, -600)};
        creator_.compare_neighboring_margin_length_threshold(left, left_lines, {0, 1, 2}, right, right_lines,
                                                             {0, 1, 2});
        return right.size();
    };
    EXPECT_EQ(compare(0.25f), 3u);  // 0.25 >= 0.2: compared by lean, kept
    EXPECT_EQ(compare(0.25f), 3u);
    EXPECT_EQ(creator_.minLengthRatio_, 0.5f);
    EXPECT_EQ(compare(0.15f), 2u);  // below 0.2: the short margin goes
}

// Margin lines crossing the middle row at 10, 12 and 200, merged within 5: the first two
// become one group at the place of the first.
TEST_F(MarginLineCreatorTest, MarginsRunningTogetherMerge) {
    creator_.maxMergeGap_ = 5.0f;
    const Groups groups{margin(10, 6), margin(12, 6, 220.0f), margin(200, 8)};
    const Lines lines{GeolineBase(1, 0, -10), GeolineBase(1, 0, -12), GeolineBase(1, 0, -200)};
    Groups merged;
    Lines merged_lines;
    std::vector<double> weights{5.0, 5.0, 5.0, 5.0};
    creator_.merge_margin_lines(groups, lines, merged, merged_lines, weights);
    ASSERT_EQ(merged.size(), 2u);
    Points pooled = groups[0];
    pooled.insert(pooled.end(), groups[1].begin(), groups[1].end());
    EXPECT_EQ(merged[0], pooled);
    EXPECT_EQ(merged[1], groups[2]);
    ASSERT_EQ(merged_lines.size(), 2u);
    for (const P& p : pooled) EXPECT_LT(merged_lines[0].distance_to_point(p.x, p.y), 1.5);
    EXPECT_DOUBLE_EQ(-merged_lines[1].c / merged_lines[1].a, 200.0);
    ASSERT_EQ(weights.size(), 2u);
    // the pooled margin has the larger spread: |v - (0 + v)| / v = 0; the exact one
    // |0 - v| / v times its share of points, 8 / 12
    EXPECT_NEAR(weights[0], 0.0, 1e-6);
    EXPECT_DOUBLE_EQ(weights[1], 8.0 / 12.0);

    creator_.maxMergeGap_ = 1.0f;
    creator_.merge_margin_lines(groups, lines, merged, merged_lines, weights);
    EXPECT_EQ(merged, groups);
}

// count text lines from x = left to right, 30 apart from y = 40.
Groups page_lines(int count, float right, float left = 100.0f) {
    Groups lines;
    for (int i = 0; i < count; ++i) lines.push_back(text_line(left, right, 40.0f + 30.0f * i));
    return lines;
}

TEST_F(MarginLineCreatorTest, TwoMarginsFarApartAreTheResult) {
    Groups groups{{P(1, 1)}};
    Lines lines{GeolineBase(1, 1, 1)};
    std::vector<double> weights{3.0};
    ASSERT_TRUE(creator_.perform_margin_line_formulation(page_lines(12, 700), groups, lines, weights));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(-lines[0].c / lines[0].a, 100.0, 1e-9);
    EXPECT_NEAR(-lines[1].c / lines[1].a, 700.0, 1e-9);
    EXPECT_EQ(groups, (Groups{margin(100, 12), margin(700, 12)}));
    EXPECT_EQ(weights, (std::vector<double>{1.0, 1.0}));
    // the relaxation for long margins (12 > 2 x 5) does not outlast the call
    EXPECT_EQ(creator_.maxAngleDisparity_, 15.0f);
    EXPECT_EQ(creator_.minLengthRatio_, 0.5f);

    // 100 and 150 are less than 0.2 x 300 apart
    MarginLineCreator narrow(constraints(), 300, H, nullptr);
    EXPECT_FALSE(narrow.perform_margin_line_formulation(page_lines(10, 150), groups, lines, weights));
    EXPECT_EQ(lines.size(), 2u);
}

// A ragged right side leaves one margin: its line comes out with the weight 1.0, and false.
// With no margin at all nothing is handed out, not even a weight without a line.
TEST_F(MarginLineCreatorTest, ASingleMarginIsHandedOutAlone) {
    Groups text = page_lines(10, 700);
    // right ends zigzag 20 pixels: one group, but no point near its line
    for (std::size_t i = 0; i < text.size(); ++i) text[i].back().x = 700.0f + 20.0f * static_cast<float>(i % 2);
    Groups groups;
    Lines lines;
    std::vector<double> weights;
    EXPECT_FALSE(creator_.perform_margin_line_formulation(text, groups, lines, weights));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(-lines[0].c / lines[0].a, 100.0);
    EXPECT_EQ(weights, (std::vector<double>{1.0}));
    EXPECT_EQ(groups, (Groups{margin(100, 10)}));

    // both margins inside the frame of a 110 pixel wide image
    MarginLineCreator tight(constraints(), 110, H, nullptr);
    Groups untouched{{P(1, 1)}};
    Lines no_lines;
    std::vector<double> no_weights;
    EXPECT_FALSE(tight.perform_margin_line_formulation(page_lines(10, 105, 5), untouched, no_lines, no_weights));
    EXPECT_EQ(untouched, (Groups{{P(1, 1)}}));
    EXPECT_TRUE(no_lines.empty());
    EXPECT_TRUE(no_weights.empty());
}

}  // namespace
