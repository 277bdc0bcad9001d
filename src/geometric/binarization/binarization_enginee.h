// Binarization chosen at run time by method number, for callers such as the quality
// evaluator that take the method as a setting.
#pragma once

#include <cstdint>
#include <memory>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/binarization/binarization.h"

enum BinarizationMethod : std::int32_t {
    SAUVOLA_BINARIZATION = 0,           // geometric::SauvolaBinarization (fast)
    OMIN_BINARIZATION = 1,              // geometric::OminBinarization (multi-scale)
    SAUVOLA_ORIGINAL_BINARIZATION = 2,  // geometric::SauvolaBinarizationOriginal
    WOLF_BINARIZATION = 3,              // geometric::WolfBinarizationOriginal
    OTSU_BINARIZATION = 4,              // geometric::OtsuBinarization
};

namespace geometric {

class OVELIN_API BinarizationEnginee {
public:
    // Holds a new method object of that number built on (input, output) with its defaults;
    // holds nothing for numbers outside 0 to 4. Making a method throws
    // Geometricexception("the output image is empty") for a null output.
    BinarizationEnginee(const common::Image* input, common::BasicImage* output, BinarizationMethod method);
    ~BinarizationEnginee();
    BinarizationEnginee(const BinarizationEnginee&) = delete;
    BinarizationEnginee& operator=(const BinarizationEnginee&) = delete;

    // 0 when the held method's run_binarization succeeds, -1 when it fails or nothing is
    // held. Exceptions of the run pass through.
    int perfomr_binarization();

private:
    std::unique_ptr<Binarization> binarization_;
};

}  // namespace geometric
