/*
 * Turns the bounding lines of a page and one anchor point per side into four corners, by a
 * projective, a mixed or a parallel route. The routes share one test: an anchor lying beyond its
 * side's line shows that the line cuts too far in, and the anchor is then pushed outwards by a
 * margin based on the character size. The projective route redraws such lines in place and takes
 * the corners from the lines; the other two leave the lines alone and pass the anchors to a corner
 * calculator. Anchors are changed through references, so running a second route on the same points
 * shifts them again.
 */
#include "geometric/registration/edge_corner_calculator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometric/lines/bounding_line_anchor_corner_calculator.h"
#include "geometric/lines/bounding_lines_operator.h"
#include "geometric/registration/corner_calculator_mixed_from_anchor_points.h"
#include "geometric/registration/corner_calculator_parallel.h"
#include "geometric/registration/corner_calculator_parallel_from_anchor_points.h"
#include "geometric/registration/virtual_side_lines.h"

namespace geometric {

namespace {

// The side line at a property's side slot, or null when the slot names no line.
BoundingLine* side_line(std::vector<BoundingLine>& lines, const BoundingLineProperty& property,
                        BoundingLineProperty::Side slot) {
    const std::int32_t index = property.sideIndices_[slot];
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return nullptr;
    // Points into the caller's vector, so lines must not be resized while the result is in use.
    return &lines[static_cast<std::size_t>(index)];
}

// The side through the anchor towards a found vanishing point, else at the boundary angle
// (exactly vertical at 90 degrees).
GeolineBase redraw_side(const Geocoordinate<float>& anchor, const VanishingPointInfo& record) {
    if (record.found_) {
        const float dx = static_cast<float>(record.x_) - anchor.x;
        if (std::fabs(dx) > FLT_EPSILON) {
            // The line is m * x - y + c = 0. For anchor (10, 100) and vanishing point (510, 200),
            // m is 100 / 500 = 0.2 and c is 100 - 2 = 98, which gives 0 at the anchor. The fixed b
            // of -1 matters, because is_anchor_outside reads sides from the sign.
            const double m = (record.y_ - static_cast<double>(anchor.y)) / static_cast<double>(dx);
            return GeolineBase(m, -1.0, static_cast<double>(anchor.y) - m * static_cast<double>(anchor.x));
        }
        // The vanishing point is straight above or below the anchor, where the slope would divide
        // by nearly zero.
        return GeolineBase(1.0, 0.0, -record.x_);
    }
    // Sets b to exactly 0, the form that the projective route recognises as vertical.
    if (record.boundaryAngle_ == 90.0f) return GeolineBase(1.0, 0.0, -static_cast<double>(anchor.x));
    return line_at_angle(anchor, record.boundaryAngle_);
}

}  // namespace

// Moves the anchor away from the page centre by shift_ average characters, then clamps it. With
// shift_ 0.5 and a character width of 20, a left anchor at x = 100 goes to 90. The clamp also
// pulls back an anchor that was already past the limit on its side.
void EdgeCornerCalculator::shift_anchor_point(Geocoordinate<float>& anchor, int side) const {
    const float w = static_cast<float>(shift_ * averageCharWidth_);
    const float h = static_cast<float>(shift_ * averageCharHeight_);
    const float allowance = static_cast<float>(outsideAllowance_ * averageCharWidth_);
    const float width = static_cast<float>(width_);
    const float height = static_cast<float>(height_);
    switch (side) {
        case BOUNDING_LINE_LEFT:
            anchor.x = anchor.x - w;
            // With an allowance of 30 pixels, x = -50 becomes -30 when allowOutside_ is set and 0
            // otherwise.
            if (anchor.x < 0.0f) anchor.x = allowOutside_ ? std::max(anchor.x, -allowance) : 0.0f;
            break;
        case BOUNDING_LINE_TOP:
            anchor.y = anchor.y - h;
            // Top and bottom stop at the image edge whatever allowOutside_ says; the allowance
            // applies sideways.
            if (anchor.y < 0.0f) anchor.y = 0.0f;
            break;
        case BOUNDING_LINE_RIGHT:
            anchor.x = anchor.x + w;
            // For width 1000 and an allowance of 30 the furthest x is 1029, the last column plus
            // the allowance.
            if (anchor.x >= width)
                anchor.x = allowOutside_ ? std::min(anchor.x, allowance - 1.0f + width) : width - 1.0f;
            break;
        case BOUNDING_LINE_BOTTOM:
            anchor.y = anchor.y + h;
            if (anchor.y >= height) anchor.y = height - 1.0f;
            break;
        default: break;
    }
}

// Tells the side from the sign of a * x + b * y + c, which relies on b being negative, or on a
// being positive for a vertical line. For the line y = 50, stored as (0, -1, 50), an anchor at y =
// 40 gives 10, so it lies above and is outside for the top side. A point exactly on the line is
// not outside.
bool EdgeCornerCalculator::is_anchor_outside(const Geocoordinate<float>& anchor, const GeolineBase& line, int side) {
    const double s = line.a * anchor.x + line.b * anchor.y + line.c;
    switch (side) {
        // With b negative, points to the left give a negative value on a line of positive slope
        // and a positive one on a line of negative slope, hence the two cases.
        case BOUNDING_LINE_LEFT: return line.angle() <= 90.0 ? s < 0.0 : s > 0.0;
        case BOUNDING_LINE_RIGHT: return line.angle() <= 90.0 ? s > 0.0 : s < 0.0;
        case BOUNDING_LINE_TOP: return s > 0.0;
        case BOUNDING_LINE_BOTTOM: return s < 0.0;
        default: return false;
    }
}

// Keeps a line that already encloses its anchor and replaces one that does not, so lines is an
// output as well as an input. A side without a line is skipped and its anchor stays unchanged.
void EdgeCornerCalculator::estimate_projective_corners_from_bounding_lines(
    std::vector<BoundingLine>& lines, BoundingLineProperty& property, VanishingPointHorVerInfo& records,
    Geocoordinate<float>& top, Geocoordinate<float>& bottom, Geocoordinate<float>& left, Geocoordinate<float>& right,
    std::vector<Geocoordinate<float>>& corners) const {
    struct Side {
        BoundingLineProperty::Side slot;
        int position;
        Geocoordinate<float>& anchor;
        const VanishingPointInfo& record;
    };
    // Left and right sides run towards the vertical vanishing point, top and bottom towards the
    // horizontal one. The entries hold references, so a shift reaches the caller's anchor although
    // the array is const.
    const Side sides[4] = {{BoundingLineProperty::LEFT_SIDE, BOUNDING_LINE_LEFT, left, records.vertical_},
                           {BoundingLineProperty::RIGHT_SIDE, BOUNDING_LINE_RIGHT, right, records.vertical_},
                           {BoundingLineProperty::TOP_SIDE, BOUNDING_LINE_TOP, top, records.horizontal_},
                           {BoundingLineProperty::BOTTOM_SIDE, BOUNDING_LINE_BOTTOM, bottom, records.horizontal_}};
    for (const Side& side : sides) {
        BoundingLine* bounding = side_line(lines, property, side.slot);
        if (bounding == nullptr) continue;
        GeolineBase& line = bounding->line_;
        const bool leftOrRight = side.position == BOUNDING_LINE_LEFT || side.position == BOUNDING_LINE_RIGHT;
        if (leftOrRight && line.b == 0.0) {
            // Vertical lines are compared by x, which does not depend on the sign of a. A left
            // line at x0 = 120 with its anchor at 100 leaves the anchor out, so the line moves to
            // the shifted anchor and stays vertical.
            const float x0 = static_cast<float>(-line.c / line.a);
            const bool inside = side.position == BOUNDING_LINE_LEFT ? x0 > side.anchor.x : x0 < side.anchor.x;
            if (inside) {
                shift_anchor_point(side.anchor, side.position);
                line = GeolineBase(1.0, 0.0, -static_cast<double>(side.anchor.x));
            }
        } else if (is_anchor_outside(side.anchor, line, side.position)) {
            // The shift comes first so that the new line passes through the moved anchor and keeps
            // the margin.
            shift_anchor_point(side.anchor, side.position);
            line = redraw_side(side.anchor, side.record);
        }
    }
    // Must follow the loop, since it works from the lines as redrawn there.
    BoundingLinesOperator::obtainBoundingLineControlPoints(lines, property, corners);
}

bool EdgeCornerCalculator::estimate_mixed_corners_from_bounding_lines(
    std::vector<BoundingLine>& lines, BoundingLineProperty& property, VanishingPointHorVerInfo& records,
    Geocoordinate<float>& top, Geocoordinate<float>& bottom, Geocoordinate<float>& left, Geocoordinate<float>& right,
    std::vector<Geocoordinate<float>>& corners) const {
    // Every side gets this first shift, and for a side without a bounding line it is the only one.
    shift_anchor_point(left, BOUNDING_LINE_LEFT);
    shift_anchor_point(right, BOUNDING_LINE_RIGHT);
    shift_anchor_point(top, BOUNDING_LINE_TOP);
    shift_anchor_point(bottom, BOUNDING_LINE_BOTTOM);

    const BoundingLineAnchorCornerCalculator middle(width_, height_);
    struct Side {
        BoundingLineProperty::Side slot;
        BoundingLinePosition position;
        Geocoordinate<float>& anchor;
    };
    const Side sides[4] = {{BoundingLineProperty::LEFT_SIDE, BOUNDING_LINE_LEFT, left},
                           {BoundingLineProperty::RIGHT_SIDE, BOUNDING_LINE_RIGHT, right},
                           {BoundingLineProperty::TOP_SIDE, BOUNDING_LINE_TOP, top},
                           {BoundingLineProperty::BOTTOM_SIDE, BOUNDING_LINE_BOTTOM, bottom}};
    for (const Side& side : sides) {
        const BoundingLine* bounding = side_line(lines, property, side.slot);
        if (bounding == nullptr) continue;
        const bool margin = (side.position == BOUNDING_LINE_LEFT || side.position == BOUNDING_LINE_RIGHT) &&
                            bounding->type_ == BOUNDING_LINE_TYPE_MARGIN;
        // Margin lines on the left and right get extra room. With a shift of 10, a left anchor at
        // 165 goes to 155 above and 145 here; against a margin line at x = 150 it is now outside
        // and ends at 135.
        if (margin) shift_anchor_point(side.anchor, side.position);
        if (is_anchor_outside(side.anchor, bounding->line_, side.position)) {
            shift_anchor_point(side.anchor, side.position);
        } else {
            // The line encloses the anchor, so the line supplies the point; a margin line's point
            // is then moved out once more.
            middle.obtainAnchorPoint(bounding->line_, side.position, side.anchor);
            if (margin) shift_anchor_point(side.anchor, side.position);
        }
    }
    // The anchors go in as left, right, top, bottom, while this method receives top, bottom, left,
    // right. They share one type, so a mix-up would still compile.
    return CornerCalculatorMixedFromAnchorPoints::identifyInputCorners(
        Geocoordinate<double>(records.horizontal_.x_, records.horizontal_.y_),
        Geocoordinate<double>(records.vertical_.x_, records.vertical_.y_), records.horizontal_.found_,
        records.vertical_.found_, left, right, top, bottom, corners, records.horizontal_.boundaryAngle_,
        records.vertical_.boundaryAngle_);
}

bool EdgeCornerCalculator::estimate_parallel_corners_from_bounding_lines(
    std::vector<BoundingLine>& lines, BoundingLineProperty& property, VanishingPointHorVerInfo& records,
    Geocoordinate<float>& top, Geocoordinate<float>& bottom, Geocoordinate<float>& left, Geocoordinate<float>& right,
    std::vector<Geocoordinate<float>>& corners) const {
    const bool horizontalParallel = records.horizontal_.parallel_;
    const bool verticalParallel = records.vertical_.parallel_;
    const float horizontalAngle = records.horizontal_.boundaryAngle_;
    const float verticalAngle = records.vertical_.boundaryAngle_;
    Geocoordinate<float> defaultTop, defaultBottom, defaultLeft, defaultRight;
    // Default anchors are worked out for all four sides up front, from the image size and the two
    // directions, so that the loop can fall back on them.
    CornerCalculatorParallel(width_, height_)
        .estimate_anchor_corners(horizontalParallel, verticalParallel, horizontalAngle, verticalAngle, defaultTop,
                                 defaultBottom, defaultLeft, defaultRight);

    const BoundingLineAnchorCornerCalculator middle(width_, height_);
    struct Side {
        BoundingLineProperty::Side slot;
        BoundingLinePosition position;
        Geocoordinate<float>& anchor;
        const Geocoordinate<float>& fallback;
    };
    const Side sides[4] = {{BoundingLineProperty::LEFT_SIDE, BOUNDING_LINE_LEFT, left, defaultLeft},
                           {BoundingLineProperty::RIGHT_SIDE, BOUNDING_LINE_RIGHT, right, defaultRight},
                           {BoundingLineProperty::TOP_SIDE, BOUNDING_LINE_TOP, top, defaultTop},
                           {BoundingLineProperty::BOTTOM_SIDE, BOUNDING_LINE_BOTTOM, bottom, defaultBottom}};
    for (const Side& side : sides) {
        const BoundingLine* bounding = side_line(lines, property, side.slot);
        if (bounding == nullptr) {
            // The caller's anchor is discarded here, whereas the mixed route keeps it with its
            // first shift.
            side.anchor = side.fallback;
        } else if (is_anchor_outside(side.anchor, bounding->line_, side.position)) {
            // One shift in total, because this route neither shifts beforehand nor treats margin
            // lines differently.
            shift_anchor_point(side.anchor, side.position);
        } else {
            middle.obtainAnchorPoint(bounding->line_, side.position, side.anchor);
        }
    }
    return CornerCalculatorParallelFromAnchorPoints::identifyInputCorners(horizontalAngle, verticalAngle,
                                                                          horizontalParallel, verticalParallel, left,
                                                                          right, top, bottom, corners);
}

}  // namespace geometric
