/*
 * Checks how candidate lines become ranked pairs. Line records are turned into weights and
 * positions, a top-k step orders indices by value, and the selector scores pairs by both weights
 * and their distance. The uniform ranking first thins a long list by position, which the
 * distributor does on positions rescaled to 0..1. The tests also pin which outputs are appended to
 * and which are replaced, and that results refer to the caller's indices. A last test covers the
 * merging of point groups.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/image/geometricexception.h"
#include "geometric/lines/balanced_point_distributor.h"
#include "geometric/lines/line_weightor.h"
#include "geometric/lines/merged_point_groups.h"
#include "geometric/lines/priority_selector.h"
#include "geometric/lines/top_k_indices.h"
#include "support/case_names.h"

namespace {

using geometric::BalancedPointDistributor;
using geometric::Geocoordinate;
using geometric::LineWeightor;
using geometric::PrioritySelector;
using Pairs = std::vector<std::pair<int, int>>;
using PairSet = std::set<std::pair<int, int>>;

// Sets just the three fields the weightings are given here; the rest of the record keeps its
// defaults.
LineWeightor rating(double value, int count, float position = 0.0f) {
    LineWeightor line;
    line.value = value;
    line.point_count = count;
    line.position = position;
    return line;
}

// A weight is |value - (smallest + largest)| / largest, times count / largest count, so the
// smallest value scores highest. Value 0.1 with 40 points gives 0.3 / 0.3 x 1 = 1, and 0.3 with 20
// points gives 0.1 / 0.3 x 0.5, about 0.167.
TEST(LineSelfWeighting, ValueAgainstTheExtremesTimesTheShareOfPoints) {
    // Extremes 0.1 and 0.3 are kept in single precision, and so is their sum.
    const std::vector<LineWeightor> lines = {rating(0.1, 40), rating(0.2, 10), rating(0.3, 20)};
    // The old entry must disappear, since the weights are replaced and not appended.
    std::vector<double> weights = {9.0};
    geometric::obtain_line_self_weighting(lines, weights);
    // The addition has to happen in float before widening. A sum made in double differs in the
    // last bits and would fail the exact comparisons below.
    const double sum = static_cast<double>(0.1f + 0.3f);
    const double max = static_cast<double>(0.3f);
    ASSERT_EQ(weights.size(), 3u);
    EXPECT_EQ(weights[0], std::fabs(0.1 - sum) / max * (40.0 / 40.0));
    EXPECT_EQ(weights[1], std::fabs(0.2 - sum) / max * (10.0 / 40.0));
    EXPECT_EQ(weights[2], std::fabs(0.3 - sum) / max * (20.0 / 40.0));
    EXPECT_NEAR(weights[0], 1.0, 1e-7);
    EXPECT_NEAR(weights[2], 1.0 / 3.0 * 0.5, 1e-7);

    // No lines at all must still clear the three weights left from the first call.
    geometric::obtain_line_self_weighting({}, weights);
    EXPECT_TRUE(weights.empty());
}

TEST(LineSelfWeighting, ZeroLargestValueOrCountGivesFiniteWeights) {
    std::vector<double> weights;
    // With a largest value of 0 the quotient would be 0 / 0. The value factor counts as 1 instead,
    // leaving the shares 10/10 and 5/10.
    geometric::obtain_line_self_weighting({rating(0.0, 10), rating(0.0, 5)}, weights);
    EXPECT_EQ(weights, (std::vector<double>{1.0, 0.5}));

    // With no points anywhere the share counts as 1, leaving |1 - 4| / 3 = 1 and |3 - 4| / 3 =
    // 1/3.
    geometric::obtain_line_self_weighting({rating(1.0, 0), rating(3.0, 0)}, weights);
    EXPECT_EQ(weights, (std::vector<double>{1.0, 1.0 / 3.0}));
}

TEST(LinePositionWeighting, AppendsThePositionsWidened) {
    // Unlike the weights, positions are appended, so the 7 stays in front.
    std::vector<double> positions = {7.0};
    geometric::obtain_line_positon_weighting({rating(0, 0, 1.5f), rating(0, 0, 0.1f)}, positions);
    EXPECT_EQ(positions, (std::vector<double>{7.0, 1.5, static_cast<double>(0.1f)}));
}

// Each row: k, comparator, indices appended after the marker -1.
struct TopKCase {
    int k;
    bool descending;
    std::vector<int> expected;
};

class TopKIndices : public ::testing::TestWithParam<TopKCase> {};

// Equal values keep their input order: 3 stands at 0 and 2, 1 stands at 1 and 4. Descending order
// is therefore 0, 2, 3, 1, 4, and k = 4 cuts off the last.
TEST_P(TopKIndices, StableOrderCutAtK) {
    const TopKCase c = GetParam();
    const std::vector<double> values = {3.0, 1.0, 3.0, 2.0, 1.0};
    const auto comparator = c.descending ? geometric::descending_comparator : geometric::ascending_comparator;
    std::vector<int> indices = {-1};
    geometric::obtain_top_k_indices(values, indices, c.k, comparator);
    std::vector<int> expected = {-1};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(indices, expected);

    // The variant that also delivers values returns how many it took, which is less than k when
    // the input runs out.
    std::vector<double> sorted;
    std::vector<int> plain;
    EXPECT_EQ(geometric::obtain_top_k_values_and_indices(values, sorted, plain, c.k, comparator),
              static_cast<int>(c.expected.size()));
    ASSERT_EQ(sorted.size(), c.expected.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i], values[c.expected[i]]);
}

std::string top_k_indices_name(const ::testing::TestParamInfo<TopKCase>& info) {
    const TopKCase& c = info.param;
    return case_names::join("K", c.k, c.descending ? "Descending" : "Ascending");
}

// A k of 10 exceeds the five values and yields them all; 0 and -3 yield none and leave the marker
// alone.
INSTANTIATE_TEST_SUITE_P(Table, TopKIndices,
                         ::testing::Values(TopKCase{2, true, {0, 2}}, TopKCase{4, true, {0, 2, 3, 1}},
                                           TopKCase{10, false, {1, 4, 3, 0, 2}}, TopKCase{0, true, {}},
                                           TopKCase{-3, false, {}}),
                         top_k_indices_name);

TEST(PrioritySelector, StrongLinesFarApartComeFirst) {
    const PrioritySelector selector;
    EXPECT_EQ(selector.top_k, 10);
    Pairs pairs;
    selector.obtain_natural_priority_array({1.0, 1.0, 0.5}, {0.0, 10.0, 5.0}, pairs);
    // Scores: (0, 1) 1 x 1 x 10; (0, 2) and (1, 2) 1 x 0.5 x 5.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], std::make_pair(0, 1));
    // Both remaining pairs score 2.5, so their mutual order is left open and they are compared as
    // a set.
    EXPECT_EQ(PairSet(pairs.begin() + 1, pairs.end()), (PairSet{{0, 2}, {1, 2}}));

    // Only the top_k heaviest lines are paired, the heavier first in each pair.
    Pairs top_two;
    PrioritySelector(2).obtain_natural_priority_array({0.2, 0.9, 0.5}, {0.0, 1.0, 9.0}, top_two);
    EXPECT_EQ(top_two, (Pairs{{1, 2}}));

    // One line cannot form a pair, which is an empty result and not an error.
    Pairs none;
    selector.obtain_natural_priority_array({1.0}, {3.0}, none);
    EXPECT_TRUE(none.empty());
    EXPECT_THROW(selector.obtain_natural_priority_array({1.0, 2.0}, {3.0}, none), geometric::Geometricexception);
    EXPECT_THROW(selector.obtain_uniform_priority_array({1.0, 2.0}, {3.0}, none), geometric::Geometricexception);
}

// Multiplying by 7 modulo n shuffles the steps without repeats as long as n is not a multiple of
// 7, which holds for 12 and 20. The 0.001 term stays far below one 0.37 step, so no two weights
// tie and the ranking is determined.
std::vector<double> distinct_weights(int n) {
    std::vector<double> weights;
    for (int i = 0; i < n; ++i) weights.push_back(1.0 + 0.37 * ((i * 7) % n) + 0.001 * i);
    return weights;
}

// Ten of the twelve lines are paired, giving 10 x 9 / 2 = 45. Positions 90 to 100 are crowded
// beside the lone 5, so thinning by position would show as a difference.
TEST(PrioritySelector, UniformRankingOfTwelveLinesIsTheNaturalOne) {
    const std::vector<double> weights = distinct_weights(12);
    const std::vector<double> positions = {5, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100};
    Pairs natural, uniform;
    const PrioritySelector selector;
    selector.obtain_natural_priority_array(weights, positions, natural);
    selector.obtain_uniform_priority_array(weights, positions, uniform);
    EXPECT_EQ(natural.size(), 45u);
    EXPECT_EQ(uniform, natural);
}

TEST(PrioritySelector, UniformRankingOfEvenlySpreadLinesKeepsThemAll) {
    // Twenty lines at positions 19, 18, ..., 0: the spread keeps every line, and the pairs
    // come back in the caller's line indices.
    const std::vector<double> weights = distinct_weights(20);
    std::vector<double> positions;
    // Neighbours are 1/19 of the span apart, about 0.053 and just over the gap of 0.05. The
    // falling order makes rank by position differ from index, so a missing translation back would
    // show.
    for (int i = 0; i < 20; ++i) positions.push_back(19.0 - i);
    Pairs natural, uniform;
    const PrioritySelector selector;
    selector.obtain_natural_priority_array(weights, positions, natural);
    selector.obtain_uniform_priority_array(weights, positions, uniform);
    EXPECT_EQ(uniform, natural);
}

// Collects the distinct lines behind the pairs. A line that was chosen but never paired would not
// appear.
std::set<int> lines_in(const Pairs& pairs) {
    std::set<int> lines;
    for (const auto& p : pairs) {
        lines.insert(p.first);
        lines.insert(p.second);
    }
    return lines;
}

TEST(PrioritySelector, UniformRankingShrinksTheGapUntilFiveLinesAreChosen) {
    // Ends at 0 and 1000 and eleven lines 3 apart from 500 to 530. Gap 0.05 crosses the cluster
    // in one step (four lines); gap 0.01 adds two lines inside it.
    std::vector<double> positions = {0};
    for (int k = 0; k < 11; ++k) positions.push_back(500 + 3 * k);
    positions.push_back(1000);
    Pairs pairs;
    PrioritySelector().obtain_uniform_priority_array(std::vector<double>(13, 1.0), positions, pairs);
    const std::set<int> lines = lines_in(pairs);
    EXPECT_EQ(lines.size(), 6u);
    // Six lines paired with one another give 6 x 5 / 2 = 15, so no pair is dropped or repeated.
    EXPECT_EQ(pairs.size(), 15u);
    // These are the two ends and the cluster's edges at 500 and 530. Which two inner lines join
    // them is deliberately left open.
    for (int line : {0, 1, 11, 12}) EXPECT_EQ(lines.count(line), 1u) << line;
}

TEST(PrioritySelector, UniformRankingStopsWhenTooFewDistinctPositions) {
    // Eleven lines share the middle position: no gap ever picks more than three lines.
    std::vector<double> positions = {0};
    for (int k = 0; k < 11; ++k) positions.push_back(50);
    positions.push_back(100);
    Pairs pairs;
    PrioritySelector().obtain_uniform_priority_array(std::vector<double>(13, 1.0), positions, pairs);
    // Of the eleven lines at 50, the last one, index 11, stands for the position.
    EXPECT_EQ(lines_in(pairs), (std::set<int>{0, 11, 12}));

    // With no spread at all, the first and last line still form a pair, even though their distance
    // is 0.
    Pairs same;
    PrioritySelector().obtain_uniform_priority_array(std::vector<double>(13, 1.0), std::vector<double>(13, 4.0), same);
    EXPECT_EQ(same, (Pairs{{0, 12}}));
}

TEST(BalancedPointDistributor, DensePositionsKeepEveryPoint) {
    BalancedPointDistributor distributor(20);
    EXPECT_EQ(distributor.target_gap, 0.05);
    EXPECT_EQ(distributor.min_count, 5);
    std::vector<double> positions;
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) {
        positions.push_back(3.0 + 2.0 * i);
        expected.push_back(i);
    }
    std::vector<int> chosen;
    EXPECT_TRUE(distributor.perform_path_searching(positions, chosen));
    EXPECT_EQ(chosen, expected);
    // The caller's positions are rescaled in place to (p - 3) / 38, so entry 10, which was 23,
    // becomes 20/38.
    EXPECT_EQ(positions.front(), 0.0);
    EXPECT_EQ(positions[10], 20.0 / 38.0);
    EXPECT_EQ(positions.back(), 1.0);
}

TEST(BalancedPointDistributor, SparsePositionsKeepTheEndsAndAddToEarlierChoices) {
    BalancedPointDistributor distributor(20);
    // 0, 0.4 and 1 after rescaling: the middle point makes the path cheaper. Four indices in
    // all are fewer than five.
    std::vector<double> positions = {10, 14, 20};
    // Earlier choices are kept: the path adds 0, 1 and 2, and the result is sorted with the
    // repeated 1 held once.
    std::vector<int> chosen = {7, 1};
    EXPECT_FALSE(distributor.perform_path_searching(positions, chosen));
    EXPECT_EQ(chosen, (std::vector<int>{0, 1, 2, 7}));

    // A zero span cannot be divided by; the positions become 0 and just the two ends are chosen.
    std::vector<double> equal = {5, 5, 5};
    std::vector<int> ends;
    EXPECT_FALSE(distributor.perform_path_searching(equal, ends));
    EXPECT_EQ(ends, (std::vector<int>{0, 2}));
    EXPECT_EQ(equal, (std::vector<double>{0, 0, 0}));
}

// Member 0 brings in the first set, member 1 belongs to none and stands alone, member 2 is already
// used, and members 3 and 4 bring in the other sets. Points follow index order within a set, so 2
// precedes 3. The empty group present beforehand is discarded.
TEST(MergedPointGroups, FirstHoldingSetJoinsItsMembers) {
    std::vector<std::vector<Geocoordinate<float>>> members;
    for (int i = 0; i < 5; ++i) members.push_back({Geocoordinate<float>(i, 10.0f * i)});
    const auto& m = members;
    // Member 2 is used by the first set and still adds its points to the second; index 9 names
    // no member.
    const std::vector<std::set<int>> groups = {{0, 2}, {3, 2}, {4, 9}};
    std::vector<std::vector<Geocoordinate<float>>> merged = {{}};
    geometric::obtain_merged_point_groups(groups, members, merged);
    const std::vector<std::vector<Geocoordinate<float>>> expected = {{m[0][0], m[2][0]},
                                                                     {m[1][0]},
                                                                     {m[2][0], m[3][0]},
                                                                     {m[4][0]}};
    EXPECT_EQ(merged, expected);
}

}  // namespace
