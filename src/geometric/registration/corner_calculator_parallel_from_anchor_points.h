// CornerCalculatorParallelFromAnchorPoints: page sides drawn through four anchor points at
// the known angles of parallel directions, and their crossings as the page corners.
//
// The feature stage's parallel corner mode uses it. A direction that is not parallel has
// axis-aligned sides. corners becomes four points, left x top, top x right, right x
// bottom, bottom x left; each returns true when every pair of sides met, and a pair that
// does not meet keeps the corner's previous value ((0, 0) when the vector grew).
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

class OVELIN_API CornerCalculatorParallelFromAnchorPoints {
public:
    CornerCalculatorParallelFromAnchorPoints() = default;
    CornerCalculatorParallelFromAnchorPoints& operator=(const CornerCalculatorParallelFromAnchorPoints&) {
        return *this;
    }

    // Both parallel: two-direction; only horizontal: horizontal; only vertical: vertical;
    // neither: false, corners untouched.
    static bool identifyInputCorners(float horizontal_line_angle, float vertical_line_angle, bool horizontal_parallel,
                                     bool vertical_parallel, const Geocoordinate<float>& left,
                                     const Geocoordinate<float>& right, const Geocoordinate<float>& top,
                                     const Geocoordinate<float>& bottom, std::vector<Geocoordinate<float>>& corners);
    // Vertical sides exactly vertical; top and bottom at horizontal_line_angle.
    static bool identifyHorizontalInputCorners(float horizontal_line_angle, const Geocoordinate<float>& left,
                                               const Geocoordinate<float>& right, const Geocoordinate<float>& top,
                                               const Geocoordinate<float>& bottom,
                                               std::vector<Geocoordinate<float>>& corners);
    // Left and right at vertical_line_angle (exactly vertical from 89.6 to 90.4 degrees);
    // top and bottom exactly horizontal.
    static bool identifyVerticalInputCorners(float vertical_line_angle, const Geocoordinate<float>& left,
                                             const Geocoordinate<float>& right, const Geocoordinate<float>& top,
                                             const Geocoordinate<float>& bottom,
                                             std::vector<Geocoordinate<float>>& corners);
    // Left and right as in the vertical form, top and bottom as in the horizontal one.
    static bool identifyTwoDirectionInputCorners(float horizontal_line_angle, float vertical_line_angle,
                                                 const Geocoordinate<float>& left, const Geocoordinate<float>& right,
                                                 const Geocoordinate<float>& top, const Geocoordinate<float>& bottom,
                                                 std::vector<Geocoordinate<float>>& corners);
};

}  // namespace geometric
