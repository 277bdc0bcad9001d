// BoundingLine: a candidate side of the page as the first-generation searches keep it.
//
// The Hough transform, the hybrid edge registration and the feature registration fill
// vectors of these: the side's position, its line, its kind, the length and end points of
// the segment that supports it, and whether the Hough transform found it continuous.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

class OVELIN_API BoundingLine {
public:
    BoundingLinePosition position_ = BOUNDING_LINE_NOT_ASSIGNED;
    GeolineBase line_;
    BoundingLineType type_ = BOUNDING_LINE_TYPE_DEFAULT;
    std::int32_t segmentLength_ = 0;
    Geocoordinate<float> firstEndPoint_;
    Geocoordinate<float> secondEndPoint_;
    bool continuous_ = true;

    BoundingLine() = default;
    BoundingLine(BoundingLinePosition position, const GeolineBase& line) : position_(position), line_(line) {}
    BoundingLine(BoundingLinePosition position, BoundingLineType type, const GeolineBase& line)
        : position_(position), line_(line), type_(type) {}
    BoundingLine(const BoundingLine&) = default;
    BoundingLine& operator=(const BoundingLine&) = default;

    int obtainSegmentLength() const { return segmentLength_; }

    // Mean x of the end points for a left or right side, mean y for any other position.
    float position_indicator() const;

    // Same position, type, length, flag and end points (exactly), coefficients within
    // DBL_EPSILON.
    bool operator==(const BoundingLine& other) const;
    bool operator!=(const BoundingLine& other) const { return !(*this == other); }
};

}  // namespace geometric
