// Plausibility tests of a found page quadrilateral: convexity and the corner angles.
//
// Every corner search and the corrector's output check accept four corners only when
// check_constrains passes. Corners are in the order top-left, top-right, bottom-right,
// bottom-left; either winding is accepted.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

class OVELIN_API CornerExaminer {
public:
    // is_convex, then check_angles with min_angle (degrees); false at the first that fails.
    static bool check_constrains(const std::vector<Geocoordinate<float>>& corners, double min_angle);

    // Exactly four finite corners whose consecutive turns (single-precision cross products)
    // never change sign and are not all zero. Three collinear corners pass; four do not.
    static bool is_convex(const std::vector<Geocoordinate<float>>& corners);

    // The interior angles at corners 1, 2 and 3 lie within [min_angle, 180 - min_angle]
    // degrees. The angle at corner 0 is not examined. False for fewer than four corners;
    // corners after the fourth are not read.
    static bool check_angles(const std::vector<Geocoordinate<float>>& corners, double min_angle);
};

// Cosine of the angle at vertex between the arms to first and second: differences in float,
// then (u . w) / sqrt(|u|^2 |w|^2 + 1e-10) in double, so coincident points give 0.
OVELIN_API double calculate_corner_cosine(const Geocoordinate<float>& first, const Geocoordinate<float>& second,
                                          const Geocoordinate<float>& vertex);

}  // namespace geometric
