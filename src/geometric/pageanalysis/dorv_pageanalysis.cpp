/*
 * Sorts the blobs of a binary page into regular and irregular text, using the grey page for
 * contrast and coding cost. A run first builds a picture mask from solid areas and oversized
 * blobs, then labels the page and tests each component against margins, size, mask and ground
 * disparity. Blobs that reach the disparity test are counted whether or not they pass, which gives
 * the text percentage its denominator. Margins have to be set before the run they should affect,
 * and the percentage describes the latest run.
 */
#include "geometric/pageanalysis/dorv_pageanalysis.h"

#include "common/image/geometricexception.h"
#include "geometric/components/binary_connected_component.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/morphology/geo_morphological.h"
#include "geometric/pageanalysis/area_pageanalysis.h"
#include "geometric/pageanalysis/pageanalysis_messages.h"
#include "geometric/pageanalysis/text_candidate_region_searcher.h"

namespace geometric {

namespace {

// The picture regions: blobs more than upperAreaFactor_ (5) times the mean of the blobs with
// more than this many pixels, measured after this many dilations.
const int kPictureReferenceArea = 50;
const int kPictureDilations = 3;

// Cost of a contour sample in the flat two-level model.
const double kBackgroundSampleCost = 128.0;

}  // namespace

// A null binary page is refused by the base constructor, whereas the grey page is examined only
// when the analysis runs.
DorvPageanalysis::DorvPageanalysis(const common::Image* grey, const common::Image* binary, common::Image* output)
    : Pageanalysis(binary, output), grey_(grey), textLikeBlobNumber_(0), useDocumentMargins_(false) {}

DorvPageanalysis::~DorvPageanalysis() = default;

bool DorvPageanalysis::run_page_analysis() {
    const common::BasicImage& binary = dynamic_cast<const common::BasicImage&>(*input_);
    if (binary.image_type() != common::IMAGE_BINARY)
        throw Geometricexception(pageanalysis_messages::kGroundDisparityNeedsBinary);
    if (grey_ == nullptr || grey_->image_type() != common::IMAGE_GRAY || grey_->width() != binary.width() ||
        grey_->height() != binary.height())
        throw Geometricexception(pageanalysis_messages::kGroundDisparityNeedsGrey);
    textBlobFilter_.clear_blobs();
    textLikeBlobNumber_ = 0;

    common::BasicImage picture;
    TextCandidateRegionSearcher::identify_candiate_text_region(binary, picture,
                                                               para_.textPictureSeperatorPara_.erosionSize_);
    // The mask has to be complete before classification, because touching it anywhere disqualifies
    // a blob.
    enhancePotentialPicImg(picture);
    common::BasicImage dilated;
    GeoMorphological::dilate_xy(binary, dilated);

    // The old calculator is released only after the lists that point into it were emptied. A copy
    // of this analysis still shares the old one, so the copy's blobs stay valid.
    calculator_.reset(new ConnectedComponentCalculator());
    calculator_->formulate_connected_components(binary);
    blob_classification(picture, dilated);
    if (para_.filterTextBlobs_) textBlobFilter_.select_blob_for_horizontal_vp();
    return true;
}

// Lines after the fourth are ignored, and the margins stay in force for later runs until the flag
// is cleared.
void DorvPageanalysis::setDocumentMargins(const std::vector<GeolineBase>& lines) {
    if (lines.size() < 4) throw Geometricexception(pageanalysis_messages::kMarginsNeedFourLines);
    for (int i = 0; i < 4; ++i) documentMargins_[i] = lines[static_cast<std::size_t>(i)];
    useDocumentMargins_ = true;
}

double DorvPageanalysis::obtain_text_percentage_among_textlike_blobs() const {
    if (textLikeBlobNumber_ == 0) return 0.0;
    // With 40 blobs measured, 30 regular and 6 irregular, this gives 36 / 40 = 0.9; the cast
    // prevents integer division from cutting it to 0.
    return static_cast<double>(textBlobFilter_.obtain_all_blob_size()) / textLikeBlobNumber_;
}

void DorvPageanalysis::blob_classification(const common::Image& picture, const common::Image& dilated) {
    const TextPictureSeperatorPara& limits = para_.textPictureSeperatorPara_;
    const common::Image& binary = *input_;
    for (auto it = calculator_->begin(); it != calculator_->end(); ++it) {
        BinaryConnectedComponent* component = &*it;
        if (useDocumentMargins_ && blobIsOutsideDocumentMargins(component)) continue;
        const unsigned int pixels = component->count_pixel();
        const Geobox<int> box = component->get_bounding_box();
        if (static_cast<long long>(pixels) < limits.minBlobPixels_) continue;
        if (box.maxY_ - box.minY_ >= limits.maxBlobHeight_ || box.maxX_ - box.minX_ >= limits.maxBlobWidth_) continue;
        if (component->is_thick_blob(picture)) continue;

        BinaryConnectedComponent::BlobNeighborForeBack levels;
        component->fore_back_neighbor(binary, dilated, *grey_, limits.groundWindowSize_, levels);
        const int foreground = limits.useOverallForeground_ ? levels.overall_level : levels.interior_level;
        // Counted before the disparity test, so that low-contrast blobs lower the text percentage;
        // blobs dropped by the earlier tests do not affect it.
        ++textLikeBlobNumber_;
        if (levels.background_level - foreground < limits.minGroundDisparity_) continue;

        // Without the compression split, every blob that gets this far stays regular.
        bool regular = true;
        if (para_.classifyByCompression_) {
            BinaryConnectedComponent::BlobNeighborCost cost;
            component->compression_cost(binary, dilated, *grey_, limits.groundWindowSize_, levels, cost);
            // Example at threshold 0.55: interior cost 1000, background cost 800 and 10 samples
            // give 1000 + 800 + 1280 = 3080. A prediction cost of 6000 allows 3300, so the blob is
            // regular; 5000 allows only 2750, so it is irregular. A tie counts as regular.
            const double flat_model =
                cost.interior_cost + cost.background_cost + kBackgroundSampleCost * cost.background_samples;
            regular = !(flat_model > para_.txtPicCompThreshold_ * cost.prediction_cost);
        }
        (regular ? textBlobFilter_.regularTextBlobs_ : textBlobFilter_.irregularTextBlobs_)
            .emplace_back(box, pixels, component);
    }
}

// Puts the box centre into each line equation and judges the side by the sign of the result. For
// the left and right lines the outer sign depends on whether the angle exceeds 90 degrees; for top
// and bottom it is fixed.
bool DorvPageanalysis::blobIsOutsideDocumentMargins(BinaryConnectedComponent* component) const {
    const Geobox<int> box = component->get_bounding_box();
    const float cx = static_cast<float>(box.minX_ + box.maxX_) * 0.5f;
    const float cy = static_cast<float>(box.minY_ + box.maxY_) * 0.5f;
    double side[4];
    bool steep[4];  // angle above 90 degrees
    for (int i = 0; i < 4; ++i) {
        const GeolineBase& line = documentMargins_[i];
        side[i] = line.a * cx + line.b * cy + line.c;
        steep[i] = line.angle() > 90.0;
    }
    const double left = side[0], right = side[1], top = side[2], bottom = side[3];
    // A left value of -3 is outside for a line at 80 degrees but inside for one at 100 degrees;
    // the right line uses the opposite signs.
    if ((steep[0] && left > 0) || (!steep[0] && left < 0)) return true;
    if ((!steep[1] && right > 0) || (steep[1] && right < 0)) return true;
    if (top > 0) return true;
    return bottom < 0;
}

void DorvPageanalysis::enhancePotentialPicImg(common::BasicImage& picture) const {
    common::BasicImage copy(*input_);
    AreaPageanalysis area(&copy, nullptr);
    area.dilationIterations_ = kPictureDilations;
    // Specks of 50 pixels or fewer stay out of the mean, which they would otherwise pull down,
    // making ordinary text look oversized.
    area.textBlobFilter_.testBlobFilterPara_.minReferenceArea_ = kPictureReferenceArea;
    // A lower bound of zero keeps small blobs off the irregular list, so only oversized ones reach
    // the mask: with a mean of 200 pixels and factor 5, those above 1000.
    area.textBlobFilter_.testBlobFilterPara_.lowerAreaFactor_ = 0.0f;
    area.run_page_analysis();
    common::BasicImage regions;
    area.obtain_irregular_text_image(regions);
    GeoMorphological().or2(picture, regions);
}

}  // namespace geometric
