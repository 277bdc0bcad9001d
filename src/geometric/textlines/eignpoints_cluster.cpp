/*
 * Grows point groups greedily from a shrinking list. The clustering loop takes the first remaining
 * point as a seed, extends the group from its back and then from its front, and keeps it when it
 * is large enough. Each extension steps to the nearest unexamined point and lets the line checks,
 * which also update the running line, decide whether to take it. Taken points leave the list
 * before the next extension, so no list entry lands in two groups and the result depends on the
 * input order.
 */
#include "geometric/textlines/eignpoints_cluster.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometric/lines/line_angle_comparator.h"
#include "geometric/textlines/eignpoint_line_fitting.h"
#include "geometric/textlines/point_list_measures.h"

namespace geometric {

namespace {

// (1, 0, -p.x) when the two share a column (within FLT_EPSILON), else (slope, -1, intercept).
GeolineBase line_of_two_points(const Geocoordinate<float>& p, const Geocoordinate<float>& q) {
    // Guards the division below. For (10, 5) and (20, 7) the slope is 0.2 and the intercept 7 -
    // 0.2 * 20 = 3.
    if (std::fabs(p.x - q.x) <= FLT_EPSILON) return GeolineBase(1.0, 0.0, -static_cast<double>(p.x));
    const double slope = static_cast<double>(p.y - q.y) / static_cast<double>(p.x - q.x);
    return GeolineBase(slope, -1.0, q.y - slope * q.x);
}

}  // namespace

EignpointsCluster::EignpointsCluster(const EignpointsClusteringConstraints& constraints) : constraints_(constraints) {}

bool EignpointsCluster::perform_eignpoints_clustering(std::vector<Geocoordinate<float>>& points,
                                                      std::vector<std::vector<Geocoordinate<float>>>& groups) {
    groups.clear();
    if (points.empty()) return false;
    // The extreme points have to be read before the loop, which erases points from the list.
    firstPoint_ = points.front();
    lastPoint_ = points.back();
    obtain_leftmost_rightmost_points(points, leftmostPoint_, rightmostPoint_);

    const int minimum = constraints_.minGroupSize_;
    std::vector<Geocoordinate<float>> leftovers;
    // Fewer points than minimum cannot form a large enough group, so the rest stays in the list.
    // The separate empty test protects the seeding when minimum is 0 or less. Each round removes
    // at least its seed, so the loop ends.
    while (!points.empty() && static_cast<long long>(points.size()) >= minimum) {
        std::vector<Geocoordinate<float>> group(1);
        pick_up_seeding(points, group.front());
        formulate_points_on_line(points, group, HybridProjectivePara::INSERT_AT_END);
        // Points the first extension rejected are still in the list and get a second chance here,
        // measured from the other end of the group.
        formulate_points_on_line(points, group, HybridProjectivePara::INSERT_AT_FRONT);
        collect_point_group(group, leftovers, groups, minimum);
    }
    return !groups.empty();
}

void EignpointsCluster::formulate_points_on_line(std::vector<Geocoordinate<float>>& points,
                                                 std::vector<Geocoordinate<float>>& group,
                                                 HybridProjectivePara::InsertDirection direction) const {
    const bool at_end = direction == HybridProjectivePara::INSERT_AT_END;
    GeolineBase line;
    // The second extension thus starts from a line through the accepted points alone. With a
    // single seed the line stays at its default, which is harmless because the one-point check
    // overwrites it before any distance is measured.
    if (group.size() >= 2) fit_least_square_line(line, group);

    // The nearest point not yet examined, as Geocoordinate::nearest_distance_with_selected_points
    // finds it (the first of equal distances), with the examined points marked in place.
    std::vector<char> examined(points.size(), 0);
    // Marks and taken indices refer to positions in points, so nothing may be erased from points
    // until the loop is over.
    std::size_t examined_count = 0;
    std::vector<int> taken;
    while (examined_count < points.size()) {
        // The end is looked up again in each round because an accepted point becomes the new end,
        // from which the next distances are measured.
        const Geocoordinate<float>& end = at_end ? group.back() : group.front();
        float distance = 0.0f;
        int index = -1;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (examined[i]) continue;
            const float dx = end.x - points[i].x;
            const float dy = end.y - points[i].y;
            const float d = static_cast<float>(std::sqrt(static_cast<double>(dx * dx) + static_cast<double>(dy * dy)));
            if (index < 0 || d < distance) {
                distance = d;
                index = static_cast<int>(i);
            }
        }
        // The nearest unexamined point is already too far, so the others are too. With a limit of
        // 30, a distance of exactly 30 stops the growth.
        if (distance >= constraints_.maxNeighbourDistance_) break;
        const Geocoordinate<float> candidate = points[static_cast<std::size_t>(index)];
        if (verify_line_constraint(group, candidate, line, constraints_.maxLineDistance_,
                                   constraints_.angleTolerance_)) {
            if (at_end) {
                group.push_back(candidate);
            } else {
                group.insert(group.begin(), candidate);
            }
            taken.push_back(index);
        }
        // A rejected point is marked as well; otherwise it would be found as the nearest again and
        // the loop would not advance.
        examined[static_cast<std::size_t>(index)] = 1;
        ++examined_count;
    }

    // Each erasure moves the later points down by one, so ascending indices are corrected by the
    // number already erased: 5, 2, 3 are sorted to 2, 3, 5 and erased at 2, 2 and 3.
    std::sort(taken.begin(), taken.end());
    for (std::size_t k = 0; k < taken.size(); ++k) {
        points.erase(points.begin() + (taken[k] - static_cast<int>(k)));
    }
}

void EignpointsCluster::collect_point_group(std::vector<Geocoordinate<float>>& group,
                                            std::vector<Geocoordinate<float>>& leftovers,
                                            std::vector<std::vector<Geocoordinate<float>>>& groups, int minimum) {
    // Points of a group that is too small do not return to the list, so they can neither seed nor
    // join a later group.
    if (static_cast<long long>(group.size()) >= minimum) {
        groups.push_back(group);
    } else {
        leftovers.insert(leftovers.end(), group.begin(), group.end());
    }
}

void EignpointsCluster::pick_up_seeding(std::vector<Geocoordinate<float>>& points, Geocoordinate<float>& seed) {
    seed = points.front();
    points.erase(points.begin());
}

bool EignpointsCluster::verify_line_constraint(const std::vector<Geocoordinate<float>>& group,
                                               const Geocoordinate<float>& candidate, GeolineBase& line,
                                               float distance_limit, float angle_tolerance) {
    if (group.size() == 1) return verify_line_constraint_single_point(group.front(), candidate, line, angle_tolerance);
    return verify_line_constraint_multiple_points(group, candidate, line, distance_limit, angle_tolerance);
}

bool EignpointsCluster::verify_line_constraint_multiple_points(const std::vector<Geocoordinate<float>>& group,
                                                               const Geocoordinate<float>& candidate, GeolineBase& line,
                                                               float distance_limit, float angle_tolerance) {
    // Written as a negated comparison so that a NaN distance rejects the candidate too. This test
    // comes before the refit, so a far point cannot pull the line towards itself.
    if (!(line.distance_to_point(candidate.x, candidate.y) < distance_limit)) return false;
    std::vector<Geocoordinate<float>> extended(group);
    extended.push_back(candidate);
    fit_least_square_line(line, extended);
    return LineAngleComparator::is_near_coordinate_axes(line, angle_tolerance, DIRECTION_HORIZONTAL);
}

bool EignpointsCluster::verify_line_constraint_single_point(const Geocoordinate<float>& point,
                                                            const Geocoordinate<float>& candidate, GeolineBase& line,
                                                            float angle_tolerance) {
    // Two points have no earlier line to be measured against, so the direction alone decides. At a
    // tolerance of 20 degrees, a rise of 2 over 10 (about 11.3 degrees) passes and 4 over 10
    // (about 21.8) fails.
    line = line_of_two_points(point, candidate);
    return LineAngleComparator::is_near_coordinate_axes(line, angle_tolerance, DIRECTION_HORIZONTAL);
}

}  // namespace geometric
