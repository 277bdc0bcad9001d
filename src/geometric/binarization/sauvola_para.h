// Parameters of the fast Sauvola binarization; also part of the page-analysis parameters.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

namespace geometric {

struct OVELIN_API SauvolaPara {
    SauvolaPara()
        : smoothWeight_(2),
          smoothing_(true),
          darkLimit_(50),
          brightLimit_(200),
          windowSize_(35),
          k_(0.2f),
          wideMargin_(true) {}

    std::int32_t smoothWeight_;  // weight of the centre pixel in the 3 x 3 smoothing, 0 or more
    bool smoothing_;             // smooth the grey page before thresholding
    std::int32_t darkLimit_;     // grey bytes below its low byte are black without statistics
    std::int32_t brightLimit_;   // grey bytes above its low byte are white without statistics
    std::int32_t windowSize_;    // side of the window in pixels, at least 1
    float k_;                    // Sauvola's k
    bool wideMargin_;            // keep integral rows for four windows instead of one
};

}  // namespace geometric
