// ImageDownsamplingRateCalculator: the integer rate by which a page is reduced to its
// working image, one more than the number of halvings that bring its longer side to at most
// the maximum working dimension.
//
// The image is then reduced by that rate, not by a power of two: a 6000 x 4000 page halves
// twice to fit 1500, so its rate is 3 and its working image 2000 x 1333.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API ImageDownsamplingRateCalculator {
public:
    // 1 when the longer side is at most maximum; otherwise 1 plus the number of integer
    // halvings of the longer side until it is at most maximum (or 0, for a maximum below 0).
    static int calculate_downsampling_rate(const common::Image& image, int maximum);
};

}  // namespace geometric
