// Ratings of candidate lines (text, margin and blob lines of the feature stage) and the
// per-line weights drawn from them: a self weight from the line's fit quality and support,
// and a position weight from where the line lies across the page.
//
// The priority selector turns these weights into an order of line pairs.
#pragma once

#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API LineWeightor {
public:
    // Fit error or spread of the line's points; smaller is better.
    double value = 0.0;
    // Number of points behind the line.
    int point_count = 0;
    // The line's angle in degrees; read by no weighting.
    float angle = 0.0f;
    // Where the line lies across the page.
    float position = 0.0f;
};

// weights is resized to one entry per line: |value - (min + max)| / max x (point_count /
// largest point_count), min and max the extreme values in single precision. The line with
// the smallest value and the most points gets 1. When the largest value is 0 every value
// factor is 1, and when the largest point count is 0 every count factor is 1.
OVELIN_API void obtain_line_self_weighting(const std::vector<LineWeightor>& lines, std::vector<double>& weights);

// Appends each line's position, widened to double.
OVELIN_API void obtain_line_positon_weighting(const std::vector<LineWeightor>& lines, std::vector<double>& positions);

}  // namespace geometric
