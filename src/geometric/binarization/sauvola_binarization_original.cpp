/*
 * Derives an odd square window from the page size, records it in both window fields and hands it
 * with k_ to the shared local-statistics threshold under the selector 's'.
 */
#include "geometric/binarization/sauvola_binarization_original.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include "geometric/binarization/local_statistics_threshold.h"

namespace geometric {

SauvolaBinarizationOriginal::SauvolaBinarizationOriginal(const common::Image* input, common::BasicImage* output)
    : Binarization(input, output), windowWidth_(21), windowHeight_(21), k_(0.07), keepThresholdSurface_(false) {}

SauvolaBinarizationOriginal::~SauvolaBinarizationOriginal() = default;

int SauvolaBinarizationOriginal::window_for_page(int width, int height) {
    const int smaller = std::min(width, height);
    if (smaller >= 204) return 51;
    // A smaller side of 203 gives 50 and so 51, meeting the fixed value above; one of 7 gives 1,
    // raised to 3.
    const int quarter = smaller / 4;
    return std::max(quarter % 2 == 1 ? quarter : quarter + 1, 3);
}

bool SauvolaBinarizationOriginal::run_binarization_imp(common::Image* grey) {
    const int window = window_for_page(grey->width(), grey->height());
    windowWidth_ = window;
    windowHeight_ = window;
    if (keepThresholdSurface_) {
        // Each run gets its own surface, so a copy of this object sharing the previous one keeps
        // it unchanged.
        thresholdSurface_ = boost::make_shared<Image<double>>(grey->width(), grey->height(), window, window);
    }
    threshold_by_local_statistics(*grey, *output_, 's', k_, window, window,
                                  keepThresholdSurface_ ? thresholdSurface_.get() : nullptr);
    return true;
}

}  // namespace geometric
