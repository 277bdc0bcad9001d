// EignpointsClusteringConstraints: how eignpoints are chained into the point groups of text
// lines (EignpointsCluster). The distances are 0 until set_eignpoint_dis gives them the
// text's eignpoint distance d.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

namespace geometric {

struct OVELIN_API EignpointsClusteringConstraints {
    // A group needs this many points, and clustering goes on while this many are left.
    std::int32_t minGroupSize_ = 8;
    // A group grows only to points nearer than this to its end: d times neighbourFactor_.
    float maxNeighbourDistance_ = 0.0f;
    // ... and nearer than this to its fitted line: d.
    float maxLineDistance_ = 0.0f;
    // Degrees; the fitted line stays this close to the horizontal.
    float angleTolerance_ = 20.0f;
    float neighbourFactor_ = 3.0f;
    float eignpointDistance_ = 0.0f;

    EignpointsClusteringConstraints() = default;
    EignpointsClusteringConstraints(const EignpointsClusteringConstraints&) = default;
    EignpointsClusteringConstraints& operator=(const EignpointsClusteringConstraints&) = default;

    void set_eignpoint_dis(float d) {
        maxNeighbourDistance_ = d * neighbourFactor_;
        maxLineDistance_ = d;
        eignpointDistance_ = d;
    }
};

}  // namespace geometric
