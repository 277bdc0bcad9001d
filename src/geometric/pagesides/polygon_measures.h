// Measures of a blob contour taken as a closed polygon against the blob's box: the share of
// the box its area covers and the ratio of its perimeter to the box's.
//
// The ring is oriented and closed first; its area is 0 when it holds fewer than four points
// once closed.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geobox.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

// area = polygon area / (box width x box height); perimeter = polygon perimeter /
// (2 (box width + box height)).
OVELIN_API void calculate_polygon_inner_outer_ratio(const std::vector<Geocoordinate<int>>& points,
                                                    const Geobox<int>& box, float& area, float& perimeter);
// The area share alone, in double.
OVELIN_API double calculate_polygon_thickness(const std::vector<Geocoordinate<int>>& points, const Geobox<int>& box);

}  // namespace geometric
