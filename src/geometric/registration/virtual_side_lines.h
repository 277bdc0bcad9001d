// The page sides that the corner calculators draw: lines from a vanishing point through a
// reference point, lines through a point at a given angle, and their crossings appended to
// a corner list.
//
// Shared by the virtual-corner, anchor-point and bounding-line corner calculators.
#pragma once

#include <vector>

#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

// The line through vp and p: (m, -1, p.y - m * p.x) with m = (vp.y - p.y) / (vp.x - p.x),
// or the vertical (1, 0, -vp.x) when |vp.x - p.x| <= DBL_EPSILON. In double.
GeolineBase line_through_vanishing_point(const Geocoordinate<double>& vp, const Geocoordinate<float>& p);

// The line through p at angle degrees: (k, -1, p.y - k * p.x) with k = tan(angle in radians).
GeolineBase line_at_angle(const Geocoordinate<float>& p, float angle);

// As line_at_angle, but the vertical (1, 0, -p.x) for angles from 89.6 to 90.4 (the float
// angle against these double bounds).
GeolineBase near_vertical_line_at_angle(const Geocoordinate<float>& p, float angle);

// As line_at_angle, but the horizontal (0, -1, p.y) for angles below 0.2 or above 179.8.
GeolineBase near_horizontal_line_at_angle(const Geocoordinate<float>& p, float angle);

// Appends the crossing of first and second (rounded to float) and returns true; when they
// do not meet, appends a copy of the last corner ((0, 0) for the first) and returns false.
bool append_crossing(const GeolineBase& first, const GeolineBase& second, std::vector<Geocoordinate<float>>& corners);

// Resizes corners to four and writes left x top, top x right, right x bottom, bottom x
// left. True when every pair met; a pair that does not meet keeps its corner's value.
bool cross_frame_sides(const GeolineBase& left, const GeolineBase& top, const GeolineBase& right,
                       const GeolineBase& bottom, std::vector<Geocoordinate<float>>& corners);

}  // namespace geometric
