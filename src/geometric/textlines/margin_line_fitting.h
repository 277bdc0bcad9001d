// The arithmetic of margin lines: the fit of a near-vertical line to a margin's points
// (direct or with x and y exchanged, whichever lies closer), the spread of points about a
// line and the heights of point groups. MarginLineCreator fits, tests and merges its
// margins with them.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

// The adaptive fit (tolerance 0.01 degree) of the points, and the same fit with x and y
// exchanged turned back into image coordinates; the exchanged fit unless the direct fit has
// the smaller sum_truncated_point_line_distances (on equal sums the exchanged fit wins).
OVELIN_API GeolineBase fit_margin_line(const std::vector<Geocoordinate<float>>& points);

// The sum of the integer parts of the points' distances from the line (each distance
// rounded to float first), as float. A distance that is not finite, or a sum beyond the
// range of int, saturates at the largest int.
OVELIN_API float sum_truncated_point_line_distances(const GeolineBase& line,
                                                    const std::vector<Geocoordinate<float>>& points);

// The sample standard deviation of the points' distances from the line (0 for fewer than
// two points). A deviation below 1e-6 pixel, what rounding leaves of a fit through exactly
// collinear points, is 0: lines rated by it weigh alike instead of by their rounding noise.
OVELIN_API double calculate_point_line_distance_deviation(const GeolineBase& line,
                                                          const std::vector<Geocoordinate<float>>& points);

// Per group the largest y minus the smallest y of its points, in double; 0 for an empty
// group.
OVELIN_API std::vector<double> calculate_group_heights(const std::vector<std::vector<Geocoordinate<float>>>& groups);

}  // namespace geometric
