// BoundingLineArrayWrapperPara: the thresholds by which a bounding-line array judges its
// sides: pair distances and angles, crossing angles, corner overshoot and grey disparity.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

namespace geometric_test {

struct OVELIN_API BoundingLineArrayWrapperPara {
    // Read by no operation.
    float spareRatio_ = 0.1f;
    // Opposite sides closer than this share of the image height (top and bottom) or width
    // (left and right) are too close.
    float minPairDistanceRatio_ = 0.1f;
    // Largest folded angle between top and bottom, and between a completed fourth side and
    // its opposite side.
    double maxHorizontalAngleDisparity_ = 20.0;
    // Largest folded angle between left and right.
    double maxVerticalAngleDisparity_ = 20.0;
    // Largest ratio of the two interior-angle disparities.
    double maxInteriorAngleRatio_ = 15.0;
    // Corner gap in pixels up to which a side counts as closed with its neighbours.
    std::int32_t maxClosingGap_ = 50;
    // Smallest folded angle between two crossing sides.
    double minCrossAngle_ = 45.0;
    // Largest distance in pixels by which a side may run past a corner; also the scale of
    // the corner score.
    std::int32_t maxCornerOvershoot_ = 50;
    // A side whose absolute grey disparity is at most this is weak.
    std::int32_t minGrayDisparity_ = 6;
    // Whether the sides come from binary contours (true) or from an edge map; read by no
    // operation of the array.
    bool fromBinaryContours_ = true;
};

}  // namespace geometric_test
