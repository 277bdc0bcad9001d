// EignpointsCluster: chains eignpoints (the bottom centres of a page's text blobs) into
// point groups lying on straight, near-horizontal lines: one group per text line, or per
// piece of a line interrupted by a wide gap. Each group grows from a seed in both
// directions, always to the nearest remaining point while that point is near enough, near
// the line fitted so far, and keeps the line close to the horizontal.
//
// The feature registration clusters once per search and reads the four extreme points right
// after; EignpointsMerger then joins groups across gaps. Quadratic in the number of points.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/textlines/eignpoints_clustering_constraints.h"
#include "geometric/textlines/hybrid_projective_para.h"

namespace geometric {

class OVELIN_API EignpointsCluster {
public:
    explicit EignpointsCluster(const EignpointsClusteringConstraints& constraints);
    EignpointsCluster(const EignpointsCluster&) = default;
    EignpointsCluster& operator=(const EignpointsCluster&) = default;
    ~EignpointsCluster() = default;

    // Consumes points: every seed and every point taken into a group leaves the list. groups
    // is emptied, then receives the groups of at least minGroupSize_ points, each ordered
    // along its line; seeding goes on while minGroupSize_ points are left (smaller groups are
    // dropped). The extreme points are set from the list as given. An empty list: no group,
    // extreme points unchanged. True when a group was formed.
    bool perform_eignpoints_clustering(std::vector<Geocoordinate<float>>& points,
                                       std::vector<std::vector<Geocoordinate<float>>>& groups);

    EignpointsClusteringConstraints constraints_;
    // The list's first and last points, and its first points of smallest and largest x.
    Geocoordinate<float> firstPoint_;
    Geocoordinate<float> lastPoint_;
    Geocoordinate<float> leftmostPoint_;
    Geocoordinate<float> rightmostPoint_;

private:
    // Grows group from its last point (INSERT_AT_END) or its first (any other value) and
    // removes the points it takes from points.
    void formulate_points_on_line(std::vector<Geocoordinate<float>>& points, std::vector<Geocoordinate<float>>& group,
                                  HybridProjectivePara::InsertDirection direction) const;
    static void collect_point_group(std::vector<Geocoordinate<float>>& group,
                                    std::vector<Geocoordinate<float>>& leftovers,
                                    std::vector<std::vector<Geocoordinate<float>>>& groups, int minimum);
    static void pick_up_seeding(std::vector<Geocoordinate<float>>& points, Geocoordinate<float>& seed);

    // Whether group takes candidate. A one-point group: line becomes the line through that
    // point and the candidate. A larger one: the candidate must lie nearer than
    // distance_limit to line, which then becomes the least-squares line of the group with
    // the candidate (and stays so when the candidate is rejected). Either way the candidate
    // is taken when line lies within angle_tolerance degrees of the horizontal.
    static bool verify_line_constraint(const std::vector<Geocoordinate<float>>& group,
                                       const Geocoordinate<float>& candidate, GeolineBase& line, float distance_limit,
                                       float angle_tolerance);
    static bool verify_line_constraint_multiple_points(const std::vector<Geocoordinate<float>>& group,
                                                       const Geocoordinate<float>& candidate, GeolineBase& line,
                                                       float distance_limit, float angle_tolerance);
    static bool verify_line_constraint_single_point(const Geocoordinate<float>& point,
                                                    const Geocoordinate<float>& candidate, GeolineBase& line,
                                                    float angle_tolerance);
};

}  // namespace geometric
