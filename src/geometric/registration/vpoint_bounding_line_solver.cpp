/*
 * Decides whether two opposite page sides are implausible, parallel or meeting in a vanishing
 * point. The search fetches the pair from the property's index list, and a disparity check then
 * both judges the pair and stores its angle difference in a member. The parallel test reads that
 * member, so the check has to run first. Only pairs beyond the parallel limit are intersected.
 */
#include "geometric/registration/vpoint_bounding_line_solver.h"

#include <cmath>
#include <utility>

#include "geometric/lines/line_angle_comparator.h"
#include "geometric/primitives/line_intersection.h"

namespace geometric {

namespace {

constexpr float kFarApartShare = 0.65f;
constexpr float kFarApartAllowance = 5.0f;

// The two lines named by a pair list of exactly two valid indices.
bool pair_of(const std::vector<BoundingLine>& lines, const std::vector<std::int32_t>& indices,
             const BoundingLine*& first, const BoundingLine*& second) {
    if (indices.size() != 2) return false;
    for (std::int32_t i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= lines.size()) return false;
    }
    // The pointers refer into the caller's vector and hold only while it is not resized.
    first = &lines[static_cast<std::size_t>(indices[0])];
    second = &lines[static_cast<std::size_t>(indices[1])];
    return true;
}

}  // namespace

bool VpointBoundingLineSolver::check_horizontal_line_angle_disparity(const GeolineBase& top, const GeolineBase& bottom,
                                                                     BoundingLineProperty& property) {
    // The y at which the line crosses x = 0, from a x + b y + c = 0; this needs a non-zero b.
    const float topY = static_cast<float>(-(top.a * 0.0 + top.c) / top.b);
    const float bottomY = static_cast<float>(-(bottom.a * 0.0 + bottom.c) / bottom.b);
    const float gap = std::fabs(topY - bottomY);
    property.horizontalPairDistance_ = gap;
    // With a height of 1000, a gap above 650 raises the default limit of 12 to 17 and the folded
    // limit of 15 to 20.
    const float extra = gap > kFarApartShare * static_cast<float>(height_) ? kFarApartAllowance : 0.0f;

    float larger = static_cast<float>(top.angle());
    float smaller = static_cast<float>(bottom.angle());
    if (smaller > larger) std::swap(larger, smaller);
    const float difference = larger - smaller;
    horizontalDisparity_ = difference;
    // Angles 3 and 10 differ by 7, below 12, and pass; a difference equal to the limit fails.
    if (difference <= 90.0f) return extra + para_.maxHorizontalDisparity_ > difference;
    // Nearly horizontal lines can fall on both sides of the 0 / 180 seam: 178 and 4 differ by 174,
    // which folds to 6. The member must hold the folded value, because the search compares it with
    // the parallel limit.
    horizontalDisparity_ = 180.0f - difference;
    return extra + para_.maxFoldedHorizontalDisparity_ > horizontalDisparity_;
}

bool VpointBoundingLineSolver::is_large_vertical_blob(const BoundingLine& first, const BoundingLine& second) const {
    const float length1 = static_cast<float>(first.obtainSegmentLength());
    const float length2 = static_cast<float>(second.obtainSegmentLength());
    const float longLength = static_cast<float>(height_) * para_.longSideRatio_;
    if (length1 > longLength && length2 > longLength) return true;
    // Lets one long side make up for a shorter one. With a height of 1000 and the default ratios,
    // 560 and 160 qualify (720 above 700, each above 150), while 600 and 140 do not.
    return length1 + length2 > static_cast<float>(height_) * para_.longPairRatio_ && length1 > longLength / 2.0f &&
           length2 > longLength / 2.0f;
}

bool VpointBoundingLineSolver::check_vertical_line_angle_disparity(const BoundingLine& left,
                                                                   const BoundingLine& right) {
    bool sameSide = false;
    // The comparator also sets sameSide, which selects the pair of limits below.
    verticalDisparity_ =
        static_cast<float>(LineAngleComparator::calculate_vertical_disparity_difference(left.line_.angle(),
                                                                                        right.line_.angle(), sameSide));
    const bool large = is_large_vertical_blob(left, right);
    bool passes;
    if (sameSide) {
        // Short segments give a less reliable angle, so by default they are allowed 7 degrees here
        // against 25 for long ones.
        passes = (large ? para_.maxLongSameSideDisparity_ : para_.maxShortSameSideDisparity_) > verticalDisparity_;
    } else {
        passes =
            (large ? para_.maxLongOppositeSideDisparity_ : para_.maxShortOppositeSideDisparity_) > verticalDisparity_;
        // Replaces the measured value, so the member is no longer the real disparity. With the
        // default limit of 0.4 it becomes 0.8, and the search goes on to intersect the lines.
        if (passes) verticalDisparity_ = 2.0f * para_.verticalParallelLimit_;
    }
    return passes;
}

VanishingPointOutput VpointBoundingLineSolver::perform_boundingline_vpoint_searching(
    const std::vector<BoundingLine>& lines, BoundingLineProperty& property, Direction direction,
    Geocoordinate<double>& vp) {
    const BoundingLine* first = nullptr;
    const BoundingLine* second = nullptr;
    if (direction != DIRECTION_HORIZONTAL) {
        if (!pair_of(lines, property.verticalIndices_, first, second)) return VANISHING_POINT_NONE;
        // A failed check leaves verticalPairDistance_ as it was, whereas the horizontal check
        // stores its distance even when it fails.
        if (!check_vertical_line_angle_disparity(*first, *second)) return VANISHING_POINT_NONE;
        // The x at which the line crosses y = 0; this needs a non-zero a.
        const float x1 = static_cast<float>(-(first->line_.b * 0.0 + first->line_.c) / first->line_.a);
        const float x2 = static_cast<float>(-(second->line_.b * 0.0 + second->line_.c) / second->line_.a);
        property.verticalPairDistance_ = std::fabs(x1 - x2);
        if (para_.verticalParallelLimit_ >= verticalDisparity_) return VANISHING_POINT_TAKEN_AS_PARALLEL;
    } else {
        if (!pair_of(lines, property.horizontalIndices_, first, second)) return VANISHING_POINT_NONE;
        if (!check_horizontal_line_angle_disparity(first->line_, second->line_, property)) return VANISHING_POINT_NONE;
        // The limit is inclusive: a disparity of exactly the limit counts as parallel.
        if (para_.horizontalParallelLimit_ >= horizontalDisparity_) return VANISHING_POINT_TAKEN_AS_PARALLEL;
    }
    return calculate_line_intersection(first->line_, second->line_, vp) ? VANISHING_POINT_FOUND
                                                                        : VANISHING_POINT_TAKEN_AS_PARALLEL;
}

}  // namespace geometric
