// CornerCalculatorMixedFromAnchorPoints: a page drawn from four reference points, with the
// sides of a converging direction running from its vanishing point through two of them and
// the sides of a parallel direction running through the other two at a given angle.
//
// The virtual corners use it with the image frame as reference points; the feature stage's
// mixed corner mode and the corner detector on line segments use it with anchor points.
// p0, p1 carry the near-vertical sides (left, right), p2, p3 the near-horizontal ones (top,
// bottom). corners is cleared and receives top-left, top-right, bottom-right, bottom-left.
// Each returns true when every pair of sides met; a pair that does not meet repeats the
// previous corner ((0, 0) for the first) and makes the result false.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

class OVELIN_API CornerCalculatorMixedFromAnchorPoints {
public:
    CornerCalculatorMixedFromAnchorPoints() = default;
    CornerCalculatorMixedFromAnchorPoints& operator=(const CornerCalculatorMixedFromAnchorPoints&) { return *this; }

    // Horizontal vanishing point vp through p2 and p3; near-vertical sides at angle through
    // p0 and p1 (exactly vertical from 89.6 to 90.4 degrees).
    static bool identifyHorizontalInputCorners(const Geocoordinate<double>& vp, const Geocoordinate<float>& p0,
                                               const Geocoordinate<float>& p1, const Geocoordinate<float>& p2,
                                               const Geocoordinate<float>& p3,
                                               std::vector<Geocoordinate<float>>& corners, float angle);
    // Vertical vanishing point vp through p0 and p1; near-horizontal sides at angle through
    // p2 and p3 (exactly horizontal below 0.2 and above 179.8 degrees).
    static bool identifyVeritcalInputCorners(const Geocoordinate<double>& vp, const Geocoordinate<float>& p0,
                                             const Geocoordinate<float>& p1, const Geocoordinate<float>& p2,
                                             const Geocoordinate<float>& p3, std::vector<Geocoordinate<float>>& corners,
                                             float angle);
    // Sides from the vertical vanishing point through p0, p1 and from the horizontal one
    // through p2, p3.
    static bool identifyTwoDirectionInputCorners(const Geocoordinate<double>& hvp, const Geocoordinate<double>& vvp,
                                                 const Geocoordinate<float>& p0, const Geocoordinate<float>& p1,
                                                 const Geocoordinate<float>& p2, const Geocoordinate<float>& p3,
                                                 std::vector<Geocoordinate<float>>& corners);
    // Both found: two-direction; only horizontal: horizontal with vertical_line_angle; only
    // vertical: vertical with horizontal_line_angle; neither: false, corners untouched.
    static bool identifyInputCorners(const Geocoordinate<double>& hvp, const Geocoordinate<double>& vvp,
                                     bool horizontal_found, bool vertical_found, const Geocoordinate<float>& p0,
                                     const Geocoordinate<float>& p1, const Geocoordinate<float>& p2,
                                     const Geocoordinate<float>& p3, std::vector<Geocoordinate<float>>& corners,
                                     float horizontal_line_angle, float vertical_line_angle);
};

}  // namespace geometric
