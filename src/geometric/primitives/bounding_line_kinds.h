// The vocabulary of page sides: which side a line bounds, what kind of evidence made it,
// and the direction of a pair of sides. Shared by both generations of side records.
#pragma once

#include <cstdint>

namespace geometric {

enum BoundingLinePosition : std::int32_t {
    BOUNDING_LINE_NOT_ASSIGNED = -1,
    BOUNDING_LINE_LEFT = 0,
    BOUNDING_LINE_TOP = 1,
    BOUNDING_LINE_RIGHT = 2,
    BOUNDING_LINE_BOTTOM = 3,
};

// Other values may be carried; these are the ones the searches give meaning to.
enum BoundingLineType : std::int32_t {
    BOUNDING_LINE_TYPE_CONTOUR = 0,     // sides from blob contours; default of the point sides
    BOUNDING_LINE_TYPE_DEFAULT = 1,     // default of the first-generation sides
    BOUNDING_LINE_TYPE_MARGIN = 2,      // margin lines of the feature registration
    BOUNDING_LINE_TYPE_STANDALONE = 3,  // accepted alone on its grey profile or completed from three others
};

enum Direction : std::int32_t {
    DIRECTION_HORIZONTAL = 0,
    DIRECTION_VERTICAL = 1,
};

}  // namespace geometric
