// BoundingLineClosureEvaluator: how well four bounding lines close into a page: the share
// of the image their box covers, the share of the image perimeter their segments cover, the
// share of their length left open at the corners, and whether both pairs of opposite sides
// are nearly parallel.
//
// The feature registration and the bounding-line creator build one on their stack, evaluate
// it once and compare the ratios with the thresholds it carries; the evaluation itself does
// not read the thresholds.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/bounding_line_property.h"

namespace geometric {

class OVELIN_API BoundingLineClosureEvaluator {
public:
    // Area of the page box over the image area.
    float areaRatio_ = 0.0f;
    // Sum of the side segment lengths over the image perimeter.
    float perimeterRatio_ = 0.0f;
    // Sum of the corner gaps over the sum of the side segment lengths.
    float unclosedRatio_ = 0.0f;
    // Both angle disparities of the property below their limits.
    bool nearParallel_ = false;
    float areaRatioThreshold_ = 0.2f;
    float perimeterRatioThreshold_ = 0.4f;
    float unclosedRatioThreshold_ = 0.2f;
    // Degrees, against the property's horizontal and vertical angle disparities.
    std::int32_t horizontalAngleLimit_ = 2;
    std::int32_t verticalAngleLimit_ = 3;

    // Sets unclosedRatio_ alone (corner gaps over the segment sum, in single precision; a
    // zero segment sum gives an infinite or NaN ratio) and returns it.
    double calculateUnclosedRatio(const std::vector<BoundingLine>& lines, const BoundingLineProperty& property);

    // Sets the first four fields. The box is the page's bounding box in pixels.
    void evaluateBoundingLines(int image_width, int image_height, int box_width, int box_height,
                               const std::vector<BoundingLine>& lines, const BoundingLineProperty& property);
};

}  // namespace geometric
