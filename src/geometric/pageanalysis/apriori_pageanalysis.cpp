/*
 * Turns a grey page into text blobs in one pass: the separator writes its candidates into the
 * filter's regular list, and the filter's horizontal selection over that list gives the return
 * value.
 */
#include "geometric/pageanalysis/apriori_pageanalysis.h"

namespace geometric {

AprioriPageanalysis::AprioriPageanalysis(const common::Image* grey, common::BasicImage* output)
    : Pageanalysis(grey, output) {
    textPictureSeperator_.textPictureSeperatorPara_ = pageAnalysisPara_.textPictureSeperatorPara_;
    textPictureSeperator_.sauvolaPara_ = pageAnalysisPara_.sauvolaPara_;
    textBlobFilter_.testBlobFilterPara_ = pageAnalysisPara_.testBlobFilterPara_;
}

AprioriPageanalysis::~AprioriPageanalysis() = default;

bool AprioriPageanalysis::run_page_analysis() {
    // Must come first, so that blobs of an earlier run do not mix with this page's.
    textBlobFilter_.clear_blobs();
    textPictureSeperator_.perform_text_picture_seperation(*input_, textBlobFilter_.regularTextBlobs_);
    return textBlobFilter_.select_blob_for_horizontal_vp();
}

}  // namespace geometric
