// Wolf and Jolion's threshold (method 3): T = m + k (s / R - 1) (m - M), from each pixel's
// window mean m and deviation s, the page's darkest value M and its largest deviation R.
//
// Reached through BinarizationEnginee; the window stays 21 x 21 unless the caller sets it.
#pragma once

#include "api/ovelin_export.h"
#include "geometric/binarization/binarization.h"

namespace geometric {

class OVELIN_API WolfBinarizationOriginal : public Binarization {
public:
    WolfBinarizationOriginal(const common::Image* input, common::BasicImage* output);
    WolfBinarizationOriginal(const WolfBinarizationOriginal&) = default;
    WolfBinarizationOriginal& operator=(const WolfBinarizationOriginal&) = default;
    ~WolfBinarizationOriginal() override;

    // Thresholds the page with the window and k of the fields. True; a window side below 1
    // throws Geometricexception.
    bool run_binarization_imp(common::Image* grey) override;

    std::int32_t windowWidth_;
    std::int32_t windowHeight_;
    double k_;
};

}  // namespace geometric
