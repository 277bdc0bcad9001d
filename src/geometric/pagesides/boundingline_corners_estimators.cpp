/*
 * Accepts a page only when four lines cover four different sides and their segments end near the
 * crossings.
 */
#include "geometric/pagesides/boundingline_corners_estimators.h"

namespace geometric_test {

BoundinglineCornersEstimator::~BoundinglineCornersEstimator() = default;

std::int32_t StrictBoundinglineCornerEstimator::estimate_corners(
    BoundingLines& lines, std::vector<geometric::Geocoordinate<float>>& corners) const {
    if (lines.initialize() != 0) return -1;
    // Two lines sharing a position pass initialize but leave a side at -1, which would make
    // obtain_quadrangle_vetex throw.
    if (lines.topIndex_ < 0 || lines.bottomIndex_ < 0 || lines.leftIndex_ < 0 || lines.rightIndex_ < 0) return -1;
    lines.obtain_quadrangle_vetex(corners);
    return lines.is_bounding_box_corner_feasible(corners) ? 0 : -1;
}

}  // namespace geometric_test
