/*
 * Builds four page corners by crossing two near-vertical sides with two near-horizontal ones,
 * where a side is fixed by one reference point plus either a vanishing point or an angle.
 * identifyInputCorners picks the form from the two found flags; the other identify methods turn
 * points into lines and leave the crossing to cross_sides. Nothing is kept between calls, so the
 * result depends on the arguments alone.
 */
#include "geometric/registration/corner_calculator_mixed_from_anchor_points.h"

#include "geometric/registration/virtual_side_lines.h"

namespace geometric {

namespace {

// corners receives H2 x V0, H2 x V1, H3 x V1, H3 x V0.
bool cross_sides(const GeolineBase& v0, const GeolineBase& v1, const GeolineBase& h2, const GeolineBase& h3,
                 std::vector<Geocoordinate<float>>& corners) {
    // append_crossing adds at the end, so points left over from an earlier call would shift the
    // new corners away from indices 0 to 3.
    corners.clear();
    bool met = append_crossing(h2, v0, corners);
    // The call stands left of && so that it runs even after an earlier miss; with met first, a
    // miss would skip the append and leave fewer than four corners.
    met = append_crossing(h2, v1, corners) && met;
    met = append_crossing(h3, v1, corners) && met;
    met = append_crossing(h3, v0, corners) && met;
    return met;
}

}  // namespace

bool CornerCalculatorMixedFromAnchorPoints::identifyHorizontalInputCorners(
    const Geocoordinate<double>& vp, const Geocoordinate<float>& p0, const Geocoordinate<float>& p1,
    const Geocoordinate<float>& p2, const Geocoordinate<float>& p3, std::vector<Geocoordinate<float>>& corners,
    float angle) {
    // With vp (-100, 50), p0 and p2 at (0, 0), p1 (200, 0), p3 (0, 100) and angle 90, the corners
    // are (0, 0), (200, -100), (200, 200), (0, 100).
    return cross_sides(near_vertical_line_at_angle(p0, angle), near_vertical_line_at_angle(p1, angle),
                       line_through_vanishing_point(vp, p2), line_through_vanishing_point(vp, p3), corners);
}

bool CornerCalculatorMixedFromAnchorPoints::identifyVeritcalInputCorners(
    const Geocoordinate<double>& vp, const Geocoordinate<float>& p0, const Geocoordinate<float>& p1,
    const Geocoordinate<float>& p2, const Geocoordinate<float>& p3, std::vector<Geocoordinate<float>>& corners,
    float angle) {
    return cross_sides(line_through_vanishing_point(vp, p0), line_through_vanishing_point(vp, p1),
                       near_horizontal_line_at_angle(p2, angle), near_horizontal_line_at_angle(p3, angle), corners);
}

bool CornerCalculatorMixedFromAnchorPoints::identifyTwoDirectionInputCorners(
    const Geocoordinate<double>& hvp, const Geocoordinate<double>& vvp, const Geocoordinate<float>& p0,
    const Geocoordinate<float>& p1, const Geocoordinate<float>& p2, const Geocoordinate<float>& p3,
    std::vector<Geocoordinate<float>>& corners) {
    return cross_sides(line_through_vanishing_point(vvp, p0), line_through_vanishing_point(vvp, p1),
                       line_through_vanishing_point(hvp, p2), line_through_vanishing_point(hvp, p3), corners);
}

bool CornerCalculatorMixedFromAnchorPoints::identifyInputCorners(
    const Geocoordinate<double>& hvp, const Geocoordinate<double>& vvp, bool horizontal_found, bool vertical_found,
    const Geocoordinate<float>& p0, const Geocoordinate<float>& p1, const Geocoordinate<float>& p2,
    const Geocoordinate<float>& p3, std::vector<Geocoordinate<float>>& corners, float horizontal_line_angle,
    float vertical_line_angle) {
    // Both flags are tested together first, because either single test would also pass here and
    // replace the other vanishing point by an angle.
    if (horizontal_found && vertical_found) return identifyTwoDirectionInputCorners(hvp, vvp, p0, p1, p2, p3, corners);
    if (horizontal_found) return identifyHorizontalInputCorners(hvp, p0, p1, p2, p3, corners, vertical_line_angle);
    if (vertical_found) return identifyVeritcalInputCorners(vvp, p0, p1, p2, p3, corners, horizontal_line_angle);
    return false;
}

}  // namespace geometric
