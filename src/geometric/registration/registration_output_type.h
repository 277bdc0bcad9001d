// RegistrationOutputType: what a registration found of the page's two pairs of opposite
// sides. The corrector maps it to its own result codes.
#pragma once

#include <cstdint>

namespace geometric {

enum RegistrationOutputType : std::int32_t {
    // The corner search's checks refused the quadrilateral it found: not convex or an angle
    // too small (-5), too small a share of the image (-4), a corner outside the image (-3).
    REGISTRATION_NOT_CONVEX_OR_SHARP = -5,
    REGISTRATION_AREA_TOO_SMALL = -4,
    REGISTRATION_CORNER_OUTSIDE = -3,
    // Produced by no registration; the corrector would report 0 for it.
    REGISTRATION_UNDEFINED = -2,
    REGISTRATION_NOTHING_USABLE = -1,
    // Both pairs converge: both vanishing points found.
    REGISTRATION_BOTH_CONVERGE = 1,
    // Both pairs parallel and aligned with the image axes.
    REGISTRATION_BOTH_PARALLEL_ALIGNED = 2,
    // Both pairs parallel, not both aligned.
    REGISTRATION_BOTH_PARALLEL = 3,
    // One pair converges, the other is parallel.
    REGISTRATION_CONVERGING_AND_PARALLEL = 4,
    // One vanishing point found, nothing known of the other pair.
    REGISTRATION_ONE_CONVERGES = 5,
    // One pair parallel, nothing known of the other.
    REGISTRATION_ONE_PARALLEL = 6,
};

}  // namespace geometric
