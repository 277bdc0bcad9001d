// Corner estimators of the corner factory: the last part of the bounding-edge pipeline. They
// intersect the four bounding lines an edge analyzer found and judge the corners.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/pagesides/bounding_lines.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric_test {

class OVELIN_API BoundinglineCornersEstimator {
public:
    virtual ~BoundinglineCornersEstimator();

    // 0: corners hold the page's four corners (top-left, top-right, bottom-right,
    // bottom-left) and are accepted; -1: rejected (corners may have been written).
    virtual std::int32_t estimate_corners(BoundingLines& lines,
                                          std::vector<geometric::Geocoordinate<float>>& corners) const = 0;
};

// Exactly four lines, one per side; the corners are their crossings, accepted when no
// side's segment runs more than 50 pixels past its corners.
class OVELIN_API StrictBoundinglineCornerEstimator : public BoundinglineCornersEstimator {
public:
    std::int32_t estimate_corners(BoundingLines& lines,
                                  std::vector<geometric::Geocoordinate<float>>& corners) const override;
};

}  // namespace geometric_test
