// Small plane measures: the folded difference of two line angles and the area of a polygon.
//
// Angles are degrees in [0, 180); polygons are corner lists such as a page's four corners.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

// |p - q|, replaced by 180 - |p - q| when above 90.
OVELIN_API double folded_angle_difference(double p, double q);

// Half the absolute shoelace sum around the closed polygon, accumulated in float; 0 for an
// empty list.
OVELIN_API float polygon_area(const std::vector<Geocoordinate<float>>& corners);

}  // namespace geometric
