// CornerCalculatorParallel: a page frame drawn from the known angles of parallel
// directions, each pair of sides passing through two opposite image corners so that the
// frame spans the image.
//
// The registrations' result step takes these as virtual corners when neither vanishing
// point was found; the feature stage's parallel corner mode takes its default anchors
// from them.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

class OVELIN_API CornerCalculatorParallel {
public:
    CornerCalculatorParallel(int width, int height) : width_(width), height_(height) {}
    CornerCalculatorParallel(const CornerCalculatorParallel&) = default;
    CornerCalculatorParallel& operator=(const CornerCalculatorParallel&) = default;
    ~CornerCalculatorParallel() = default;

    // Near-vertical sides at vertical_line_angle when that direction is parallel and the
    // angle is not exactly 90: above 90 the left side passes through (0, 0) and the right
    // through (W - 1, H - 1), else through (0, H - 1) and (W - 1, 0); otherwise x = 0 and
    // x = W - 1. Near-horizontal sides likewise at horizontal_line_angle unless it is
    // exactly 0: above 90 the top through (0, 0) and the bottom through (W - 1, H - 1), else
    // through (W - 1, 0) and (0, H - 1); otherwise y = 0 and y = H - 1. corners becomes
    // left x top, top x right, right x bottom, bottom x left; false when a pair of sides
    // does not meet (that corner keeps its value).
    bool estimate_parallel_virtual_corners(bool horizontal_parallel, bool vertical_parallel,
                                           float horizontal_line_angle, float vertical_line_angle,
                                           std::vector<Geocoordinate<float>>& corners) const;

    // Anchors from those corners c0 to c3: top the one of c0, c1 with the smaller y (c1 on
    // ties), bottom the one of c2, c3 with the larger y (c3 on ties), left the one of c0, c3
    // with the smaller x (c3 on ties), right the one of c1, c2 with the larger x (c2 on
    // ties). The result is that of the corners.
    bool estimate_anchor_corners(bool horizontal_parallel, bool vertical_parallel, float horizontal_line_angle,
                                 float vertical_line_angle, Geocoordinate<float>& top, Geocoordinate<float>& bottom,
                                 Geocoordinate<float>& left, Geocoordinate<float>& right) const;

private:
    std::int32_t width_;
    std::int32_t height_;
};

}  // namespace geometric
