// EignpointsParaSetup: measures the typical spacing of a page's eignpoints (the bottom
// centres of its regular text blobs), the median distance from each point to its nearest
// neighbour, and spreads it into the feature stage's parameters, where it scales the
// thresholds of eignpoint clustering, group merging and margin lines.
//
// The feature registration calls it at the start of its eignpoint clustering.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/pageanalysis/pageanalysis.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/textlines/hybrid_projective_para.h"

namespace geometric {

// The distance from a point to its nearest other point, for every point; mean is their
// float sum over their count, median the element at index n / 2 in ascending order (the
// upper middle for an even count). Points exactly equal to a point (the point itself
// included) count as kNoNeighbourDistance away, so a lone point has that distance. False,
// with both outputs 0, for no points.
OVELIN_API bool calculate_nearest_distance_statistics(const std::vector<Geocoordinate<float>>& points, float& mean,
                                                      float& median);

class OVELIN_API EignpointsParaSetup {
public:
    // The distance of a point that has no other distinct point.
    static constexpr float kNoNeighbourDistance = 1e10f;

    EignpointsParaSetup() = default;
    EignpointsParaSetup(const EignpointsParaSetup&) = default;
    EignpointsParaSetup& operator=(const EignpointsParaSetup&) = default;
    ~EignpointsParaSetup() = default;

    // Appends the analysis's regular-text bottom centres to points, then gives their median
    // nearest distance d to para.set_eignpoint_dis. A page with no two distinct eignpoints
    // has no spacing: para is then left unchanged and the result is false (as it is for a
    // null analysis, with points untouched). True when para was updated.
    bool set_up_eignpoints_para(const Pageanalysis* analysis, std::vector<Geocoordinate<float>>& points,
                                HybridProjectivePara& para) const;
};

}  // namespace geometric
