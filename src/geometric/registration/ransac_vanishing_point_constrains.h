// RansacVanishingPointConstrains: the parameters of the RANSAC vanishing-point search of
// the feature stage. VpointRansacSolver copies them at construction; the margin solver
// takes the acceptance threshold.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

namespace geometric {

struct OVELIN_API RansacVanishingPointConstrains {
    // Agreement distance of a dual point to the dual line.
    float delta_ = 0.0001f;
    // Desired probability of one outlier-free subset.
    float probability_ = 0.99f;
    // Carried into the solver; no search reads it.
    std::int32_t iterations_ = 10;
    // Read by no search.
    std::int32_t secondCount_ = 2;
    // The first subsets come from the caller's index pairs.
    bool useGivenPairs_ = true;
    // Acceptance threshold of a candidate vanishing point, degrees of mean deviation.
    float distanceFactor_ = 3.5f;
    // Read by no search.
    float secondFactor_ = 2.0f;

    RansacVanishingPointConstrains() = default;
    RansacVanishingPointConstrains(const RansacVanishingPointConstrains&) = default;
    RansacVanishingPointConstrains& operator=(const RansacVanishingPointConstrains&) = default;

    // The eignpoint distance does not concern this record.
    void set_eignpoint_dis(float) {}
};

}  // namespace geometric
