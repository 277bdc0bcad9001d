// QuenPageAnalysis: the text blobs of a page by size, contact with solid black and contrast
// to their ground, returned in a collector.
//
// The second-generation counterpart of the ground-disparity analysis, without margins and
// compression cost; the character-size estimation runs it on the levels it measures.
#pragma once

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pageanalysis/second_generation/area_pageanalysis.h"
#include "geometric/pageanalysis/second_generation/page_analysis_component_factory.h"
#include "geometric/pageanalysis/second_generation/quen_page_analysis_para.h"
#include "geometric/pageanalysis/second_generation/text_blob_collector.h"

namespace geometric_test {

class OVELIN_API QuenPageAnalysis : public AreaPageanalysis {
public:
    explicit QuenPageAnalysis(boost::shared_ptr<PageAnalysisComponentFactory> factory);
    QuenPageAnalysis(const QuenPageAnalysis&) = default;
    QuenPageAnalysis& operator=(const QuenPageAnalysis&) = default;
    ~QuenPageAnalysis() override;

    // The blobs of the page's binarization (a binary page is taken as it is) with at least
    // minBlobPixels_ pixels, a box below the size limits, no pixel on solid black and a ground
    // at least minGroundDisparity_ brighter; then the area classification when
    // classifyByArea_ is set. The levels are measured on the binarizer's grey copy, or for a
    // binary page on its grey form (black 0, white 255). Null when a page that is not binary
    // meets a factory without a binarizer. Throws std::bad_cast for a page that is not a
    // BasicImage, and whatever the binarization throws.
    boost::shared_ptr<TextBlobCollector> perform_page_analysis(const common::Image& page) override;

    QuenPageAnalysisPara quenPageAnalysisPara_;

protected:
    // A new calculator's blobs of binary that pass the tests above; grey may be null for the
    // grey form of binary.
    boost::shared_ptr<TextBlobCollector> fetch_text_blobs(const common::BasicImage& binary,
                                                          const common::BasicImage& picture,
                                                          const common::BasicImage& dilated,
                                                          const common::BasicImage* grey) const;
    // picture becomes binary eroded in x and then in y by erosionSize_: its solid black.
    void fetch_fat_picture_elements(const common::BasicImage& binary, common::BasicImage& picture) const;
    // The binarization, the solid black and the 3 x 3 dilation of the page in one step; false
    // as fetch_binary_and_gray_image.
    bool prepare_for_blob_analysis(const common::Image& page, common::BasicImage& binary, common::BasicImage& picture,
                                   common::BasicImage& dilated, common::BasicImage** grey) const;
};

}  // namespace geometric_test
