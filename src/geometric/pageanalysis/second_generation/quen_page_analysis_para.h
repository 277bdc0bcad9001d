// QuenPageAnalysisPara: the size, solid-black and contrast limits of the second-generation
// ground-disparity analysis (QuenPageAnalysis).
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

namespace geometric_test {

struct OVELIN_API QuenPageAnalysisPara {
    QuenPageAnalysisPara();
    QuenPageAnalysisPara(const QuenPageAnalysisPara&) = default;
    QuenPageAnalysisPara& operator=(const QuenPageAnalysisPara&) = default;

    std::int32_t erosionSize_;         // erosion in x and in y that leaves the solid black
    std::int32_t minBlobPixels_;       // a text blob has at least this many pixels
    std::int32_t maxBlobHeight_;       // a text blob's maxY_ - minY_ stays below this
    std::int32_t maxBlobWidth_;        // a text blob's maxX_ - minX_ stays below this
    std::int32_t groundWindowSize_;    // window of the fore/background levels (radius size / 2)
    bool useOverallForeground_;        // foreground = all blob pixels (true) or its interior pixels
    std::int32_t minGroundDisparity_;  // least background - foreground level of a text blob
    bool classifyByArea_;              // run the area classification on the result
};

}  // namespace geometric_test
