// BoundingLineAnchorCornerCalculator: the point of a page side at the middle of the image,
// kept inside the image, which anchors the corner estimation of the feature stage.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

class OVELIN_API BoundingLineAnchorCornerCalculator {
public:
    BoundingLineAnchorCornerCalculator(int width, int height) : width_(width), height_(height) {}
    BoundingLineAnchorCornerCalculator(const BoundingLineAnchorCornerCalculator&) = default;
    BoundingLineAnchorCornerCalculator(BoundingLineAnchorCornerCalculator&&) = default;
    BoundingLineAnchorCornerCalculator& operator=(const BoundingLineAnchorCornerCalculator&) = default;
    BoundingLineAnchorCornerCalculator& operator=(BoundingLineAnchorCornerCalculator&&) = default;

    // Left or right side: the point of line at y = height / 2, x clamped to [0, width - 1];
    // top or bottom side: at x = width / 2, y clamped to [0, height - 1]. Any other position
    // leaves point unchanged.
    void obtainAnchorPoint(const GeolineBase& line, BoundingLinePosition position, Geocoordinate<float>& point) const;

private:
    std::int32_t width_;
    std::int32_t height_;
};

}  // namespace geometric
