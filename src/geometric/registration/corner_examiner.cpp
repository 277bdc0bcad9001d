/*
 * Judges a four-corner candidate in two stages that share no state: the turning direction around
 * the outline, then the cosines at corners 1 to 3. The order matters, because a NaN cosine is not
 * greater than the limit and would slip through the angle test; the convexity test has turned such
 * corners away by then.
 */
#include "geometric/registration/corner_examiner.h"

#include <cmath>

namespace geometric {

bool CornerExaminer::check_constrains(const std::vector<Geocoordinate<float>>& corners, double min_angle) {
    return is_convex(corners) && check_angles(corners, min_angle);
}

bool CornerExaminer::is_convex(const std::vector<Geocoordinate<float>>& corners) {
    if (corners.size() != 4) return false;
    // A corner that is not finite turns neither way and would let the others decide alone.
    for (const Geocoordinate<float>& c : corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
    bool negative = false, positive = false;
    for (int k = 0; k < 4; ++k) {
        const Geocoordinate<float>& a = corners[k];
        const Geocoordinate<float>& b = corners[(k + 1) % 4];
        const Geocoordinate<float>& c = corners[(k + 2) % 4];
        // For (0, 0), (10, 0), (10, 10) this is 10 * 10 - 0 * 0 = 100; the opposite winding gives
        // -100.
        const float z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (z < 0) negative = true;
        if (z > 0) positive = true;
        if (negative && positive) return false;
    }
    // With no turn at all the corners lie on one line or coincide.
    return negative || positive;
}

bool CornerExaminer::check_angles(const std::vector<Geocoordinate<float>>& corners, double min_angle) {
    if (corners.size() < 4) return false;
    // At 45 degrees the limit is about 0.707, and comparing the absolute cosine also rejects
    // angles above 135.
    const double limit = std::cos(min_angle * 3.141592653589793 / 180.0);
    for (int k = 1; k <= 3; ++k) {
        const double cosine = calculate_corner_cosine(corners[k - 1], corners[(k + 1) % 4], corners[k]);
        if (std::fabs(cosine) > limit) return false;
    }
    return true;
}

double calculate_corner_cosine(const Geocoordinate<float>& first, const Geocoordinate<float>& second,
                               const Geocoordinate<float>& vertex) {
    const double ux = first.x - vertex.x, uy = first.y - vertex.y;
    const double wx = second.x - vertex.x, wy = second.y - vertex.y;
    return (ux * wx + uy * wy) / std::sqrt((ux * ux + uy * uy) * (wx * wx + wy * wy) + 1e-10);
}

}  // namespace geometric
