/*
 * Exercises the joining of index lists that share a member into disjoint sets, in bulk through two
 * functions that must agree on the same input, and one pair at a time on sets already built.
 */
#include "geometric/textlines/index_set_union.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Lists = std::vector<std::vector<int>>;
using Sets = std::vector<std::set<int>>;

struct UnionCase {
    std::string name;
    Lists lists;
    // Compared as a vector, so the order of the sets counts, while the order and repeats of
    // indices within a list do not: {5, 4} matches {4, 5}.
    Sets expected;
};

class IndexSetUnion : public ::testing::TestWithParam<UnionCase> {};

TEST_P(IndexSetUnion, JoinsListsThatShareAnIndex) {
    Sets sets;
    geometric::unite_overlapping_index_groups(GetParam().lists, sets);
    EXPECT_EQ(sets, GetParam().expected);

    Sets same;
    geometric::merge_index_sets(GetParam().lists, same);
    EXPECT_EQ(same, sets);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, IndexSetUnion,
    ::testing::Values(
        UnionCase{"None", {}, {}}, UnionCase{"Disjoint", {{0, 1}, {2, 3}, {5, 4}}, {{0, 1}, {2, 3}, {4, 5}}},
        // {1, 2} joins {0, 1}, which then overlaps {2, 3}: the later set keeps
        // its place and takes the union.
        UnionCase{"ChainedThroughALaterList", {{0, 1}, {2, 3}, {1, 2}}, {{0, 1, 2, 3}}},
        UnionCase{"JoinsTheFirstSetItMeets", {{0, 1}, {2, 3}, {7, 8}, {3, 0}, {9, 8}}, {{0, 1, 2, 3}, {7, 8, 9}}},
        UnionCase{"Repeated", {{4, 6}, {6, 4}, {4, 6}}, {{4, 6}}}),
    [](const ::testing::TestParamInfo<UnionCase>& info) { return info.param.name; });

TEST(IndexSetUnion, MergesOnePairAtATime) {
    Sets sets{{0, 1}, {5}, {1, 2}, {2, 9}};
    EXPECT_TRUE(geometric::merge_one_overlapping_pair(sets));
    // {0, 1} and {1, 2} share 1, and their union takes the later place, behind {5}. It now shares
    // 2 with {2, 9}, but that merge needs another call.
    EXPECT_EQ(sets, (Sets{{5}, {0, 1, 2}, {2, 9}}));
    EXPECT_TRUE(geometric::merge_one_overlapping_pair(sets));
    EXPECT_EQ(sets, (Sets{{5}, {0, 1, 2, 9}}));
    // False reports that no two sets overlap, so a caller can repeat the call until then.
    EXPECT_FALSE(geometric::merge_one_overlapping_pair(sets));

    Sets one{{3}};
    EXPECT_FALSE(geometric::merge_one_overlapping_pair(one));
}

TEST(IndexSetUnion, KeepsTheSetsItIsGiven) {
    Sets sets{{10, 11}};
    // The output is added to, not cleared: {1, 2} meets no set and is appended, while {11, 12}
    // extends the given set through 11.
    geometric::unite_overlapping_index_groups({{1, 2}, {11, 12}}, sets);
    EXPECT_EQ(sets, (Sets{{10, 11, 12}, {1, 2}}));
}

}  // namespace
