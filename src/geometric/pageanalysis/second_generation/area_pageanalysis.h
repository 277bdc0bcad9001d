// AreaPageanalysis (second generation): the text blobs of a page by size alone, returned in
// a collector.
//
// A grey or colour page is binarized by the factory's binarizer; the binary page is thickened
// by iterative 3 x 3 dilation, every component becomes a text blob, and those far from the
// mean pixel count move to the rejected list. Base of QuenPageAnalysis, which reuses the
// binarization and the area classification.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pageanalysis/second_generation/page_analysis.h"
#include "geometric/pageanalysis/second_generation/page_analysis_component_factory.h"
#include "geometric/pageanalysis/second_generation/text_blob_collector.h"

namespace geometric_test {

class OVELIN_API AreaPageanalysis : public PageAnalysis {
public:
    // Settings 2, 3, 0.3 and 5.0; the factory gives the binarizer.
    explicit AreaPageanalysis(boost::shared_ptr<PageAnalysisComponentFactory> factory);
    // Copies share the factory.
    AreaPageanalysis(const AreaPageanalysis&) = default;
    AreaPageanalysis& operator=(const AreaPageanalysis&) = default;
    ~AreaPageanalysis() override;

    // Binarizes a page that is not binary; dilates the binary page in place (a binary page of
    // the caller's comes back dilated) dilationIterations_ times; lists every component as a
    // text blob and moves those outside [mean x lowerAreaFactor_, mean x upperAreaFactor_]
    // (the mean over the blobs above minReferenceArea_ pixels) to the rejected list. Null when
    // a page that is not binary meets a factory without a binarizer. Throws std::bad_cast for
    // a page that is not a BasicImage (a binary one only when it is to be dilated), and
    // whatever the binarization throws.
    boost::shared_ptr<TextBlobCollector> perform_page_analysis(const common::Image& page) override;

    // Moves the text blobs outside the area bounds of the collector's own mean to the end of
    // its rejected list.
    void classify_blobs_based_on_area_constrains(TextBlobCollector& collector) const;
    // Deletes the text blobs whose box touches the border of a width x height page.
    void remove_text_pixels_near_image_edges(int width, int height, TextBlobCollector& collector) const;

    std::int32_t dilationIterations_;  // 0 or less: no dilation
    std::int32_t minReferenceArea_;    // only blobs with more pixels enter the mean area
    float lowerAreaFactor_;
    float upperAreaFactor_;
    boost::shared_ptr<PageAnalysisComponentFactory> factory_;

protected:
    // A page that is not binary is binarized by the factory's binarizer into binary, and
    // *grey points to the binarizer's grey working copy (valid until its next run); a binary
    // page is copied into binary and *grey is null. False, with nothing run, when a binarizer
    // is needed and the factory has none.
    bool fetch_binary_and_gray_image(const common::BasicImage& page, common::BasicImage& binary,
                                     common::BasicImage** grey) const;

private:
    void obtain_area_constrains_parameters(float& lower, float& upper, const TextBlobCollector& collector) const;
    // Text blobs whose pixel count (as float) is below lower or above upper move, in list
    // order, to the end of the rejected list, which is not emptied first.
    void filter_by_area_constrains(float lower, float upper, TextBlobCollector& collector) const;
};

}  // namespace geometric_test
