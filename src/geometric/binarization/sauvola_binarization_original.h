// Sauvola's threshold as published (method 2), from each pixel's window mean and deviation
// in double precision: T = k m 0.0078 s + (1 - k) m.
//
// Reached through BinarizationEnginee. The window follows the page: 51 when both sides
// reach 204, otherwise a quarter of the smaller side made odd, at least 3.
#pragma once

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "geometric/binarization/binarization.h"
#include "geometric/binarization/image_matrix.h"

namespace geometric {

class OVELIN_API SauvolaBinarizationOriginal : public Binarization {
public:
    SauvolaBinarizationOriginal(const common::Image* input, common::BasicImage* output);
    SauvolaBinarizationOriginal(const SauvolaBinarizationOriginal&) = default;
    SauvolaBinarizationOriginal& operator=(const SauvolaBinarizationOriginal&) = default;
    ~SauvolaBinarizationOriginal() override;

    // Sets both window fields from the page, then thresholds it; with keepThresholdSurface_
    // thresholdSurface_ is replaced by every pixel's threshold. True.
    bool run_binarization_imp(common::Image* grey) override;

    // The window the run uses for a page of that size.
    static int window_for_page(int width, int height);

    std::int32_t windowWidth_;
    std::int32_t windowHeight_;
    double k_;
    bool keepThresholdSurface_;
    boost::shared_ptr<Image<double>> thresholdSurface_;
};

}  // namespace geometric
