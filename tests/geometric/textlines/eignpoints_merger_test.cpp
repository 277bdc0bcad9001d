#include "geometric/textlines/eignpoints_merger.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/image/image.h"
#include "geometric/textlines/listed_pageanalysis.h"

namespace {

using geometric::EignpointsMerger;
using P = geometric::Geocoordinate<float>;
using Points = std::vector<P>;
using Groups = std::vector<Points>;
using textlines_test::ListedPageanalysis;

geometric::EignpointsMergerConstraints constraints_for(float d) {
    geometric::EignpointsMergerConstraints c;
    c.set_eignpoint_dis(d);
    return c;
}

// count points from x0, 10 apart, on the line y = y0 + slope (x - x0); each point is the
// bottom centre of a regular 9 x 15 blob of the analysis.
Points text_row(ListedPageanalysis& analysis, float x0, float y0, int count, float slope = 0.0f) {
    Points points;
    for (int i = 0; i < count; ++i) {
        const float x = x0 + 10.0f * i;
        const float y = y0 + slope * (x - x0);
        points.emplace_back(x, y);
        analysis.add_regular(static_cast<int>(x) - 4, static_cast<int>(y) - 14, static_cast<int>(x) + 4,
                             static_cast<int>(y));
    }
    return points;
}

Points joined(const Points& first, const Points& second) {
    Points all = first;
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

class EignpointsMergerTest : public ::testing::Test {
protected:
    common::BasicImage page_{400, 600, common::IMAGE_GRAY};
    ListedPageanalysis analysis_{&page_};
};

TEST_F(EignpointsMergerTest, OneGroupIsNothingToMerge) {
    EignpointsMerger merger(&analysis_, constraints_for(10.0f));
    Groups merged{{P(1, 1)}};
    EXPECT_FALSE(merger.perform_eignpoint_group_merge({text_row(analysis_, 100, 200, 8)}, merged));
    EXPECT_EQ(merged, (Groups{{P(1, 1)}}));
}

TEST_F(EignpointsMergerTest, GroupsOnOneBaselineMergeAcrossTheGap) {
    // The first group ends at x = 300 and its text continues through a mark to x = 310;
    // the second starts at x = 315 (d = 10: limits 20 and 2.5).
    const Points first = text_row(analysis_, 230, 200, 8);
    const Points second = text_row(analysis_, 315, 200, 8);
    analysis_.add_irregular(305, 196, 310, 200);
    EignpointsMerger merger(&analysis_, constraints_for(10.0f));
    Groups merged;
    EXPECT_TRUE(merger.perform_eignpoint_group_merge({first, second}, merged));
    EXPECT_EQ(merged, (Groups{joined(first, second)}));
}

TEST_F(EignpointsMergerTest, GroupsFiveRowsApartStaySeparate) {
    const Points first = text_row(analysis_, 230, 200, 8);
    const Points second = text_row(analysis_, 315, 205, 8);
    analysis_.add_irregular(305, 196, 310, 200);
    EignpointsMerger merger(&analysis_, constraints_for(10.0f));
    Groups merged;
    EXPECT_TRUE(merger.perform_eignpoint_group_merge({first, second}, merged));
    EXPECT_EQ(merged, (Groups{first, second}));
}

TEST_F(EignpointsMergerTest, MergesTransitivelyInIndexOrder) {
    // Three pieces of one line listed out of order: 2 continues 0, 1 continues 2.
    const Points left = text_row(analysis_, 20, 100, 8);
    const Points right = text_row(analysis_, 200, 100, 8);
    const Points middle = text_row(analysis_, 110, 100, 8);
    const Points other = text_row(analysis_, 20, 300, 8);
    analysis_.add_irregular(95, 90, 100, 100);
    analysis_.add_irregular(185, 90, 190, 100);
    EignpointsMerger merger(&analysis_, constraints_for(10.0f));
    Groups merged;
    EXPECT_TRUE(merger.perform_eignpoint_group_merge({left, right, middle, other}, merged));
    EXPECT_EQ(merged, (Groups{joined(joined(left, right), middle), other}));
}

TEST_F(EignpointsMergerTest, AGroupThatReachesItsOwnStartIsPassedOver) {
    // A group shorter than 2 d meets its own left end first; the search goes on to the next
    // group instead of abandoning the page.
    Points short_group;
    for (int i = 0; i < 8; ++i) {
        short_group.emplace_back(100.0f + 2.0f * i, 50.0f);
        analysis_.add_regular(100 + 2 * i - 1, 40, 100 + 2 * i + 1, 50);
    }
    const Points next = text_row(analysis_, 125, 50, 8);
    EignpointsMerger merger(&analysis_, constraints_for(10.0f));
    Groups merged;
    EXPECT_TRUE(merger.perform_eignpoint_group_merge({short_group, next}, merged));
    EXPECT_EQ(merged, (Groups{joined(short_group, next)}));
}

TEST_F(EignpointsMergerTest, AnEndOutsideTheTextContinuesNowhere) {
    // No blobs: every continuation comes back as (0, 0), which is no place on the page even
    // though the second group starts 6 pixels from it on the same line.
    const Points first{{100, 3}, {110, 3}, {120, 3}};
    const Points second{{5, 3}, {15, 3}, {25, 3}};
    EignpointsMerger merger(&analysis_, constraints_for(10.0f));
    Groups merged;
    EXPECT_TRUE(merger.perform_eignpoint_group_merge({first, second}, merged));
    EXPECT_EQ(merged, (Groups{first, second}));
}

TEST(EignpointsMerger, WithoutAnAnalysisALineContinuesAtItsLastPoint) {
    const Points first{{230, 200}, {260, 200}, {300, 200}};
    const Points second{{315, 200}, {345, 200}};
    EignpointsMerger merger(nullptr, constraints_for(10.0f));
    Groups merged;
    EXPECT_TRUE(merger.perform_eignpoint_group_merge({first, second}, merged));
    EXPECT_EQ(merged, (Groups{joined(first, second)}));
}

TEST_F(EignpointsMergerTest, RecordsTheEndsOfTheTextLines) {
    // A rising line (its right end higher than every left end), a flat one and a falling
    // one (its right end lowest).
    const Points rising = text_row(analysis_, 50, 100, 8, -0.2f);
    const Points flat = text_row(analysis_, 20, 200, 8);
    const Points falling = text_row(analysis_, 80, 300, 10, 0.1f);
    EignpointsMerger merger(&analysis_, constraints_for(10.0f));
    Groups merged;
    EXPECT_TRUE(merger.perform_eignpoint_group_merge({rising, flat, falling}, merged));
    EXPECT_EQ(merged.size(), 3u);
    EXPECT_EQ(merger.topPoint_, rising.back());
    EXPECT_EQ(merger.bottomPoint_, falling.back());
    EXPECT_EQ(merger.leftPoint_, flat.front());
    EXPECT_EQ(merger.rightPoint_, falling.back());

    // A flat top line keeps its left end as the top point.
    Groups level{text_row(analysis_, 50, 100, 8), flat};
    EXPECT_TRUE(merger.perform_eignpoint_group_merge(level, merged));
    EXPECT_EQ(merger.topPoint_, level[0].front());
}

}  // namespace
