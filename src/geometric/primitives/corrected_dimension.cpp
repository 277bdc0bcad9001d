/*
 * Derives the upright output size from a quadrilateral by averaging opposite sides, with unusable
 * lengths rejected as a whole.
 */
#include "geometric/primitives/corrected_dimension.h"

#include <cmath>

namespace geometric {
namespace {

// trunc(0.5 * first + 0.5 * second + 1.0 + 0.5), or -1 when it does not fit an int.
int output_side(float first, float second) {
    // The 1.0 turns a distance between pixel positions into a pixel count: two sides of length 99
    // sum to 100.5, which truncates to 100.
    const double sum = 0.5 * first + 0.5 * second + 1.0 + 0.5;
    if (!(sum < 2147483648.0)) return -1;  // also catches NaN
    return static_cast<int>(sum);
}

}  // namespace

float corner_distance(const Geocoordinate<float>& p, const Geocoordinate<float>& q) {
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const float dx2 = dx * dx;
    const float dy2 = dy * dy;
    // Squares that overflow float become infinite, and output_side then answers -1.
    return static_cast<float>(std::sqrt(static_cast<double>(dx2) + static_cast<double>(dy2)));
}

bool obtain_corrected_dimension(const std::vector<Geocoordinate<float>>& corners, int& width, int& height) {
    width = 0;
    height = 0;
    if (corners.size() < 4) return false;
    const Geocoordinate<float>& p0 = corners[0];
    const Geocoordinate<float>& p1 = corners[1];
    const Geocoordinate<float>& p2 = corners[2];
    const Geocoordinate<float>& p3 = corners[3];
    const int w = output_side(corner_distance(p3, p2), corner_distance(p1, p0));
    const int h = output_side(corner_distance(p2, p1), corner_distance(p3, p0));
    // Both sides are checked before either output is written, so one bad side still leaves 0 x 0.
    if (w < 0 || h < 0) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace geometric
