/*
 * Turns line ratings into two lists of weights indexed like the input lines. The self weights
 * replace what the caller's vector held, whereas the positions are added behind its existing
 * entries, so pairing both by index needs a positions vector that starts empty.
 */
#include "geometric/lines/line_weightor.h"

#include <cmath>
#include <limits>

namespace geometric {

void obtain_line_self_weighting(const std::vector<LineWeightor>& lines, std::vector<double>& weights) {
    weights.resize(lines.size());
    if (lines.empty()) return;

    int largest_count = 0;
    float largest_value = -1.0f;
    float smallest_value = std::numeric_limits<float>::infinity();
    for (const LineWeightor& line : lines) {
        if (line.point_count > largest_count) largest_count = line.point_count;
        if (line.value > largest_value) largest_value = static_cast<float>(line.value);
        if (line.value < smallest_value) smallest_value = static_cast<float>(line.value);
    }

    // All values 0 (perfect fits) or no points anywhere would divide 0 by 0: every line then
    // shares the best factor.
    const float extremes = smallest_value + largest_value;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Subtracting from min + max mirrors the values, so the smallest error scores highest.
        // Values 2 and 8 give factors 8 / 8 = 1 and 2 / 8 = 0.25; with 50 and 100 points the
        // weights become 0.5 and 0.25.
        const double value_factor = largest_value == 0.0f ? 1.0 : std::fabs(lines[i].value - extremes) / largest_value;
        const double count_factor =
            largest_count == 0 ? 1.0 : static_cast<double>(lines[i].point_count) / static_cast<double>(largest_count);
        weights[i] = value_factor * count_factor;
    }
}

void obtain_line_positon_weighting(const std::vector<LineWeightor>& lines, std::vector<double>& positions) {
    positions.reserve(positions.size() + lines.size());
    for (const LineWeightor& line : lines) positions.push_back(static_cast<double>(line.position));
}

}  // namespace geometric
