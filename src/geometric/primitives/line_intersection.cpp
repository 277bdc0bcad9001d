/*
 * Solves the two line equations by determinants in double; the float overload narrows that result,
 * so both share one parallel test.
 */
#include "geometric/primitives/line_intersection.h"

#include <cfloat>
#include <cmath>

namespace geometric {

bool calculate_line_intersection(const GeolineBase& first, const GeolineBase& second, Geocoordinate<double>& result) {
    const double det = first.a * second.b - second.a * first.b;
    if (std::fabs(det) <= DBL_EPSILON) return false;
    // For (1, 0, -2) and (1, -1, 0), det is -1 and the crossing is (-2 / -1, -2 / -1) = (2, 2).
    result.x = (first.b * second.c - second.b * first.c) / det;
    result.y = (second.a * first.c - first.a * second.c) / det;
    return true;
}

bool calculate_line_intersection(const GeolineBase& first, const GeolineBase& second, Geocoordinate<float>& result) {
    Geocoordinate<double> crossing;
    if (!calculate_line_intersection(first, second, crossing)) return false;
    result.x = static_cast<float>(crossing.x);
    result.y = static_cast<float>(crossing.y);
    return true;
}

}  // namespace geometric
