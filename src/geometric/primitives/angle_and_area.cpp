/*
 * Compares line angles without regard to direction, and measures polygons without regard to
 * winding.
 */
#include "geometric/primitives/angle_and_area.h"

#include <cmath>

namespace geometric {

double folded_angle_difference(double p, double q) {
    const double d = std::fabs(p - q);
    // Angles 10 and 170 differ by 160, which folds to 20.
    return d > 90.0 ? 180.0 - d : d;
}

float polygon_area(const std::vector<Geocoordinate<float>>& corners) {
    const std::size_t n = corners.size();
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Geocoordinate<float>& p = corners[i];
        // The modulo joins the last corner to the first.
        const Geocoordinate<float>& q = corners[(i + 1) % n];
        sum += p.x * q.y - p.y * q.x;
    }
    return 0.5f * std::fabs(sum);
}

}  // namespace geometric
