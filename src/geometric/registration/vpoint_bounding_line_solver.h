// VpointBoundingLineSolver: the vanishing points of a page from its two pairs of opposite
// bounding lines. A pair must first look like the two sides of one photographed page (its
// angles may differ only so much, more for long or far-apart sides); then it is parallel
// (the angle difference within a small limit) or meets in its vanishing point.
//
// The edge registration builds one per search with the image size and sets the two
// parallel limits from its angle-disparity setting.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/registration/vanishing_point_output.h"

namespace geometric {

// Angles in degrees; lengths as shares of the image height.
struct OVELIN_API VpointBoundingLinePara {
    // Top and bottom: largest angle difference up to 90, and largest folded difference
    // (180 minus a difference above 90).
    float maxHorizontalDisparity_ = 12.0f;
    float maxFoldedHorizontalDisparity_ = 15.0f;
    // Left and right: largest disparity of long sides leaning the same way and opposite
    // ways, then of short sides.
    float maxLongSameSideDisparity_ = 25.0f;
    float maxLongOppositeSideDisparity_ = 25.0f;
    float maxShortSameSideDisparity_ = 7.0f;
    float maxShortOppositeSideDisparity_ = 14.0f;
    // A side is long above this share of the height; two sides also count as long when
    // together above the second share and each above half the first.
    float longSideRatio_ = 0.3f;
    float longPairRatio_ = 0.7f;
    // Disparities up to these make the pair parallel.
    float horizontalParallelLimit_ = 0.2f;
    float verticalParallelLimit_ = 0.4f;

    VpointBoundingLinePara() = default;
    VpointBoundingLinePara(const VpointBoundingLinePara&) = default;
    VpointBoundingLinePara& operator=(const VpointBoundingLinePara&) = default;
    ~VpointBoundingLinePara() = default;
};

class OVELIN_API VpointBoundingLineSolver {
public:
    std::int32_t width_;
    std::int32_t height_;
    VpointBoundingLinePara para_;
    // Written by the checks.
    float horizontalDisparity_ = 0.0f;
    float verticalDisparity_ = 0.0f;

    VpointBoundingLineSolver(int width, int height) : width_(width), height_(height) {}
    VpointBoundingLineSolver(const VpointBoundingLineSolver&) = default;
    VpointBoundingLineSolver& operator=(const VpointBoundingLineSolver&) = default;
    ~VpointBoundingLineSolver() = default;

    // Writes the gap of the two lines at x = 0 into the property's horizontal pair distance
    // and their (folded) angle difference into horizontalDisparity_; true when it is below
    // the limit, which grows by 5 degrees when the gap exceeds 0.65 of the height.
    bool check_horizontal_line_angle_disparity(const GeolineBase& top, const GeolineBase& bottom,
                                               BoundingLineProperty& property);
    // Writes the vertical disparity difference into verticalDisparity_; true when it is
    // below the limit for long or short sides leaning the same or opposite ways. A passing
    // pair that leans opposite ways gets twice the parallel limit, so it is never parallel.
    bool check_vertical_line_angle_disparity(const BoundingLine& left, const BoundingLine& right);
    // Both segments longer than the long share of the height, or together longer than the
    // pair share with each above half the long share.
    bool is_large_vertical_blob(const BoundingLine& first, const BoundingLine& second) const;

    // direction non-zero: the left and right lines (the property's vertical list), else
    // the top and bottom ones. 0 when the list does not hold exactly two valid indices or
    // the pair fails its check; 4 when the measured disparity is within the parallel limit
    // or the lines do not meet; else 1 with vp their crossing. The vertical search writes
    // the gap of the lines at y = 0 into the property's vertical pair distance.
    VanishingPointOutput perform_boundingline_vpoint_searching(const std::vector<BoundingLine>& lines,
                                                               BoundingLineProperty& property, Direction direction,
                                                               Geocoordinate<double>& vp);
};

}  // namespace geometric
