// Distances of float points from a line and the float mean and deviation of such
// distances: the arithmetic of the text lines' inlier selection.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

// distances is replaced by |a x + b y + c| / sqrt(a^2 + b^2) of each point, computed in
// double and stored as float.
OVELIN_API void calculate_point_line_distances(const GeolineBase& line, const std::vector<Geocoordinate<float>>& points,
                                               std::vector<float>& distances);

// Fewer than two values: mean = the first value (0 for none), deviation 0. Otherwise mean =
// float sum / count and deviation = the square root (in double, stored as float) of the
// float sum of squared differences from the mean over count - 1.
OVELIN_API void calculate_float_mean_and_deviation(std::vector<float>::const_iterator first,
                                                   std::vector<float>::const_iterator last, float& mean,
                                                   float& deviation);

}  // namespace geometric
