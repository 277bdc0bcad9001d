// CornerCalculatorParallelMixedProjective: the virtual corners of a page of which one
// direction converges in a vanishing point and the other direction's sides are parallel at
// a known angle. The registrations' result step uses it for that mixed case.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

class OVELIN_API CornerCalculatorParallelMixedProjective {
public:
    CornerCalculatorParallelMixedProjective(int width, int height) : width_(width), height_(height) {}
    CornerCalculatorParallelMixedProjective(const CornerCalculatorParallelMixedProjective&) = default;
    CornerCalculatorParallelMixedProjective& operator=(const CornerCalculatorParallelMixedProjective&) = default;
    ~CornerCalculatorParallelMixedProjective() = default;

    // direction non-zero: vp is the vertical vanishing point and angle that of the parallel
    // near-horizontal sides, drawn through (0, 0) and (W - 1, H - 1) above 90 degrees, else
    // through (W - 1, 0) and (0, H - 1). Direction 0: vp is horizontal and the near-vertical
    // sides pass through those points likewise. False, corners untouched, when vp's position
    // gives no reference points; false with the corners written when two sides do not meet.
    bool estimate_mixed_virtual_corners(Direction direction, const Geocoordinate<double>& vp, float angle,
                                        std::vector<Geocoordinate<float>>& corners) const;

private:
    std::int32_t width_;
    std::int32_t height_;
};

}  // namespace geometric
