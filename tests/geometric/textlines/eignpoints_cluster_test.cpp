/*
 * Checks how EignpointsCluster splits a point list into groups of near-collinear neighbours, using
 * small hand-computed layouts. Each test builds rows of points, clusters them with limits derived
 * from one distance d, then compares the groups and, in most tests, what is left of the input
 * list. That list is both input and output, so tests needing the original points copy them first.
 * Two tests also read the first, last or extreme points that the cluster object keeps after a
 * call.
 */
#include "geometric/textlines/eignpoints_cluster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using geometric::EignpointsCluster;
using P = geometric::Geocoordinate<float>;
using Points = std::vector<P>;
using Groups = std::vector<Points>;

// The constraints for an eignpoint distance d: neighbours nearer than 3 d, at most d from
// the line, the line within 20 degrees of the horizontal.
geometric::EignpointsClusteringConstraints constraints_for(float d, int minimum = 8) {
    geometric::EignpointsClusteringConstraints c;
    c.minGroupSize_ = minimum;
    c.set_eignpoint_dis(d);
    return c;
}

Points row(float x0, float y, int count, float step = 10.0f) {
    Points points;
    for (int i = 0; i < count; ++i) points.emplace_back(x0 + step * i, y);
    return points;
}

Points sorted(Points points) {
    // Growth order is not x order, so groups are compared after sorting; breaking ties on y makes
    // the order definite.
    std::sort(points.begin(), points.end(),
              [](const P& p, const P& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    return points;
}

TEST(EignpointsCluster, TenCollinearPointsMakeOneGroup) {
    Points points = row(0.0f, 100.0f, 10);
    const Points expected = points;
    EignpointsCluster cluster(constraints_for(10.0f));
    // The stale group must vanish: the result replaces the vector's contents rather than being
    // appended.
    Groups groups{{P(1, 1)}};
    EXPECT_TRUE(cluster.perform_eignpoints_clustering(points, groups));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], expected);
    EXPECT_TRUE(points.empty());
}

TEST(EignpointsCluster, SevenPointsMakeNoGroupButSetTheExtremePoints) {
    // One point short of the minimum of 8, so the list comes back untouched, yet the extreme
    // points are still recorded.
    Points points{{3, 1}, {1, 5}, {1, 2}, {7, 0}, {7, 9}, {4, 4}, {2, 2}};
    const Points given = points;
    EignpointsCluster cluster(constraints_for(10.0f));
    Groups groups;
    EXPECT_FALSE(cluster.perform_eignpoints_clustering(points, groups));
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(points, given);
    EXPECT_EQ(cluster.firstPoint_, P(3, 1));
    EXPECT_EQ(cluster.lastPoint_, P(2, 2));
    EXPECT_EQ(cluster.leftmostPoint_, P(1, 5));
    EXPECT_EQ(cluster.rightmostPoint_, P(7, 0));

    Points none;
    EXPECT_FALSE(cluster.perform_eignpoints_clustering(none, groups));
    // An empty list leaves the extreme points of the previous call in place.
    EXPECT_EQ(cluster.leftmostPoint_, P(1, 5));
}

TEST(EignpointsCluster, GrowsBothWaysAndKeepsInterleavedLinesApart) {
    // Two rows 40 apart, their points interleaved in the list and seeded mid-row.
    const Points upper = row(0.0f, 100.0f, 12);
    const Points lower = row(5.0f, 140.0f, 12);
    Points points;
    for (int i = 0; i < 12; ++i) {
        // Starts at index 6 and wraps, so the seed (60, 100) has neighbours on both sides. Points
        // of different rows are at least 40 apart, beyond the limit of 30.
        const int k = (i + 6) % 12;
        points.push_back(upper[static_cast<std::size_t>(k)]);
        points.push_back(lower[static_cast<std::size_t>(k)]);
    }
    EignpointsCluster cluster(constraints_for(10.0f));
    Groups groups;
    EXPECT_TRUE(cluster.perform_eignpoints_clustering(points, groups));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(sorted(groups[0]), upper);
    EXPECT_EQ(sorted(groups[1]), lower);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(cluster.firstPoint_, upper[6]);
    EXPECT_EQ(cluster.leftmostPoint_, upper[0]);
    EXPECT_EQ(cluster.rightmostPoint_, lower[11]);
}

TEST(EignpointsCluster, ACandidateThatTiltsTheLineIsRejectedAndTheTiltStays) {
    // (20, 9) lies 0.9 d from the group's line y = 0 but tilts its fit to 24 degrees; the
    // next candidate, 5 from y = 0, is then measured against the tilted line (13.4 away).
    const Points group{{0, 0}, {10, 0}};
    Points points{group[0], group[1], {20, 9}, {25, -5}};
    // A minimum of 2 lets the bare pair count as a group once both candidates are refused.
    EignpointsCluster cluster(constraints_for(10.0f, 2));
    Groups groups;
    cluster.perform_eignpoints_clustering(points, groups);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups[0], group);

    // Without the tilting candidate the other one is taken.
    Points untilted{group[0], group[1], {25, -5}};
    // Now (25, -5) is measured against y = 0: 5 away, under 10, and the new fit tilts only about
    // 12 degrees.
    cluster.perform_eignpoints_clustering(untilted, groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], (Points{group[0], group[1], {25, -5}}));
}

TEST(EignpointsCluster, ACandidateAtTheNeighbourLimitEndsTheGrowth) {
    Points points = row(0.0f, 50.0f, 8);
    points.emplace_back(100.0f, 50.0f);  // exactly 3 d beyond the last point
    EignpointsCluster cluster(constraints_for(10.0f));
    Groups groups;
    EXPECT_TRUE(cluster.perform_eignpoints_clustering(points, groups));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].size(), 8u);
    // The row ends at x = 70, so the gap is 30 and the test is strict; at x = 99 it is 29 and the
    // point joins.
    EXPECT_EQ(points, (Points{{100.0f, 50.0f}}));

    Points nearer = row(0.0f, 50.0f, 8);
    nearer.emplace_back(99.0f, 50.0f);
    EXPECT_TRUE(cluster.perform_eignpoints_clustering(nearer, groups));
    EXPECT_EQ(groups[0].size(), 9u);
}

TEST(EignpointsCluster, ASmallGroupIsDroppedAndTheNextSeedIsTheNewFirstPoint) {
    const Points small = row(0.0f, 0.0f, 5);
    const Points line = row(0.0f, 500.0f, 8);
    Points points = small;
    points.insert(points.end(), line.begin(), line.end());
    EignpointsCluster cluster(constraints_for(10.0f));
    Groups groups;
    EXPECT_TRUE(cluster.perform_eignpoints_clustering(points, groups));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], line);
    // The five points of the dropped group are consumed too, not handed back.
    EXPECT_TRUE(points.empty());
}

TEST(EignpointsCluster, KeepsTheLineNearTheHorizontal) {
    // A steep row (30 degrees) never passes the 20-degree test; a 15-degree row does.
    Points steep, shallow;
    for (int i = 0; i < 10; ++i) {
        // Neighbours lie about 11.5 apart, well under 30, so only the angle can refuse this row.
        steep.emplace_back(10.0f * i, 0.57735f * 10.0f * i);
        shallow.emplace_back(10.0f * i, 200.0f + 0.26795f * 10.0f * i);
    }
    EignpointsCluster cluster(constraints_for(10.0f));
    Groups groups;
    EXPECT_FALSE(cluster.perform_eignpoints_clustering(steep, groups));
    EXPECT_TRUE(cluster.perform_eignpoints_clustering(shallow, groups));
    EXPECT_EQ(groups.size(), 1u);
}

}  // namespace
