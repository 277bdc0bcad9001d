/*
 * Holds the defaults and presets that decide whether a ground-disparity analysis ends with the
 * horizontal selection and whether it splits blobs by coding cost.
 */
#include "geometric/pageanalysis/dorv_pageanalysis_para.h"

namespace geometric {

// The default flags equal the DISPARITY_AND_SELECTION preset.
DorvPageanalysisPara::DorvPageanalysisPara()
    : filterTextBlobs_(true), classifyByCompression_(false), txtPicCompThreshold_(get_default_txtPicCompThreshold_()) {}

double DorvPageanalysisPara::get_default_txtPicCompThreshold_() { return 0.55; }

// Presets touch the two flags alone, so a tuned threshold or separator limit survives a change of
// method.
void DorvPageanalysisPara::setup_analysis_type(Method method) {
    switch (method) {
        case CLASSIFY_BY_COMPRESSION:
            filterTextBlobs_ = false;
            classifyByCompression_ = true;
            break;
        case DISPARITY_ONLY:
            filterTextBlobs_ = false;
            classifyByCompression_ = false;
            break;
        case DISPARITY_AND_SELECTION:
            filterTextBlobs_ = true;
            classifyByCompression_ = false;
            break;
        default: break;
    }
}

}  // namespace geometric
