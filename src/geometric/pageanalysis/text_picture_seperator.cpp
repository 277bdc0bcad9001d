#include "geometric/pageanalysis/text_picture_seperator.h"

#include "common/image/geometricexception.h"
#include "geometric/binarization/sauvola_binarization.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/morphology/geo_despeckle.h"
#include "geometric/morphology/geo_morphological.h"
#include "geometric/pageanalysis/connected_compnent_classifier.h"
#include "geometric/pageanalysis/pageanalysis_messages.h"
#include "geometric/pageanalysis/text_candidate_region_searcher.h"

namespace geometric {

namespace {

// Erosion, in x and in y, that leaves only solid black.
const int kSolidBlackSize = 8;

}  // namespace

TextPictureSeperator::TextPictureSeperator() : calculator_(new ConnectedComponentCalculator()) {}

TextPictureSeperator::~TextPictureSeperator() = default;

bool TextPictureSeperator::perform_text_picture_seperation(const common::Image& page, std::list<TextBlob>& texts) {
    common::BasicImage converted;
    const common::Image* grey = &page;
    if (page.image_type() == common::IMAGE_RGB) {
        converted.assign_gray_from_rgb(page);
        grey = &converted;
    } else if (page.image_type() != common::IMAGE_GRAY) {
        throw Geometricexception(pageanalysis_messages::kSeparationNeedsGrey);
    }

    common::BasicImage binary;
    SauvolaBinarization sauvola(grey, &binary);
    sauvola.sauvolaPara_ = sauvolaPara_;
    sauvola.despeckle_ = false;  // despeckled once, below
    sauvola.run_binarization();
    GeoDespeckle::removeIsolatedPixel(binary, binary);

    common::BasicImage solid;
    TextCandidateRegionSearcher::identify_candiate_text_region(binary, solid, kSolidBlackSize);
    common::BasicImage dilated;
    GeoMorphological::dilate_xy(binary, dilated);

    // A calculator that has labelled a page keeps it for the blobs already handed out (and
    // the copies that share it): the new page gets a calculator of its own.
    if (!calculator_ || !calculator_->isemptyblob()) calculator_.reset(new ConnectedComponentCalculator());
    calculator_->formulate_connected_components(binary);
    ConnectedCompnentClassifier classifier(textPictureSeperatorPara_);
    classifier.identify_text_connected_components(calculator_.get(), solid, dilated, binary, *grey, texts);
    return true;
}

}  // namespace geometric
