/*
 * Fits a margin's points twice, as they stand and with the axes exchanged, and lets the two lines
 * compete on a coarse distance sum over the same points. The deviation and the heights are
 * separate measures taken of finished lines and groups. Nothing here keeps state or changes its
 * input points, so the functions depend on no order of calls.
 */
#include "geometric/textlines/margin_line_fitting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "geometric/primitives/mean_and_deviation.h"
#include "geometric/textlines/eignpoint_line_fitting.h"

namespace geometric {

namespace {

constexpr double kAngleTolerance = 0.01;
// The spread a fit through exactly collinear points is left with by rounding alone.
constexpr double kRoundingSpread = 1e-6;

}  // namespace

GeolineBase fit_margin_line(const std::vector<Geocoordinate<float>>& points) {
    GeolineBase direct;
    fit_adaptive_line_with_transpose(direct, points, false, kAngleTolerance, false);
    GeolineBase exchanged;
    fit_adaptive_line_with_transpose(exchanged, points, true, kAngleTolerance, false);
    // Whole-pixel sums make close fits tie: distances 0.4 and 0.9 add up to 0, while 1.2 and 2.7
    // add up to 3.
    const float direct_sum = sum_truncated_point_line_distances(direct, points);
    const float exchanged_sum = sum_truncated_point_line_distances(exchanged, points);
    return exchanged_sum > direct_sum ? direct : exchanged;
}

float sum_truncated_point_line_distances(const GeolineBase& line, const std::vector<Geocoordinate<float>>& points) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    std::int64_t sum = 0;
    for (const Geocoordinate<float>& p : points) {
        const float distance = static_cast<float>(line.distance_to_point(p.x, p.y));
        // The negated comparison also catches NaN, which compares false with everything; the
        // integer cast below would be undefined for NaN or infinity.
        if (!(distance < static_cast<float>(kLargest))) return static_cast<float>(kLargest);
        sum += static_cast<std::int64_t>(distance);
        // Checking after each addition keeps the 64-bit sum from overflowing, as both terms are
        // then below about 2^31.
        if (sum >= kLargest) return static_cast<float>(kLargest);
    }
    return static_cast<float>(sum);
}

double calculate_point_line_distance_deviation(const GeolineBase& line,
                                               const std::vector<Geocoordinate<float>>& points) {
    std::vector<double> distances;
    distances.reserve(points.size());
    for (const Geocoordinate<float>& p : points) distances.push_back(line.distance_to_point(p.x, p.y));
    double mean = 0.0;
    double deviation = 0.0;
    calculate_mean_and_deviation(distances.begin(), distances.end(), mean, deviation);
    return deviation < kRoundingSpread ? 0.0 : deviation;
}

std::vector<double> calculate_group_heights(const std::vector<std::vector<Geocoordinate<float>>>& groups) {
    std::vector<double> heights;
    heights.reserve(groups.size());
    for (const std::vector<Geocoordinate<float>>& group : groups) {
        // The entry keeps heights aligned with groups by index, and minmax_element would return
        // end iterators here that must not be dereferenced.
        if (group.empty()) {
            heights.push_back(0.0);
            continue;
        }
        const auto extremes =
            std::minmax_element(group.begin(), group.end(),
                                [](const Geocoordinate<float>& l, const Geocoordinate<float>& r) { return l.y < r.y; });
        heights.push_back(static_cast<double>(extremes.second->y) - static_cast<double>(extremes.first->y));
    }
    return heights;
}

}  // namespace geometric
