// BoundingLineProperty: which entry of a list of bounding lines serves which side of the
// page, with the distances and angle disparities of the two pairs of opposite sides.
//
// BoundingLinesOperator::initializeBoundingLineProperty fills it from the lines' positions;
// the corner, gap and closure measures of the bounding-line operators read it.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API BoundingLineProperty {
public:
    // Indices of sideIndices_: the order is left, right, top, bottom.
    enum Side : int { LEFT_SIDE = 0, RIGHT_SIDE = 1, TOP_SIDE = 2, BOTTOM_SIDE = 3 };

    // Distance between the top and the bottom line.
    double horizontalPairDistance_ = 0.0;
    // Distance between the left and the right line.
    double verticalPairDistance_ = 0.0;
    // Indices in the bounding-line list of the top and bottom lines.
    std::vector<std::int32_t> horizontalIndices_;
    // Indices of the left and right lines.
    std::vector<std::int32_t> verticalIndices_;
    // Line index per side (see Side); -1 when the side has no line.
    std::int32_t sideIndices_[4] = {-1, -1, -1, -1};
    // Degrees between the top and the bottom line, and between the left and the right line.
    double horizontalAngleDisparity_ = 45.0;
    double verticalAngleDisparity_ = 45.0;

    BoundingLineProperty() = default;
    BoundingLineProperty(const BoundingLineProperty&) = default;
    BoundingLineProperty& operator=(const BoundingLineProperty&) = default;
    ~BoundingLineProperty() = default;

    // The two index lists name four lines together (whatever the side indices hold).
    bool is_four_boundaries_complete() const { return horizontalIndices_.size() + verticalIndices_.size() == 4; }

    std::int32_t left_index() const { return sideIndices_[LEFT_SIDE]; }
    std::int32_t right_index() const { return sideIndices_[RIGHT_SIDE]; }
    std::int32_t top_index() const { return sideIndices_[TOP_SIDE]; }
    std::int32_t bottom_index() const { return sideIndices_[BOTTOM_SIDE]; }
};

}  // namespace geometric
