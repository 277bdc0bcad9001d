// EdgeCornerCalculator: the feature stage's final page corners from the page's bounding
// lines, its vanishing points and four anchor points (the outermost text points, top,
// bottom, left and right), in the projective, mixed and parallel modes.
//
// Every mode first makes sure no page side cuts through the text: where an anchor lies
// outside its side line it is pushed further out by the shift (in character sizes) and the
// side is redrawn through it. The corners, top-left, top-right, bottom-right, bottom-left,
// are the crossings of the sides. The feature stage fills the fields before each call.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/vanishing_point_hor_ver_info.h"

namespace geometric {

class OVELIN_API EdgeCornerCalculator {
public:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    // Not read here.
    float eignpointDistance_ = 0.0f;
    // A shifted left or right anchor may leave the image by outsideAllowance_ character
    // widths.
    bool allowOutside_ = false;
    std::int32_t outsideAllowance_ = 1;
    // Character sizes an anchor is pushed outwards.
    std::int32_t shift_ = 2;
    std::int32_t averageCharWidth_ = 0;
    std::int32_t averageCharHeight_ = 0;

    EdgeCornerCalculator() = default;
    EdgeCornerCalculator(const EdgeCornerCalculator&) = default;
    EdgeCornerCalculator& operator=(const EdgeCornerCalculator&) = default;

    // All four sides known: each side whose anchor lies outside it is redrawn through the
    // shifted anchor towards its direction's vanishing point when found, else at its
    // boundary angle (a vertical left or right line lying inside its anchor becomes the
    // vertical through the shifted anchor). lines is rewritten in place; corners from the
    // crossings of neighbouring lines (a pair that does not meet keeps its corner).
    void estimate_projective_corners_from_bounding_lines(std::vector<BoundingLine>& lines,
                                                         BoundingLineProperty& property,
                                                         VanishingPointHorVerInfo& records, Geocoordinate<float>& top,
                                                         Geocoordinate<float>& bottom, Geocoordinate<float>& left,
                                                         Geocoordinate<float>& right,
                                                         std::vector<Geocoordinate<float>>& corners) const;
    // At least one vanishing point found: the anchors are shifted once, then moved by each
    // present side (shifted again when outside, else to the side's middle point; margin
    // lines of the left and right sides push them once more), and the page is drawn from
    // the vanishing points through them. False when neither vanishing point is found
    // (corners untouched) or two sides do not meet.
    bool estimate_mixed_corners_from_bounding_lines(std::vector<BoundingLine>& lines, BoundingLineProperty& property,
                                                    VanishingPointHorVerInfo& records, Geocoordinate<float>& top,
                                                    Geocoordinate<float>& bottom, Geocoordinate<float>& left,
                                                    Geocoordinate<float>& right,
                                                    std::vector<Geocoordinate<float>>& corners) const;
    // No vanishing point, at least one direction parallel: present sides move their anchors
    // as above (no margin rule), missing sides take the anchors of the parallel frame, and
    // the sides are drawn through them at the boundary angles. False when neither
    // direction is parallel (corners untouched) or two sides do not meet.
    bool estimate_parallel_corners_from_bounding_lines(std::vector<BoundingLine>& lines, BoundingLineProperty& property,
                                                       VanishingPointHorVerInfo& records, Geocoordinate<float>& top,
                                                       Geocoordinate<float>& bottom, Geocoordinate<float>& left,
                                                       Geocoordinate<float>& right,
                                                       std::vector<Geocoordinate<float>>& corners) const;

    // Pushes the anchor outwards from side (0 left, 1 top, 2 right, 3 bottom) by shift_
    // character widths or heights, kept inside the image; with allowOutside_ a left or
    // right anchor may leave it by outsideAllowance_ character widths.
    void shift_anchor_point(Geocoordinate<float>& anchor, int side) const;

    // The anchor lies beyond the line on the far side from the page, so the line cuts the
    // text: with s = a*x + b*y + c, left: s < 0 for lines up to 90 degrees, else s > 0;
    // right: the opposite; top: s > 0; bottom: s < 0.
    static bool is_anchor_outside(const Geocoordinate<float>& anchor, const GeolineBase& line, int side);
};

}  // namespace geometric
