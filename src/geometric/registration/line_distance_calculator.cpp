/*
 * Measures the gap between two lines, either from their constants or from where they cross an
 * image axis.
 */
#include "geometric/registration/line_distance_calculator.h"

#include <cmath>

namespace geometric {

double LineDistanceCalculator::parallel_line_distance(const GeolineBase& first, const GeolineBase& second) {
    // Only the first line's normal scales the result, so both lines must share a and b: (3, 4, 10)
    // and (3, 4, 0) give 10 / 5 = 2.
    return std::fabs(first.c - second.c) / std::sqrt(first.a * first.a + first.b * first.b);
}

float LineDistanceCalculator::nearly_parallel_line_distance_intersection_method(const GeolineBase& first,
                                                                                const GeolineBase& second,
                                                                                bool& negative, Direction direction) {
    float p;
    float q;
    if (direction == DIRECTION_VERTICAL) {
        p = static_cast<float>(-first.c / first.a);
        q = static_cast<float>(-second.c / second.a);
    } else {
        p = static_cast<float>(-first.c / first.b);
        q = static_cast<float>(-second.c / second.b);
    }
    const float difference = p - q;
    // Equal crossings and a NaN difference both leave negative false.
    negative = difference < 0.0f;
    return negative ? -difference : difference;
}

}  // namespace geometric
