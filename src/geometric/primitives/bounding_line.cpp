/*
 * Reduces a candidate page side to one coordinate that tells where it lies, and compares two
 * candidates field by field.
 */
#include "geometric/primitives/bounding_line.h"

namespace geometric {

float BoundingLine::position_indicator() const {
    if (position_ == BOUNDING_LINE_LEFT || position_ == BOUNDING_LINE_RIGHT) {
        // Left and right sides are told apart by x; end points at 10 and 13 give 11.5.
        return static_cast<float>((static_cast<double>(firstEndPoint_.x) + secondEndPoint_.x) * 0.5);
    }
    return static_cast<float>((static_cast<double>(firstEndPoint_.y) + secondEndPoint_.y) * 0.5);
}

bool BoundingLine::operator==(const BoundingLine& other) const {
    return position_ == other.position_ && line_ == other.line_ && type_ == other.type_ &&
           segmentLength_ == other.segmentLength_ && firstEndPoint_ == other.firstEndPoint_ &&
           secondEndPoint_ == other.secondEndPoint_ && continuous_ == other.continuous_;
}

}  // namespace geometric
