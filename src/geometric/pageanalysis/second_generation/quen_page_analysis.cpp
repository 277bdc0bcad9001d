/*
 * Splits a page into connected components and keeps those that pass tests of size, solidity and
 * contrast. A run first prepares the binary image, its solid black, its dilation and a source of
 * grey levels, then tests the components of the binary image against them. Preparation has to
 * succeed first, because the tests read all of these images. The surviving blobs point into a
 * calculator that the returned collector shares, and the optional area classification works on
 * that collector alone.
 */
#include "geometric/pageanalysis/second_generation/quen_page_analysis.h"

#include <utility>

#include "geometric/components/binary_connected_component.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/morphology/geo_morphological.h"
#include "geometric/pageanalysis/text_candidate_region_searcher.h"

namespace geometric_test {

QuenPageAnalysis::QuenPageAnalysis(boost::shared_ptr<PageAnalysisComponentFactory> factory)
    : AreaPageanalysis(std::move(factory)) {}

QuenPageAnalysis::~QuenPageAnalysis() = default;

boost::shared_ptr<TextBlobCollector> QuenPageAnalysis::perform_page_analysis(const common::Image& page) {
    common::BasicImage binary, picture, dilated;
    common::BasicImage* grey = nullptr;
    if (!prepare_for_blob_analysis(page, binary, picture, dilated, &grey))
        return boost::shared_ptr<TextBlobCollector>();
    boost::shared_ptr<TextBlobCollector> collector = fetch_text_blobs(binary, picture, dilated, grey);
    // Components that failed a test in fetch_text_blobs are in neither list; only this step can
    // set blobs aside as rejected.
    if (quenPageAnalysisPara_.classifyByArea_) classify_blobs_based_on_area_constrains(*collector);
    return collector;
}

bool QuenPageAnalysis::prepare_for_blob_analysis(const common::Image& page, common::BasicImage& binary,
                                                 common::BasicImage& picture, common::BasicImage& dilated,
                                                 common::BasicImage** grey) const {
    if (!fetch_binary_and_gray_image(dynamic_cast<const common::BasicImage&>(page), binary, grey)) return false;
    fetch_fat_picture_elements(binary, picture);
    geometric::GeoMorphological::dilate_xy(binary, dilated);
    return true;
}

void QuenPageAnalysis::fetch_fat_picture_elements(const common::BasicImage& binary, common::BasicImage& picture) const {
    geometric::TextCandidateRegionSearcher::identify_candiate_text_region(binary, picture,
                                                                          quenPageAnalysisPara_.erosionSize_);
}

boost::shared_ptr<TextBlobCollector> QuenPageAnalysis::fetch_text_blobs(const common::BasicImage& binary,
                                                                        const common::BasicImage& picture,
                                                                        const common::BasicImage& dilated,
                                                                        const common::BasicImage* grey) const {
    common::BasicImage grey_form;
    // The grey form is a local, so this pointer must not outlive the call; a blob receives only
    // its box, count and component.
    if (grey == nullptr) {
        grey_form.assign_gray_from_binary(binary);
        grey = &grey_form;
    }
    const QuenPageAnalysisPara& para = quenPageAnalysisPara_;
    boost::shared_ptr<geometric::ConnectedComponentCalculator> calculator(
        new geometric::ConnectedComponentCalculator());
    calculator->formulate_connected_components(binary);
    boost::shared_ptr<TextBlobCollector> collector(new TextBlobCollector(calculator));
    for (auto it = calculator->begin(); it != calculator->end(); ++it) {
        geometric::BinaryConnectedComponent* component = &*it;
        const unsigned int pixels = component->count_pixel();
        const geometric::Geobox<int> box = component->get_bounding_box();
        // The widening keeps the comparison signed: as unsigned, a limit of -1 would become
        // 4294967295 and drop nearly everything. The cheap tests come first, so those that read
        // images run on fewer components.
        if (static_cast<long long>(pixels) < para.minBlobPixels_) continue;
        // Boxes are inclusive, so the difference is one less than the extent: with a limit of 128,
        // a blob 128 rows high gives 127 and passes, while 129 rows give 128 and fail.
        if (box.maxY_ - box.minY_ >= para.maxBlobHeight_ || box.maxX_ - box.minX_ >= para.maxBlobWidth_) continue;
        if (component->is_thick_blob(picture)) continue;
        geometric::BinaryConnectedComponent::BlobNeighborForeBack levels;
        component->fore_back_neighbor(binary, dilated, *grey, para.groundWindowSize_, levels);
        const int foreground = para.useOverallForeground_ ? levels.overall_level : levels.interior_level;
        // The sign matters: with a limit of 30, background 200 passes at foreground 170 but not at
        // 171, and a blob brighter than its ground gives a negative difference and fails.
        if (levels.background_level - foreground >= para.minGroundDisparity_)
            collector->textBlobs_.emplace_back(box, pixels, component);
    }
    return collector;
}

}  // namespace geometric_test
