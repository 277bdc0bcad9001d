// Measures of float point lists (eignpoints, point groups): the leftmost and rightmost point
// and the five point moments. The clustering, the group merging and the least-squares fits
// of the feature stage use them.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/line_fitting.h"

namespace geometric {

// The first point with the smallest x and the first with the largest x. points must not be
// empty (the outputs are then left unchanged).
OVELIN_API void obtain_leftmost_rightmost_points(const std::vector<Geocoordinate<float>>& points,
                                                 Geocoordinate<float>& leftmost, Geocoordinate<float>& rightmost);

// The means of x, y, x y, x^2 and y^2: each product formed in single precision, the sums
// and the division by the count in double. NaN for an empty list.
inline void calculate_point_moments(const std::vector<Geocoordinate<float>>& points, double& mean_x, double& mean_y,
                                    double& mean_xy, double& mean_xx, double& mean_yy) {
    fit_line_to_points(points, mean_x, mean_y, mean_xy, mean_xx, mean_yy);
}

}  // namespace geometric
