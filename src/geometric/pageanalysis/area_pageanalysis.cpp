/*
 * Finds text blobs in a binary page by thickening the strokes, labelling connected components and
 * letting the filter select among them. The steps share the page's own pixels, so labelling sees
 * the dilated strokes and the caller's page stays changed afterwards.
 */
#include "geometric/pageanalysis/area_pageanalysis.h"

#include "common/image/geometricexception.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/morphology/geo_morph_iterative_dilation.h"
#include "geometric/pageanalysis/pageanalysis_messages.h"

namespace geometric {

AreaPageanalysis::AreaPageanalysis(const common::Image* binary, common::Image* output)
    : Pageanalysis(binary, output), dilate_(true), dilationIterations_(2), clearPadding_(true) {
    textBlobFilter_.testBlobFilterPara_.minEccentricity_ -= 0.025;
}

AreaPageanalysis::~AreaPageanalysis() = default;

bool AreaPageanalysis::run_page_analysis() {
    const common::BasicImage& page = dynamic_cast<const common::BasicImage&>(*input_);
    if (page.image_type() != common::IMAGE_BINARY)
        throw Geometricexception(pageanalysis_messages::kAreaAnalysisNeedsBinary);
    textBlobFilter_.clear_blobs();
    if (dilate_) GeoMorphIterativeDilation(dilationIterations_, clearPadding_).dilate_image_iterative(page);
    // Replacing the calculator drops only this object's reference; a copy of the analysis that
    // shares the old one keeps its components.
    calculator_.reset(new ConnectedComponentCalculator());
    calculator_->formulate_connected_components(page);
    calculator_->calculate_feature_blobs(page, textBlobFilter_.regularTextBlobs_);
    return textBlobFilter_.select_blob_for_horizontal_vp();
}

}  // namespace geometric
