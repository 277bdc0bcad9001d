// Fast Sauvola binarization (method 0): the library's everyday adaptive threshold.
//
// The corrector's binarized output, the text/picture separation and the feature
// registration's fallback use it. The work is done by QuickSauvolaWorker, one per run.
#pragma once

#include "api/ovelin_export.h"
#include "geometric/binarization/binarization.h"
#include "geometric/binarization/sauvola_para.h"

namespace geometric {

class OVELIN_API SauvolaBinarization : public Binarization {
public:
    SauvolaBinarization(const common::Image* input, common::BasicImage* output);
    SauvolaBinarization(const SauvolaBinarization&) = default;
    SauvolaBinarization& operator=(const SauvolaBinarization&) = default;
    ~SauvolaBinarization() override;

    // Thresholds the grey page (smoothed in place first when sauvolaPara_.smoothing_) into
    // output_. Always true; failures are Geometricexceptions (" The window size is too large",
    // "Allocating memory failed!", "Wrong weighting parameter for smoothing",
    // "Locating error failed!"), thrown before any output bit is set.
    bool run_binarization_imp(common::Image* grey) override;

    SauvolaPara sauvolaPara_;

private:
    bool perform_quick_sauvola_binarization(common::Image* grey);
};

}  // namespace geometric
