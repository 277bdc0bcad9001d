/*
 * Runs one fast threshold pass by building a QuickSauvolaWorker on the grey page and output_;
 * sauvolaPara_ has to be copied into the worker before run(), which takes its settings from there.
 */
#include "geometric/binarization/sauvola_binarization.h"

#include "geometric/binarization/quick_sauvola_worker.h"

namespace geometric {

SauvolaBinarization::SauvolaBinarization(const common::Image* input, common::BasicImage* output)
    : Binarization(input, output) {}

SauvolaBinarization::~SauvolaBinarization() = default;

bool SauvolaBinarization::run_binarization_imp(common::Image* grey) {
    perform_quick_sauvola_binarization(grey);
    return true;
}

bool SauvolaBinarization::perform_quick_sauvola_binarization(common::Image* grey) {
    QuickSauvolaWorker worker(grey, output_);
    worker.para_ = sauvolaPara_;
    return worker.run();
}

}  // namespace geometric
