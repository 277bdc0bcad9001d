// Angle and position measures of the feature stage's lines (text lines, margin lines, the
// edge stage's sides): folded angle differences, the mean of two near-horizontal angles, a
// line's height at the image's left edge and abscissa at its top edge, and the outermost of
// a set of near-vertical lines.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

// |a - b|, replaced by 180 - |a - b| when above 90, in single precision.
OVELIN_API float fold_angle_difference(float a, float b);

// The mean of two line angles taken across 0 / 180 where that is the shorter way: (a + b)
// / 2 when that lies above 145 or below 45; otherwise, with t = (180 - max) - min, 180 -
// t / 2 when t > 0, else -t / 2 (170 and 5 give 177.5, 178 and 10 give 4).
OVELIN_API float mean_line_angle(float a, float b);

// -c / b and -c / a, computed in double and rounded to float (infinite for a horizontal or
// vertical line respectively).
OVELIN_API float height_at_left_edge(const GeolineBase& line);
OVELIN_API float abscissa_at_top_edge(const GeolineBase& line);

// The indices of the lines of smallest and of largest abscissa at the top edge (the first on
// ties); both unchanged for no lines.
OVELIN_API void find_outer_lines(const std::vector<GeolineBase>& lines, int& left, int& right);

}  // namespace geometric
