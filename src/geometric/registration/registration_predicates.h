// Small tests of the registration unit: where a side's angle lies against the image axes,
// and whether two corner lists are the same.
//
// Angles are degrees in [0, 180); each bound derived from a double tolerance is rounded to
// float before the float angle is compared with it.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

// angle < tolerance or angle > 180 - tolerance.
OVELIN_API bool is_near_horizontal_angle(float angle, double tolerance);
// 90 - tolerance <= angle <= 90 + tolerance.
OVELIN_API bool is_near_vertical_angle(float angle, double tolerance);
// lower <= angle <= upper.
OVELIN_API bool is_angle_within_range(float angle, float upper, float lower);

// Same length and every corner exactly equal, in order.
OVELIN_API bool operator==(const std::vector<Geocoordinate<float>>& first,
                           const std::vector<Geocoordinate<float>>& second);

}  // namespace geometric
