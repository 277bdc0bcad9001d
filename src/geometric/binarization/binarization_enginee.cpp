/*
 * Turns a method number into one of five Binarization classes at construction and keeps that
 * object for the run. perfomr_binarization forwards to run_binarization and maps its bool to 0 or
 * -1, so an unknown number shows only there, with the same -1 as a failed run.
 */
#include "geometric/binarization/binarization_enginee.h"

#include "geometric/binarization/omin_binarization.h"
#include "geometric/binarization/otsu_binarization.h"
#include "geometric/binarization/sauvola_binarization.h"
#include "geometric/binarization/sauvola_binarization_original.h"
#include "geometric/binarization/wolf_binarization_original.h"

namespace geometric {
namespace {

std::unique_ptr<Binarization> make_binarization(const common::Image* input, common::BasicImage* output,
                                                BinarizationMethod method) {
    switch (method) {
        case SAUVOLA_BINARIZATION: return std::unique_ptr<Binarization>(new SauvolaBinarization(input, output));
        case OMIN_BINARIZATION: return std::unique_ptr<Binarization>(new OminBinarization(input, output));
        case SAUVOLA_ORIGINAL_BINARIZATION:
            return std::unique_ptr<Binarization>(new SauvolaBinarizationOriginal(input, output));
        case WOLF_BINARIZATION: return std::unique_ptr<Binarization>(new WolfBinarizationOriginal(input, output));
        case OTSU_BINARIZATION: return std::unique_ptr<Binarization>(new OtsuBinarization(input, output));
        // The enum has a fixed 32-bit underlying type, so a cast setting such as 7 is a valid
        // value and arrives here, giving a null pointer.
        default: return nullptr;
    }
}

}  // namespace

BinarizationEnginee::BinarizationEnginee(const common::Image* input, common::BasicImage* output,
                                         BinarizationMethod method)
    : binarization_(make_binarization(input, output, method)) {}

BinarizationEnginee::~BinarizationEnginee() = default;

int BinarizationEnginee::perfomr_binarization() {
    // Has to come before the call, since make_binarization may have returned null.
    if (!binarization_) return -1;
    return binarization_->run_binarization() ? 0 : -1;
}

}  // namespace geometric
