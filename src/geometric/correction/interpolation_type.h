// The interpolation rules a projective correction can sample its input with.
//
// Chosen per input pixel type by CorrectionPara and bound to a Sampling for one warp.
#pragma once

#include <cstdint>

namespace geometric {

enum InterpolationType : std::int32_t {
    INTERPOLATION_NEAREST = 0,
    INTERPOLATION_BILINEAR = 1,  // first byte of each pixel only
    INTERPOLATION_BICUBIC = 2,   // first byte of each pixel only
    // Bilinear over Y, Cr, Cb bytes, the result turned into R, G, B.
    INTERPOLATION_YCBCR_BILINEAR = 3,
    INTERPOLATION_COLOR_BILINEAR = 4,  // three channels
};

}  // namespace geometric
