// MarginConstraints: the thresholds of the margin lines, the straight lines through the left
// and the right ends of a page's text lines. The margin-line creator of the feature stage
// reads them; set_eignpoint_dis scales the distances to the text's eignpoint distance.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

namespace geometric {

struct OVELIN_API MarginConstraints {
    std::int32_t minMarginPointCount_ = 5;
    // 0.5 d.
    float maxPointDistance_ = 0.0f;
    float minKeptPointRatio_ = 0.6f;
    float maxAngleFromVertical_ = 45.0f;
    float maxAngleDisparity_ = 15.0f;
    float minAwayDispersionProduct_ = 0.5f;
    // 6 d.
    float maxLinkDistance_ = 0.0f;
    std::int32_t minGroupPointCount_ = 5;
    // d.
    float frameMargin_ = 0.0f;
    // d.
    float maxMergeGap_ = 0.0f;
    float minLengthRatio_ = 0.5f;
    float minMarginSeparationRatio_ = 0.2f;

    MarginConstraints() = default;
    MarginConstraints(const MarginConstraints&) = default;
    MarginConstraints& operator=(const MarginConstraints&) = default;

    // The distances marked above, from the eignpoint distance d.
    void set_eignpoint_dis(float d) {
        maxPointDistance_ = 0.5f * d;
        maxLinkDistance_ = 6.0f * d;
        frameMargin_ = d;
        maxMergeGap_ = d;
    }
};

static_assert(sizeof(MarginConstraints) == 48, "MarginConstraints: twelve 32-bit fields");

}  // namespace geometric
