/*
 * Thresholds the page through the shared local-statistics routine under the selector 'w', taking
 * the window fields as they stand instead of deriving them from the page, and requests no
 * threshold surface.
 */
#include "geometric/binarization/wolf_binarization_original.h"

#include "geometric/binarization/local_statistics_threshold.h"

namespace geometric {

WolfBinarizationOriginal::WolfBinarizationOriginal(const common::Image* input, common::BasicImage* output)
    : Binarization(input, output), windowWidth_(21), windowHeight_(21), k_(0.07) {}

WolfBinarizationOriginal::~WolfBinarizationOriginal() = default;

bool WolfBinarizationOriginal::run_binarization_imp(common::Image* grey) {
    threshold_by_local_statistics(*grey, *output_, 'w', k_, windowWidth_, windowHeight_, nullptr);
    return true;
}

}  // namespace geometric
