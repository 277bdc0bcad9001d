// VanishingPointHorVerInfo: the horizontal vanishing point (where the top and bottom sides
// meet) and the vertical one (left and right sides) of a page, as every registration fills
// them and the corrector hands them to the host.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

namespace geometric {

// One direction's vanishing point, in working-image pixels inside a registration.
struct OVELIN_API VanishingPointInfo {
    double x_ = 0.0;
    double y_ = 0.0;
    // 2 when the feature registration took a vertical point from blob analysis.
    std::int32_t source_ = 0;
    bool found_ = false;
    // The two sides of this direction are parallel.
    bool parallel_ = false;
    // Degrees in [0, 180): the angle of the sides of this direction.
    float boundaryAngle_ = 0.0f;

    VanishingPointInfo() = default;
    explicit VanishingPointInfo(float boundary_angle) : boundaryAngle_(boundary_angle) {}

    // Parallel sides at angle, no point found.
    void set_parallel(float angle) {
        found_ = false;
        parallel_ = true;
        boundaryAngle_ = angle;
    }
    void clear_flags() {
        found_ = false;
        parallel_ = false;
    }
    // Found or parallel, not both.
    bool has_one_flag() const { return found_ != parallel_; }
};

struct OVELIN_API VanishingPointHorVerInfo {
    VanishingPointInfo horizontal_{0.0f};
    VanishingPointInfo vertical_{90.0f};
};

static_assert(sizeof(VanishingPointInfo) == 32, "VanishingPointInfo: x, y, source, two flags, angle");
static_assert(sizeof(VanishingPointHorVerInfo) == 64, "VanishingPointHorVerInfo: horizontal, then vertical");

}  // namespace geometric
