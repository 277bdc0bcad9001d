/*
 * Combines a vanishing point for one direction with a fixed angle for the other. The projective
 * calculator supplies the two reference points of the converging sides, the angle selects two
 * opposite image corners for the parallel sides, and the mixed calculator crosses the four lines.
 */
#include "geometric/registration/corner_calculator_parallel_mixed_projective.h"

#include "geometric/registration/corner_calculator_mixed_from_anchor_points.h"
#include "geometric/registration/corner_calculator_projective.h"

namespace geometric {

bool CornerCalculatorParallelMixedProjective::estimate_mixed_virtual_corners(
    Direction direction, const Geocoordinate<double>& vp, float angle,
    std::vector<Geocoordinate<float>>& corners) const {
    const CornerCalculatorProjective projective(width_, height_);
    const Geocoordinate<float> topLeft = projective.frame_corner(0), topRight = projective.frame_corner(1);
    const Geocoordinate<float> bottomRight = projective.frame_corner(2), bottomLeft = projective.frame_corner(3);
    Geocoordinate<float> p0, p1, p2, p3;
    if (direction != DIRECTION_HORIZONTAL) {
        if (!projective.calculate_vertical_virtual_reference_point(vp, p0, p1, p2, p3)) return false;
        // This must follow the call above, which also fills p2 and p3, with the left image
        // corners. An angle of 170 takes (0, 0) and (W - 1, H - 1), one of 10 takes (W - 1, 0) and
        // (0, H - 1).
        p2 = angle > 90.0f ? topLeft : topRight;
        p3 = angle > 90.0f ? bottomRight : bottomLeft;
        return CornerCalculatorMixedFromAnchorPoints::identifyVeritcalInputCorners(vp, p0, p1, p2, p3, corners, angle);
    }
    if (!projective.calculate_horizontal_virtual_reference_point(vp, p0, p1, p2, p3)) return false;
    // p0 and p1 were just set to the two top corners, which suit upright sides; slanted ones need
    // a diagonal pair instead.
    p0 = angle > 90.0f ? topLeft : bottomLeft;
    p1 = angle > 90.0f ? bottomRight : topRight;
    return CornerCalculatorMixedFromAnchorPoints::identifyHorizontalInputCorners(vp, p0, p1, p2, p3, corners, angle);
}

}  // namespace geometric
