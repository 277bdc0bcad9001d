/*
 * Draws the four page sides through the left, right, top and bottom anchors and crosses them into
 * corners. identifyInputCorners chooses the form from the two parallel flags; a parallel direction
 * takes its angle, the other one is drawn axis-aligned. The three forms differ just in which line
 * builder serves which pair of sides, and all of them end in cross_frame_sides.
 */
#include "geometric/registration/corner_calculator_parallel_from_anchor_points.h"

#include "geometric/registration/virtual_side_lines.h"

namespace geometric {

namespace {

// Solves x - p.x = 0, so the y of the anchor has no effect: (40, 7) and (40, 90) give the same
// side.
GeolineBase vertical_through(const Geocoordinate<float>& p) { return GeolineBase(1.0, 0.0, -static_cast<double>(p.x)); }

// Solves -y + p.y = 0, so the x of the anchor has no effect.
GeolineBase horizontal_through(const Geocoordinate<float>& p) {
    return GeolineBase(0.0, -1.0, static_cast<double>(p.y));
}

}  // namespace

bool CornerCalculatorParallelFromAnchorPoints::identifyInputCorners(
    float horizontal_line_angle, float vertical_line_angle, bool horizontal_parallel, bool vertical_parallel,
    const Geocoordinate<float>& left, const Geocoordinate<float>& right, const Geocoordinate<float>& top,
    const Geocoordinate<float>& bottom, std::vector<Geocoordinate<float>>& corners) {
    // The combined case comes first, since either single test below would also accept it and draw
    // the other direction axis-aligned despite its known angle.
    if (horizontal_parallel && vertical_parallel) {
        return identifyTwoDirectionInputCorners(horizontal_line_angle, vertical_line_angle, left, right, top, bottom,
                                                corners);
    }
    if (horizontal_parallel)
        return identifyHorizontalInputCorners(horizontal_line_angle, left, right, top, bottom, corners);
    if (vertical_parallel) return identifyVerticalInputCorners(vertical_line_angle, left, right, top, bottom, corners);
    return false;
}

bool CornerCalculatorParallelFromAnchorPoints::identifyHorizontalInputCorners(
    float horizontal_line_angle, const Geocoordinate<float>& left, const Geocoordinate<float>& right,
    const Geocoordinate<float>& top, const Geocoordinate<float>& bottom, std::vector<Geocoordinate<float>>& corners) {
    // cross_frame_sides takes the sides in the order left, top, right, bottom, unlike the anchors,
    // which arrive as left, right, top, bottom. With left (10, 50), right (90, 40), top (50, 5),
    // bottom (50, 95) and angle 0 the corners are (10, 5), (90, 5), (90, 95), (10, 95).
    return cross_frame_sides(vertical_through(left), line_at_angle(top, horizontal_line_angle), vertical_through(right),
                             line_at_angle(bottom, horizontal_line_angle), corners);
}

bool CornerCalculatorParallelFromAnchorPoints::identifyVerticalInputCorners(
    float vertical_line_angle, const Geocoordinate<float>& left, const Geocoordinate<float>& right,
    const Geocoordinate<float>& top, const Geocoordinate<float>& bottom, std::vector<Geocoordinate<float>>& corners) {
    // An angle such as 90.3 still gives exactly vertical sides here, so the left and right corners
    // then keep the x of their anchors.
    return cross_frame_sides(near_vertical_line_at_angle(left, vertical_line_angle), horizontal_through(top),
                             near_vertical_line_at_angle(right, vertical_line_angle), horizontal_through(bottom),
                             corners);
}

bool CornerCalculatorParallelFromAnchorPoints::identifyTwoDirectionInputCorners(
    float horizontal_line_angle, float vertical_line_angle, const Geocoordinate<float>& left,
    const Geocoordinate<float>& right, const Geocoordinate<float>& top, const Geocoordinate<float>& bottom,
    std::vector<Geocoordinate<float>>& corners) {
    // The near-vertical builder flattens small tilts for left and right; top and bottom go through
    // the plain line_at_angle, as in the horizontal form.
    return cross_frame_sides(near_vertical_line_at_angle(left, vertical_line_angle),
                             line_at_angle(top, horizontal_line_angle),
                             near_vertical_line_at_angle(right, vertical_line_angle),
                             line_at_angle(bottom, horizontal_line_angle), corners);
}

}  // namespace geometric
