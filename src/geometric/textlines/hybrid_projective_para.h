// HybridProjectivePara: the parameters of the feature stage's own searches, the margin
// lines, the eignpoint clustering and merging and the RANSAC vanishing points, with a copy
// of the registration parameters every stage shares.
//
// The feature registration carries one inside its FeatureRegistrationPara; set_eignpoint_dis
// spreads the measured eignpoint distance into the three point-based records.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "geometric/registration/projective_registration_para.h"
#include "geometric/registration/ransac_vanishing_point_constrains.h"
#include "geometric/textlines/eignpoints_clustering_constraints.h"
#include "geometric/textlines/eignpoints_merger_constraints.h"
#include "geometric/textlines/margin_constraints.h"

namespace geometric {

struct OVELIN_API HybridProjectivePara {
    // Where a growing point group takes its next point: at its end (the point is appended)
    // or, for any other value, at its front.
    enum InsertDirection : std::int32_t { INSERT_AT_FRONT = 0, INSERT_AT_END = 1 };

    MarginConstraints marginConstraints_;
    EignpointsClusteringConstraints eignpointsClusteringConstraints_;
    EignpointsMergerConstraints eignpointsMergerConstraints_;
    RansacVanishingPointConstrains ransacVanishingPointConstrains_;
    // The feature stage reads corner_type, feature_width_fraction and both angle disparities
    // from this copy.
    hybrid::ProjectiveRegistrationPara projectiveRegistrationPara_;

    HybridProjectivePara() = default;
    HybridProjectivePara(const HybridProjectivePara&) = default;
    HybridProjectivePara& operator=(const HybridProjectivePara&) = default;

    void set_eignpoint_dis(float d) {
        marginConstraints_.set_eignpoint_dis(d);
        eignpointsClusteringConstraints_.set_eignpoint_dis(d);
        eignpointsMergerConstraints_.set_eignpoint_dis(d);
        ransacVanishingPointConstrains_.set_eignpoint_dis(d);
    }
};

}  // namespace geometric
