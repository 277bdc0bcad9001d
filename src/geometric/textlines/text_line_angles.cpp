/*
 * Stateless helpers that compare and average line angles in degrees and locate where lines cross
 * the image's left and top edges; find_outer_lines ranks its lines by the top-edge crossing.
 */
#include "geometric/textlines/text_line_angles.h"

#include <algorithm>

#include "geometric/primitives/angle_and_area.h"

namespace geometric {

float fold_angle_difference(float a, float b) { return static_cast<float>(folded_angle_difference(a, b)); }

float mean_line_angle(float a, float b) {
    const float mean = (a + b) / 2.0f;
    // Near-horizontal angles on the same side of the wrap average outside this band, as 170 and
    // 178 do to 174; those straddling 0 and 180 fall inside it and need folding.
    if (mean > 145.0f || mean < 45.0f) return mean;
    const float low = std::min(a, b);
    const float t = (180.0f - std::max(a, b)) - low;
    return t > 0.0f ? 180.0f - 0.5f * t : 0.5f * (low - (180.0f - std::max(a, b)));
}

float height_at_left_edge(const GeolineBase& line) { return static_cast<float>(-line.c / line.b); }

float abscissa_at_top_edge(const GeolineBase& line) { return static_cast<float>(-line.c / line.a); }

void find_outer_lines(const std::vector<GeolineBase>& lines, int& left, int& right) {
    if (lines.empty()) return;
    float smallest = abscissa_at_top_edge(lines.front());
    float largest = smallest;
    // Both indices start at the first line, so a single line is leftmost and rightmost at once.
    left = right = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const float x = abscissa_at_top_edge(lines[i]);
        if (x < smallest) {
            smallest = x;
            left = static_cast<int>(i);
        }
        if (x > largest) {
            largest = x;
            right = static_cast<int>(i);
        }
    }
}

}  // namespace geometric
