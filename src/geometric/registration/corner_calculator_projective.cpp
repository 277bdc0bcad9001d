/*
 * Finds the page frame that encloses the image when its sides run to one or two vanishing points.
 * A vanishing point is first placed in a 3 x 3 grid around the image, its cell selects the image
 * corners that the outermost rays touch, and the mixed calculator draws the lines through them and
 * crosses them. A cell that gives no usable pair of sides ends the path with false before the
 * corner vector is written. The image size is the only state, and the methods leave it unchanged.
 */
#include "geometric/registration/corner_calculator_projective.h"

#include <cmath>

#include "geometric/registration/corner_calculator_mixed_from_anchor_points.h"

namespace geometric {

bool CornerCalculatorProjective::estimate_vp_position(const Geocoordinate<double>& vp, VpPosition& position) const {
    // NaN fails both comparisons below and would land in row or column 2 as if it lay beyond the
    // image, so non-finite points are refused and position stays unset.
    if (!std::isfinite(vp.x) || !std::isfinite(vp.y)) return false;
    // The ranges are half-open: y = 0 is inside the image and y = height_ is already below it.
    const int row = vp.y < 0.0 ? 0 : (vp.y < height_ ? 1 : 2);
    const int column = vp.x < 0.0 ? 0 : (vp.x < width_ ? 1 : 2);
    // The cast relies on VpPosition numbering the cells row by row from the top left. In a 200 x
    // 100 image the point (-50, 40) has row 1 and column 0, hence value 3.
    position = static_cast<VpPosition>(row * 3 + column);
    return true;
}

Geocoordinate<float> CornerCalculatorProjective::frame_corner(int index) const {
    // The far corners are the last pixel, W - 1 and H - 1, while the grid above uses the full
    // width and height.
    const float right = static_cast<float>(width_ - 1);
    const float bottom = static_cast<float>(height_ - 1);
    switch (index) {
        case 1: return Geocoordinate<float>(right, 0.0f);
        case 2: return Geocoordinate<float>(right, bottom);
        case 3: return Geocoordinate<float>(0.0f, bottom);
        // Index 0 ends here, and so does any index outside 0 to 3.
        default: return Geocoordinate<float>(0.0f, 0.0f);
    }
}

void CornerCalculatorProjective::obtain_reference_corners(std::vector<Geocoordinate<float>>& corners) const {
    corners.resize(4);
    // Same order as the virtual corners (top-left, top-right, bottom-right, bottom-left), so equal
    // indices form pairs.
    for (int i = 0; i < 4; ++i) corners[i] = frame_corner(i);
}

bool CornerCalculatorProjective::calculate_horizontal_virtual_reference_point(const Geocoordinate<double>& vp,
                                                                              Geocoordinate<float>& p0,
                                                                              Geocoordinate<float>& p1,
                                                                              Geocoordinate<float>& p2,
                                                                              Geocoordinate<float>& p3) const {
    const Geocoordinate<float> topLeft = frame_corner(0), topRight = frame_corner(1);
    const Geocoordinate<float> bottomRight = frame_corner(2), bottomLeft = frame_corner(3);
    // Written before the vanishing point is checked, so p0 and p1 are set even when the result is
    // false; p2 and p3 are then left as they were.
    p0 = topLeft;
    p1 = topRight;
    VpPosition position;
    if (!estimate_vp_position(vp, position)) return false;
    switch (position) {
        case VP_TOP_LEFT:
        case VP_BOTTOM_RIGHT:
            // Seen from a point beyond one image corner, the outermost rays touch the two
            // neighbouring corners. The top side uses the upper right one and the bottom side the
            // lower left one, which holds for both ends of this diagonal.
            p2 = topRight;
            p3 = bottomLeft;
            return true;
        case VP_TOP_RIGHT:
        case VP_BOTTOM_LEFT:
            p2 = topLeft;
            p3 = bottomRight;
            return true;
        case VP_LEFT:
            // From straight left the rays spread to the right, so passing through the two near
            // corners is enough to keep the far ones inside.
            p2 = topLeft;
            p3 = bottomLeft;
            return true;
        case VP_RIGHT:
            p2 = topRight;
            p3 = bottomRight;
            return true;
        // The middle column ends here: from above, below or inside the image, no pair of rays
        // encloses it as a top and a bottom side.
        default: return false;
    }
}

bool CornerCalculatorProjective::calculate_vertical_virtual_reference_point(const Geocoordinate<double>& vp,
                                                                            Geocoordinate<float>& p0,
                                                                            Geocoordinate<float>& p1,
                                                                            Geocoordinate<float>& p2,
                                                                            Geocoordinate<float>& p3) const {
    const Geocoordinate<float> topLeft = frame_corner(0), topRight = frame_corner(1);
    const Geocoordinate<float> bottomRight = frame_corner(2), bottomLeft = frame_corner(3);
    // The mirror of the horizontal case: p2 and p3 get fixed defaults first, and the vanishing
    // point decides p0 for the left side and p1 for the right.
    p2 = topLeft;
    p3 = bottomLeft;
    VpPosition position;
    if (!estimate_vp_position(vp, position)) return false;
    switch (position) {
        case VP_TOP_LEFT:
        case VP_BOTTOM_RIGHT:
            p0 = bottomLeft;
            p1 = topRight;
            return true;
        case VP_TOP:
            p0 = topLeft;
            p1 = topRight;
            return true;
        case VP_TOP_RIGHT:
        case VP_BOTTOM_LEFT:
            p0 = topLeft;
            p1 = bottomRight;
            return true;
        case VP_BOTTOM:
            p0 = bottomLeft;
            p1 = bottomRight;
            return true;
        // The middle row ends here, since a point beside or inside the image gives no left and
        // right side around it.
        default: return false;
    }
}

bool CornerCalculatorProjective::calculate_two_direction_virtual_reference_point(
    const Geocoordinate<double>& hvp, const Geocoordinate<double>& vvp, Geocoordinate<float>& p0,
    Geocoordinate<float>& p1, Geocoordinate<float>& p2, Geocoordinate<float>& p3) const {
    Geocoordinate<float> unused0, unused1;
    // The scratch points take the defaults for the other direction, so that neither call
    // overwrites the reference points chosen by the other. If the second call fails, p0 and p1
    // have already been set.
    if (!calculate_vertical_virtual_reference_point(vvp, p0, p1, unused0, unused1)) return false;
    return calculate_horizontal_virtual_reference_point(hvp, unused0, unused1, p2, p3);
}

bool CornerCalculatorProjective::estimate_horizontal_virtual_corners(const Geocoordinate<double>& vp,
                                                                     std::vector<Geocoordinate<float>>& corners) const {
    Geocoordinate<float> p0, p1, p2, p3;
    if (!calculate_horizontal_virtual_reference_point(vp, p0, p1, p2, p3)) return false;
    // At 90 degrees through the two top corners, the near-vertical sides are the image borders x =
    // 0 and x = W - 1.
    return CornerCalculatorMixedFromAnchorPoints::identifyHorizontalInputCorners(vp, p0, p1, p2, p3, corners, 90.0f);
}

bool CornerCalculatorProjective::estimate_vertical_virtual_corners(const Geocoordinate<double>& vp,
                                                                   std::vector<Geocoordinate<float>>& corners) const {
    Geocoordinate<float> p0, p1, p2, p3;
    if (!calculate_vertical_virtual_reference_point(vp, p0, p1, p2, p3)) return false;
    // Angle 0 makes top and bottom y = 0 and y = H - 1. In a 201 x 101 image with vp (100, -100)
    // the sides pass through (0, 0) and (200, 0) and reach x = -100 and x = 300 at y = 100, giving
    // (0, 0), (200, 0), (300, 100), (-100, 100).
    return CornerCalculatorMixedFromAnchorPoints::identifyVeritcalInputCorners(vp, p0, p1, p2, p3, corners, 0.0f);
}

bool CornerCalculatorProjective::estimate_two_direction_virtual_corners(
    const Geocoordinate<double>& hvp, const Geocoordinate<double>& vvp,
    std::vector<Geocoordinate<float>>& corners) const {
    Geocoordinate<float> p0, p1, p2, p3;
    if (!calculate_two_direction_virtual_reference_point(hvp, vvp, p0, p1, p2, p3)) return false;
    return CornerCalculatorMixedFromAnchorPoints::identifyTwoDirectionInputCorners(hvp, vvp, p0, p1, p2, p3, corners);
}

bool CornerCalculatorProjective::estimate_virtual_corners(const Geocoordinate<double>& hvp,
                                                          const Geocoordinate<double>& vvp, bool horizontal_found,
                                                          bool vertical_found,
                                                          std::vector<Geocoordinate<float>>& corners) const {
    // With both flags set, a failure in either direction fails the whole call; there is no
    // fallback to the single-direction forms.
    if (horizontal_found && vertical_found) return estimate_two_direction_virtual_corners(hvp, vvp, corners);
    if (horizontal_found) return estimate_horizontal_virtual_corners(hvp, corners);
    if (vertical_found) return estimate_vertical_virtual_corners(vvp, corners);
    return false;
}

bool CornerCalculatorProjective::estimate_cp_pairs(const Geocoordinate<double>& vp, Direction direction,
                                                   std::vector<Geocoordinate<float>>& virtual_corners,
                                                   std::vector<Geocoordinate<float>>& reference_corners) const {
    // Filled before the virtual corners are attempted, so the reference list is valid even on
    // false, while virtual_corners may still hold what the caller passed in.
    obtain_reference_corners(reference_corners);
    if (direction != DIRECTION_HORIZONTAL) return estimate_vertical_virtual_corners(vp, virtual_corners);
    return estimate_horizontal_virtual_corners(vp, virtual_corners);
}

}  // namespace geometric
