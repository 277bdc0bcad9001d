// DorvPageanalysisPara: the settings of the ground-disparity page analysis behind the quality
// score: whether the text blobs are also split by the cost of coding their grey pixels, the
// threshold of that split, and the separator's size and contrast limits.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "geometric/pageanalysis/page_analysis_para.h"

namespace geometric {

struct OVELIN_API DorvPageanalysisPara {
    // Presets of the two flags (setup_analysis_type).
    enum Method : std::int32_t {
        CLASSIFY_BY_COMPRESSION = 0,  // no horizontal selection, split by compression cost
        DISPARITY_ONLY = 1,           // no horizontal selection, every text blob regular
        DISPARITY_AND_SELECTION = 2,  // horizontal selection, every text blob regular
    };

    DorvPageanalysisPara();
    DorvPageanalysisPara(const DorvPageanalysisPara&) = default;
    DorvPageanalysisPara& operator=(const DorvPageanalysisPara&) = default;

    static double get_default_txtPicCompThreshold_();
    // Sets both flags for methods 0 to 2; any other value changes nothing.
    void setup_analysis_type(Method method);

    bool filterTextBlobs_;        // run the horizontal selection at the end of the analysis
    bool classifyByCompression_;  // split the text blobs by compression cost, else all regular
    double txtPicCompThreshold_;  // a blob is irregular when its flat-model cost exceeds this x its prediction cost
    TextPictureSeperatorPara textPictureSeperatorPara_;
};

}  // namespace geometric
