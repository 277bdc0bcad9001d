// AprioriPageanalysis: the text blobs of a grey page, separated from pictures by contrast
// and by contact with solid black.
//
// Used for grey pages by the corrector's resolution estimate and the feature registration,
// which tunes the separator's Sauvola parameters between construction and run.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pageanalysis/page_analysis_para.h"
#include "geometric/pageanalysis/pageanalysis.h"
#include "geometric/pageanalysis/text_picture_seperator.h"

namespace geometric {

class OVELIN_API AprioriPageanalysis : public Pageanalysis {
public:
    // Copies the separator's and Sauvola blocks of the default pageAnalysisPara_ into the
    // separator and its filter block into the filter, once: changing pageAnalysisPara_
    // afterwards changes nothing. output may be null.
    AprioriPageanalysis(const common::Image* grey, common::BasicImage* output);
    // Copies share the separator's calculator.
    AprioriPageanalysis(const AprioriPageanalysis&) = default;
    AprioriPageanalysis& operator=(const AprioriPageanalysis&) = default;
    ~AprioriPageanalysis() override;

    // Empties both lists, fills the regular list with the separator's text blobs of the page
    // and returns the horizontal selection. Exceptions of the separation pass through.
    bool run_page_analysis() override;

    PageAnalysisPara pageAnalysisPara_;
    TextPictureSeperator textPictureSeperator_;
};

}  // namespace geometric
