/*
 * Builds page sides as lines a x + b y + c = 0 and crosses them into float corners. Sloped lines
 * take the form (slope, -1, intercept) and vertical ones (1, 0, -x), since a vertical has no
 * finite slope. Both crossing functions store a corner for each pair even when its lines do not
 * meet, so corner positions stay fixed and the return value alone reports the miss.
 */
#include "geometric/registration/virtual_side_lines.h"

#include <cfloat>
#include <cmath>

#include "geometric/primitives/line_intersection.h"

namespace geometric {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

GeolineBase line_through_vanishing_point(const Geocoordinate<double>& vp, const Geocoordinate<float>& p) {
    const double px = p.x, py = p.y;
    const double dx = vp.x - px;
    if (std::fabs(dx) > DBL_EPSILON) {
        const double m = (vp.y - py) / dx;
        // For vp (100, 50) and p (0, 10), m is 0.4 and the line is (0.4, -1, 10).
        return GeolineBase(m, -1.0, py - m * px);
    }
    return GeolineBase(1.0, 0.0, -vp.x);
}

GeolineBase line_at_angle(const Geocoordinate<float>& p, float angle) {
    const double k = std::tan(static_cast<double>(angle) * kPi / 180.0);
    return GeolineBase(k, -1.0, static_cast<double>(p.y) - k * static_cast<double>(p.x));
}

GeolineBase near_vertical_line_at_angle(const Geocoordinate<float>& p, float angle) {
    // The tangent grows without bound towards 90 degrees, so this band uses the exact vertical
    // through p.
    if (angle < 89.6 || angle > 90.4) return line_at_angle(p, angle);
    return GeolineBase(1.0, 0.0, -static_cast<double>(p.x));
}

GeolineBase near_horizontal_line_at_angle(const Geocoordinate<float>& p, float angle) {
    if (angle < 0.2 || angle > 179.8) return GeolineBase(0.0, -1.0, static_cast<double>(p.y));
    return line_at_angle(p, angle);
}

bool append_crossing(const GeolineBase& first, const GeolineBase& second, std::vector<Geocoordinate<float>>& corners) {
    // Loaded beforehand because a pair that does not meet leaves this value as it is.
    Geocoordinate<float> crossing = corners.empty() ? Geocoordinate<float>() : corners.back();
    const bool met = calculate_line_intersection(first, second, crossing);
    corners.push_back(crossing);
    return met;
}

bool cross_frame_sides(const GeolineBase& left, const GeolineBase& top, const GeolineBase& right,
                       const GeolineBase& bottom, std::vector<Geocoordinate<float>>& corners) {
    corners.resize(4);
    bool met = calculate_line_intersection(left, top, corners[0]);
    // The call stands left of && so that it runs even after an earlier miss; the other order would
    // leave later corners unwritten.
    met = calculate_line_intersection(top, right, corners[1]) && met;
    met = calculate_line_intersection(right, bottom, corners[2]) && met;
    met = calculate_line_intersection(bottom, left, corners[3]) && met;
    return met;
}

}  // namespace geometric
