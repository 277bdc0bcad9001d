/*
 * Finds the point where a side line, held as a * x + b * y + c = 0, crosses the middle row or
 * column of the image, and moves it onto the image edge where it falls outside.
 */
#include "geometric/lines/bounding_line_anchor_corner_calculator.h"

namespace geometric {

namespace {

// Clamped first to at least low, then to at most high (NaN stays NaN).
double clamp_to(double value, double low, double high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

}  // namespace

void BoundingLineAnchorCornerCalculator::obtainAnchorPoint(const GeolineBase& line, BoundingLinePosition position,
                                                           Geocoordinate<float>& point) const {
    if (position == BOUNDING_LINE_LEFT || position == BOUNDING_LINE_RIGHT) {
        const int y = height_ / 2;
        // With height 480, y is 240; a line with a = 1, b = 0, c = 20 gives x = -20, which becomes
        // 0.
        const double x = -(static_cast<double>(y) * line.b + line.c) / line.a;
        point.x = static_cast<float>(clamp_to(x, 0.0, static_cast<double>(width_ - 1)));
        point.y = static_cast<float>(y);
    } else if (position == BOUNDING_LINE_TOP || position == BOUNDING_LINE_BOTTOM) {
        const int x = width_ / 2;
        const double y = -(static_cast<double>(x) * line.a + line.c) / line.b;
        point.x = static_cast<float>(x);
        point.y = static_cast<float>(clamp_to(y, 0.0, static_cast<double>(height_ - 1)));
    }
}

}  // namespace geometric
