// LineDistanceCalculator: how far apart two (nearly) parallel lines a*x + b*y + c = 0 lie,
// the measure of the gap between two opposite page sides.
#pragma once

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

class OVELIN_API LineDistanceCalculator {
public:
    // |c1 - c2| / sqrt(a1^2 + b1^2): exact for parallel lines with equal a and b. Infinite or
    // NaN when the first line is empty (a1 = b1 = 0).
    static double parallel_line_distance(const GeolineBase& first, const GeolineBase& second);

    // The gap between the crossings of the two lines with the image axis across them:
    // direction vertical, the x where each crosses y = 0 (-c / a); any other direction, the
    // y where each crosses x = 0 (-c / b); each rounded to float. Answers |first - second|,
    // negative set to whether first - second < 0. A line parallel to that axis crosses it at
    // infinity (or not at all: NaN).
    static float nearly_parallel_line_distance_intersection_method(const GeolineBase& first, const GeolineBase& second,
                                                                   bool& negative, Direction direction);
};

}  // namespace geometric
