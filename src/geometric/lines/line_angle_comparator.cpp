/*
 * Stateless tests on line angles in degrees, where 0 and 180 mean the same direction. The large
 * and small disparity tests share one folded difference, so 175 and 5 count as 10 apart, while the
 * axis tests handle the wrap themselves.
 */
#include "geometric/lines/line_angle_comparator.h"

#include <algorithm>
#include <cmath>

#include "geometric/primitives/angle_and_area.h"
#include "geometric/primitives/mean_and_deviation.h"

namespace geometric {

double LineAngleComparator::calculate_angle_standard_derivation(const std::vector<GeolineBase>& lines) {
    std::vector<double> angles;
    angles.reserve(lines.size());
    for (const GeolineBase& line : lines) angles.push_back(line.angle());
    double mean = 0.0;
    double deviation = 0.0;
    // The angles enter as plain numbers, so two nearly horizontal lines at 1 and 179 degrees give
    // a deviation of about 126.
    calculate_mean_and_deviation(angles.begin(), angles.end(), mean, deviation);
    return deviation;
}

double LineAngleComparator::calculate_vertical_disparity_difference(double a, double b, bool& same_side) {
    const double p = a - 90.0;
    const double q = b - 90.0;
    double difference;
    // Leaning to opposite sides compares the amounts of lean: 80 and 95 give p = -10 and q = 5, so
    // 5, and 80 and 100 give 0. An exactly vertical line counts as on the same side as any other.
    if (p * q >= 0.0) {
        same_side = true;
        difference = std::fabs(p - q);
    } else {
        same_side = false;
        difference = std::fabs(p + q);
    }
    return static_cast<float>(difference);
}

bool LineAngleComparator::is_large_disparity(double a, double b, double threshold) {
    return folded_angle_difference(a, b) > threshold;
}

bool LineAngleComparator::is_large_disparity(const GeolineBase& first, const GeolineBase& second, double threshold) {
    return is_large_disparity(first.angle(), second.angle(), threshold);
}

bool LineAngleComparator::is_small_disparity(double a, double b, double threshold) {
    return folded_angle_difference(a, b) <= threshold;
}

bool LineAngleComparator::is_near_coordinate_axes(const GeolineBase& line, double tolerance, Direction direction) {
    const double angle = line.angle();
    if (direction != DIRECTION_HORIZONTAL) return tolerance > std::fabs(angle - 90.0);
    return tolerance > std::min(std::fabs(180.0 - angle), std::fabs(angle));
}

bool LineAngleComparator::is_near_coordinate_axes(double first_bound, double second_bound, double angle,
                                                  Direction direction) {
    if (direction == DIRECTION_VERTICAL) {
        const double low = std::min(first_bound, second_bound);
        const double high = std::max(first_bound, second_bound);
        return low <= angle && angle <= high;
    }
    // Bounds 170 and 10 accept 175 and 5 but reject 90.
    if (first_bound > 90.0 && second_bound <= 90.0) {
        return (first_bound <= angle && angle <= 180.0) || (0.0 <= angle && angle <= second_bound);
    }
    // The bounds are not sorted here, so a first bound below the second matches no angle.
    return second_bound <= angle && angle <= first_bound;
}

}  // namespace geometric
