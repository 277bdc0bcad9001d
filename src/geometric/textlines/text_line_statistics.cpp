/*
 * Computes how far points lie from a line and the spread of those distances: the distances from
 * the first function are meant as the range passed to the second, which goes over it twice, for
 * the mean and then the squares.
 */
#include "geometric/textlines/text_line_statistics.h"

#include <cmath>

namespace geometric {

void calculate_point_line_distances(const GeolineBase& line, const std::vector<Geocoordinate<float>>& points,
                                    std::vector<float>& distances) {
    distances.resize(points.size());
    const double norm = std::sqrt(line.a * line.a + line.b * line.b);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = points[i].x;
        const double y = points[i].y;
        distances[i] = static_cast<float>(std::fabs(line.a * x + line.b * y + line.c) / norm);
    }
}

void calculate_float_mean_and_deviation(std::vector<float>::const_iterator first,
                                        std::vector<float>::const_iterator last, float& mean, float& deviation) {
    deviation = 0.0f;
    const auto count = last - first;
    // One value would make the divisor count - 1 zero, so it leaves here with deviation 0.
    if (count < 2) {
        mean = count == 1 ? *first : 0.0f;
        return;
    }
    float sum = 0.0f;
    for (auto it = first; it != last; ++it) sum += *it;
    mean = sum / static_cast<float>(count);
    float squares = 0.0f;
    for (auto it = first; it != last; ++it) {
        const float d = *it - mean;
        squares += d * d;
    }
    // For 1, 2, 3 the mean is 2, the squares sum to 2, and 2 / (3 - 1) gives deviation 1.
    deviation = static_cast<float>(std::sqrt(static_cast<double>(squares / static_cast<float>(count - 1))));
}

}  // namespace geometric
