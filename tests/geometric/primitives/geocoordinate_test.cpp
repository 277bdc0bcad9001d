/*
 * Checks the point type and its three nearest-neighbour searches: over a whole list, over a list
 * minus points equal to the caller, and over a list minus chosen indices. They hand back a
 * distance and an index through reference arguments, and the index counts positions in the list
 * passed in. The cases with no candidate show what those arguments then hold.
 */
#include "geometric/primitives/geocoordinate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using Point = geometric::Geocoordinate<float>;

TEST(Geocoordinate, ConstructionAndComparison) {
    EXPECT_EQ(geometric::Geocoordinate<int>(), geometric::Geocoordinate<int>(0, 0));
    const geometric::Geocoordinate<int> both(7);
    EXPECT_EQ(both.x, 7);
    EXPECT_EQ(both.y, 7);
    Point p;
    p.set(1.5f, -2.0f);
    EXPECT_TRUE(p == Point(1.5f, -2.0f));
    EXPECT_FALSE(p != Point(1.5f, -2.0f));
    // Float points compare exactly; -2.000001f is only a few float steps from -2 but already
    // differs.
    EXPECT_TRUE(p != Point(1.5f, -2.000001f));
    EXPECT_TRUE(geometric::Geocoordinate<double>(1.0, 2.0) != geometric::Geocoordinate<double>(1.0, 2.5));
}

TEST(Geocoordinate, NearestDistanceTakesTheFirstSmallest) {
    const std::vector<Point> points{{3, 4}, {0, 5}, {-5, 0}, {1, 1}};
    float distance = -1;
    int index = -1;
    Point(0, 0).nearest_distance(points, distance, index);
    EXPECT_EQ(index, 3);
    EXPECT_FLOAT_EQ(distance, 1.4142135f);

    // All three points are 5 away, so the first one wins the tie.
    Point(10, 0).nearest_distance({{13, 4}, {10, 5}, {6, 3}}, distance, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(distance, 5.0f);
}

TEST(Geocoordinate, ExcludeItselfSkipsAnEqualPoint) {
    const std::vector<Point> points{{2, 2}, {4, 2}, {2, 5}};
    float distance = -1;
    int index = -1;
    Point(2, 2).nearest_distance_exclude_itself(points, distance, index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(distance, 2.0f);

    // With no other point left, the index is reset to 0 and the distance is the starting bound
    // 1e10, so index 0 alone does not prove a match.
    Point(2, 2).nearest_distance_exclude_itself({{2, 2}}, distance, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(distance, 1e10f);
}

// Each row: excluded indices, the list the caller then holds, expected distance and index.
struct SelectedCase {
    std::vector<int> excluded, sorted;
    float distance;
    int index;
};

class NearestWithSelectedPoints : public ::testing::TestWithParam<SelectedCase> {};

TEST_P(NearestWithSelectedPoints, IndexRefersToTheCallersList) {
    const SelectedCase c = GetParam();
    const std::vector<Point> points{{1, 0}, {5, 0}, {2, 0}};
    std::vector<int> excluded = c.excluded;
    float distance = -1;
    // Lets the last row show that the index is not written when everything is excluded.
    int index = -7;
    Point(0, 0).nearest_distance_with_selected_points(points, distance, index, excluded);
    // The exclusion list is sorted in the caller's own vector: {2, 0} comes back as {0, 2}.
    EXPECT_EQ(excluded, c.sorted);
    EXPECT_EQ(distance, c.distance);
    EXPECT_EQ(index, c.index);
}

std::string nearest_with_selected_points_name(const ::testing::TestParamInfo<SelectedCase>& info) {
    const SelectedCase& c = info.param;
    return case_names::join("Excluded", c.excluded);
}

// Excluding 0 leaves (2, 0) as nearest. Its index must be 2, as in the full list, not 1 as in a
// list with the excluded point removed.
INSTANTIATE_TEST_SUITE_P(Table, NearestWithSelectedPoints,
                         ::testing::Values(SelectedCase{{0}, {0}, 2.0f, 2}, SelectedCase{{2, 0}, {0, 2}, 5.0f, 1},
                                           SelectedCase{{1}, {1}, 1.0f, 0}, SelectedCase{{}, {}, 1.0f, 0},
                                           SelectedCase{{0, 1, 2}, {0, 1, 2}, 10000.0f, -7}),
                         nearest_with_selected_points_name);

}  // namespace
