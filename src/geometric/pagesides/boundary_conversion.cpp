/*
 * Turns sides held as a fitted line with integer points into BoundingLine records. The single-side
 * converter fills one record; the array converter runs it over the four slots, packs the successes
 * into a list and notes in the property where each side landed. Pair distances and angle
 * disparities are asked of the array itself, not computed from the converted lines.
 */
#include "geometric/pagesides/boundary_conversion.h"

#include <cstdint>

#include "geometric/primitives/int_conversion.h"

namespace geometric {

bool convert_boundary_to_bounding_line(const geometric_test::BoundingLine& side, BoundingLine& out) {
    const std::vector<Geocoordinate<int>>& points = side.line_.points;
    // Tested before the first write to out, because points[0] and points[1] are read further down.
    if (points.size() < 2) return false;
    out.position_ = side.position_;
    out.line_ = GeolineBase(side.line_.a, side.line_.b, side.line_.c);
    out.type_ = BOUNDING_LINE_TYPE_DEFAULT;
    out.segmentLength_ = truncate_to_int(side.line_.length());
    out.firstEndPoint_ = Geocoordinate<float>(static_cast<float>(points[0].x), static_cast<float>(points[0].y));
    out.secondEndPoint_ = Geocoordinate<float>(static_cast<float>(points[1].x), static_cast<float>(points[1].y));
    out.continuous_ = true;
    return true;
}

void convert_wrapper_boundaries(const geometric_test::BoundingLineArrayWrapper& array, std::vector<BoundingLine>& lines,
                                BoundingLineProperty& property) {
    lines.clear();
    // The loop uses the position values both as slots of the array and as places in this table, so
    // they must stay within 0 to 3. A skipped slot keeps its -1.
    std::int32_t index[4] = {-1, -1, -1, -1};
    for (int k = BOUNDING_LINE_LEFT; k <= BOUNDING_LINE_BOTTOM; ++k) {
        if (!array.boundaries_[k].is_valid()) continue;
        BoundingLine line;
        if (!convert_boundary_to_bounding_line(array.boundaries_[k], line)) continue;
        line.position_ = static_cast<BoundingLinePosition>(k);
        // Taken before the push, so this is the place in the packed list, not the slot: with the
        // top missing, left, right and bottom get 0, 1 and 2.
        index[k] = static_cast<std::int32_t>(lines.size());
        lines.push_back(line);
    }
    const std::int32_t left = index[BOUNDING_LINE_LEFT], top = index[BOUNDING_LINE_TOP];
    const std::int32_t right = index[BOUNDING_LINE_RIGHT], bottom = index[BOUNDING_LINE_BOTTOM];
    property.sideIndices_[BoundingLineProperty::LEFT_SIDE] = left;
    property.sideIndices_[BoundingLineProperty::RIGHT_SIDE] = right;
    property.sideIndices_[BoundingLineProperty::TOP_SIDE] = top;
    property.sideIndices_[BoundingLineProperty::BOTTOM_SIDE] = bottom;
    // Index 0 names a real line, so presence is tested with >= 0.
    const bool horizontal_pair = top >= 0 && bottom >= 0;
    const bool vertical_pair = left >= 0 && right >= 0;
    if (horizontal_pair) property.horizontalPairDistance_ = array.boundary_pair_distance(DIRECTION_HORIZONTAL);
    if (vertical_pair) property.verticalPairDistance_ = array.boundary_pair_distance(DIRECTION_VERTICAL);
    // Emptied first so that a property used for an earlier array does not keep that array's
    // indices.
    property.horizontalIndices_.clear();
    property.verticalIndices_.clear();
    if (top >= 0) property.horizontalIndices_.push_back(top);
    if (bottom >= 0) property.horizontalIndices_.push_back(bottom);
    if (left >= 0) property.verticalIndices_.push_back(left);
    if (right >= 0) property.verticalIndices_.push_back(right);
    if (horizontal_pair) property.horizontalAngleDisparity_ = array.boundary_pair_angle_disparity(DIRECTION_HORIZONTAL);
    if (vertical_pair) property.verticalAngleDisparity_ = array.boundary_pair_angle_disparity(DIRECTION_VERTICAL);
}

}  // namespace geometric
