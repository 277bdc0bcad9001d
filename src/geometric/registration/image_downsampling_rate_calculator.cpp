/*
 * Derives an integer reduction rate by counting halvings of the longer side.
 */
#include "geometric/registration/image_downsampling_rate_calculator.h"

#include <algorithm>

namespace geometric {

int ImageDownsamplingRateCalculator::calculate_downsampling_rate(const common::Image& image, int maximum) {
    int longer = std::max(image.width(), image.height());
    int rate = 1;
    // With a negative maximum only the second test ends the loop, once halving reaches 0.
    while (longer > maximum && longer > 0) {
        ++rate;
        longer /= 2;
    }
    return rate;
}

}  // namespace geometric
