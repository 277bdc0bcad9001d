// The crossing point of two lines a*x + b*y + c = 0.
//
// Corners are the crossings of neighbouring page sides and vanishing points the crossings
// of text or margin lines; the side, corner and vanishing-point code all come here.
#pragma once

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

// False, leaving result unchanged, when |a1*b2 - a2*b1| <= DBL_EPSILON (parallel lines);
// otherwise writes the crossing and returns true.
OVELIN_API bool calculate_line_intersection(const GeolineBase& first, const GeolineBase& second,
                                            Geocoordinate<double>& result);
// The same crossing, computed in double and rounded to float.
OVELIN_API bool calculate_line_intersection(const GeolineBase& first, const GeolineBase& second,
                                            Geocoordinate<float>& result);

}  // namespace geometric
