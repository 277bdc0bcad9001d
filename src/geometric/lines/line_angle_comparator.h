// LineAngleComparator: the angle tests of the side and text-line searches: folded angle
// differences against a threshold, the spread of a set of line angles, and nearness to the
// image axes.
//
// Angles are degrees in [0, 180); the folded difference of p and q is |p - q|, replaced by
// 180 - |p - q| above 90.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

class OVELIN_API LineAngleComparator {
public:
    // Sample standard deviation (divisor n - 1, 0 for one line) of the lines' angles, not
    // unwrapped across 0 / 180. Needs at least one line.
    static double calculate_angle_standard_derivation(const std::vector<GeolineBase>& lines);

    // With p = a - 90 and q = b - 90: |p - q| and same_side true when p * q >= 0, else
    // |p + q| and same_side false; rounded to single precision.
    static double calculate_vertical_disparity_difference(double a, double b, bool& same_side);

    // Folded difference greater than threshold.
    static bool is_large_disparity(double a, double b, double threshold);
    static bool is_large_disparity(const GeolineBase& first, const GeolineBase& second, double threshold);
    // Folded difference at most threshold.
    static bool is_small_disparity(double a, double b, double threshold);

    // Vertical (non-zero direction): tolerance > |angle - 90|; horizontal: tolerance >
    // min(|180 - angle|, angle).
    static bool is_near_coordinate_axes(const GeolineBase& line, double tolerance, Direction direction);
    // Vertical (direction 1): angle within the closed range between the bounds, in either
    // order. Otherwise first is the upper and second the lower bound: when first > 90 >=
    // second the range wraps through 180 (first..180 or 0..second), else second..first.
    static bool is_near_coordinate_axes(double first_bound, double second_bound, double angle, Direction direction);
};

}  // namespace geometric
