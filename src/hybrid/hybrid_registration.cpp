/*
 * Takes a photographed page through preparation, an edge stage and an optional feature stage, and
 * turns the outcome into a result code, corners and corrected images. The stages work in pixels of
 * the reduced working image, while corners_ holds photo pixels, so downsamplingRate_ is applied
 * wherever a value crosses between them. corners_ is filled on demand by obtain_internal_corners
 * and then kept; cornersDerived_ records whether a new stage run may drop it. An edge search must
 * come before a feature search, because the feature stage is seeded from the edge stage. Settings
 * are stored and read by the later runs and outputs.
 */
#include "hybrid/hybrid_registration.h"

#include <algorithm>

#include "geometric/binarization/omin_binarization.h"
#include "geometric/binarization/sauvola_binarization.h"
#include "geometric/correction/projective_correction.h"
#include "geometric/pageanalysis/apriori_pageanalysis.h"
#include "geometric/pageanalysis/area_pageanalysis.h"
#include "geometric/pagesides/edge_registration.h"
#include "geometric/pagesides/line_registration.h"
#include "geometric/primitives/control_points.h"
#include "geometric/primitives/corrected_dimension.h"
#include "geometric/registration/corner_examiner.h"
#include "geometric/registration/image_downsampling_rate_calculator.h"
#include "geometric/registration/tolm_projective_evaluator.h"
#include "geometric/registration/working_image.h"

namespace hybrid {

using geometric::Geocoordinate;

namespace {

constexpr int kDefaultResolution = 300;

// The a-priori analysis of a grey page; its resolution, or 300 when it finds too little text.
int resolution_of_grey(const common::Image& grey) {
    geometric::AprioriPageanalysis analysis(&grey, nullptr);
    return analysis.run_page_analysis() ? analysis.obtain_spatial_resolution() : kDefaultResolution;
}

}  // namespace

HybridRegistration::HybridRegistration() : inputImage_(new common::BasicImage()), ownsInput_(true) {}

HybridRegistration::HybridRegistration(common::BasicImage* input) : inputImage_(input), ownsInput_(false) {}

HybridRegistration::~HybridRegistration() {
    // The stages read the working image: they go first.
    featureStage_.reset();
    edgeStage_.reset();
    if (ownsInput_) delete inputImage_;
}

// ---- Settings ----------------------------------------------------------------------------

void HybridRegistration::set_filling_color(const std::uint8_t* colour) {
    // perform_correction reads up to three bytes through this pointer, so the caller's array must
    // still be alive at that time.
    if (colour != nullptr) fillingColor_ = colour;
}

void HybridRegistration::set_angle_disparity(float horizontal, float vertical) {
    para_.horizontal_angle_disparity = horizontal;
    para_.vertical_angle_disparity = vertical;
}

void HybridRegistration::set_binarization_k(float k) {
    // The limits themselves are kept: 0 stays 0 and 1 stays 1, while -0.5 becomes 0.01 and 1.5
    // becomes 0.99.
    if (k < 0.0f) binarizationK_ = 0.01f;
    else if (k > 1.0f) binarizationK_ = 0.99f;
    else binarizationK_ = k;
}

void HybridRegistration::set_binarization_method(std::int32_t method) {
    // The stored value is thus 0 or 1: -2 gives 0 and 7 gives 1.
    binarizationMethod_ = method < 0 ? 0 : (method >= 2 ? 1 : method);
}

void HybridRegistration::set_binarization_window(std::int32_t window) { binarizationWindow_ = window < 1 ? 3 : window; }

void HybridRegistration::set_minimum_aoi_area(float area) {
    // The float nearest to 0.001 is slightly larger than the double 0.001, so passing 0.001f is
    // accepted. A smaller value leaves the previous minimum in place.
    if (static_cast<double>(area) > 0.001) para_.minimum_aoi_area = area;
}

// ---- Preparation and validation --------------------------------------------------------

int HybridRegistration::obtain_downsampling_rate() const {
    // Works the rate out anew from the input and leaves downsamplingRate_ as it is.
    return geometric::ImageDownsamplingRateCalculator::calculate_downsampling_rate(*inputImage_,
                                                                                   para_.maximum_working_dimension);
}

int HybridRegistration::preprocessing() {
    // Once made, the working image and its rate stay, even if the holder wraps another page later.
    if (workingImage_) return 2;
    // A refusal leaves workingImage_ empty, so the next call tests the page again.
    if (!geometric_test::TOLMProjectiveEvaluator::is_camera_document_image(*inputImage_)) return -1;
    int rate = 1;
    boost::shared_ptr<common::BasicImage> working =
        geometric::make_working_image(*inputImage_, para_.maximum_working_dimension, rate);
    // The members are set only after make_working_image has returned. If it throws, the corrector
    // still counts as unprepared and a later call can try again.
    workingImage_ = working;
    downsamplingRate_ = rate;
    return 1;
}

int HybridRegistration::return_hybrid_result(geometric::RegistrationOutputType result, bool validate) {
    // With corner_type off, the quadrilateral checks are skipped even when the caller asks for
    // validation.
    const bool validated = validate && para_.corner_type;
    if (result == geometric::REGISTRATION_UNDEFINED) return CORRECTOR_FAILED;
    if (result == geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED) {
        if (!validated) return CORRECTOR_PARALLEL_ALIGNED;
        const int checked = check_projective_output();
        // An aligned page that passes the checks keeps its own code 2 instead of 1; one that fails
        // reports the failed check, for example -4 for a small area.
        return checked == CORRECTOR_CORNERS_FOUND ? CORRECTOR_PARALLEL_ALIGNED : checked;
    }
    // This relies on the order of the enum: each value from REGISTRATION_BOTH_CONVERGE upwards
    // counts as corners found. A value added to the enum has to be placed with that in mind.
    if (result >= geometric::REGISTRATION_BOTH_CONVERGE)
        return validated ? check_projective_output() : CORRECTOR_CORNERS_FOUND;
    return CORRECTOR_REFUSED;
}

int HybridRegistration::check_projective_output() {
    // The evaluator gets the address of corners_, so they are filled first. Corners given by the
    // host stay held and are then the ones being checked.
    obtain_internal_corners();
    const geometric_test::TOLMProjectiveEvaluator evaluator(inputImage_, &corners_);
    // The order of the checks decides the code when several fail: a quadrangle that is both
    // outside the image and too small gives -3, not -4. This first check runs only if
    // within_the_image was set.
    if (para_.within_the_image && !evaluator.is_corners_within_image()) return CORRECTOR_CORNER_OUTSIDE;
    if (!geometric::CornerExaminer::check_constrains(corners_, static_cast<double>(para_.minimum_quadrilateral_angle)))
        return CORRECTOR_ANGLE_OR_CONVEXITY;
    if (!evaluator.is_quadrangle_large(para_.minimum_aoi_area)) return CORRECTOR_AREA_TOO_SMALL;
    if (!evaluator.is_largest_dimension_percentage_large(para_.minimum_largest_dimension_percentage))
        return CORRECTOR_LARGEST_DIMENSION_TOO_SMALL;
    return CORRECTOR_CORNERS_FOUND;
}

// ---- Runs ------------------------------------------------------------------------------

int HybridRegistration::run_program() {
    try {
        // Corners given by the host are dropped as well, so the run is judged by what its own
        // stages find.
        corners_.clear();
        cornersReplaced_ = false;
        cornersDerived_ = false;
        // The code is ignored and validation is off: in hybrid mode the feature stage gives the
        // answer, and in edge mode the corners must first be derived below.
        run_edge_searching(false);
        if (hybridMethod_ == HYBRID_EDGE_AND_FEATURE) return run_feature_searching();
        // A page the preparation refused has no edge stage.
        if (!edgeStage_) return CORRECTOR_REFUSED;
        // The checks in return_hybrid_result read the stage's corners, so they are derived before
        // it is called.
        edgeStage_->obtain_corners();
        return return_hybrid_result(edgeStage_->result_, true);
    } catch (...) {
        return CORRECTOR_FAILED;
    }
}

int HybridRegistration::run_edge_searching(bool validate) {
    if (preprocessing() < 0) return CORRECTOR_REFUSED;
    // The stage is made once. Changing the edge registration type or the hybrid method afterwards
    // does not replace it; only the parameters are renewed on each run.
    if (!edgeStage_) {
        if (para_.edge_registration_type == 0) {
            edgeStage_.reset(new EdgeRegistration(workingImage_.get()));
        } else {
            using Operational = geometric_test::OperationalBoundingEdgeRegistration;
            const Operational::Method method = hybridMethod_ == HYBRID_EDGE_AND_FEATURE
                                                   ? Operational::METHOD_BINARY_EDGE
                                                   : Operational::METHOD_BINARY_EDGE_LINE;
            edgeStage_.reset(new geometric_test::LineRegistration(workingImage_.get(), method));
        }
    }
    // Without this, validation would find the corners of the previous run still held and judge
    // those.
    forget_derived_corners();
    edgeStage_->para_ = para_;
    // The result is also stored in the stage because run_program maps it again once the corners
    // are derived.
    edgeStage_->result_ = edgeStage_->run_registration();
    return return_hybrid_result(edgeStage_->result_, validate);
}

int HybridRegistration::run_feature_searching() {
    if (preprocessing() < 0) return CORRECTOR_REFUSED;
    // Nothing to seed the feature stage with: nothing found.
    if (!edgeStage_) return CORRECTOR_REFUSED;
    if (!featureStage_) featureStage_.reset(new FeatureRegistration(workingImage_.get()));
    FeatureRegistration& stage = *featureStage_;
    // The rate is fixed together with the working image, so these settings never have to be put
    // back for this stage.
    if (downsamplingRate_ > 1) {
        geometric::SauvolaPara& sauvola = stage.featureRegistrationPara_.pageAnalysisPara_.sauvolaPara_;
        sauvola.k_ = 0.1f;
        sauvola.smoothing_ = false;
    }
    // The edge result and the current parameters go in before each run, so a repeated search
    // follows a new edge search and any setters called in between.
    stage.set_previous_registration_result(*edgeStage_);
    stage.para_ = para_;
    stage.set_common_registration_para(para_);
    forget_derived_corners();
    geometric::RegistrationOutputType result = stage.run_registration();
    // The stage keeps its own answer here. The downgrade to REGISTRATION_NOTHING_USABLE further
    // down changes only the local result, and so the returned code.
    stage.result_ = result;
    if (result == geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED) return return_hybrid_result(result, true);
    // A trusted edge result with no text clustered ever: the edge stage's corners stand.
    const bool edge_corners_stand = stage.previousResultTrusted_ && stage.bottomTextPoint_.y <= 1.0f;
    if (!edge_corners_stand && !stage.obtain_corners()) {
        // When the corners can't be derived, a second attempt is worth making only if a vertical
        // vanishing point was found as a secondary one by either stage, or the current one has
        // source 2.
        const bool vertical_elsewhere = stage.secondaryVanishingPoints_.vertical_.found_ ||
                                        edgeStage_->secondaryVanishingPoints_.vertical_.found_ ||
                                        stage.currentVanishingPoints_.vertical_.source_ == 2;
        if (!vertical_elsewhere) {
            result = geometric::REGISTRATION_NOTHING_USABLE;
        } else {
            // The retry runs with the current vertical point marked as not found. The mark stays,
            // so obtain_vanishing_points hands it on to the caller.
            stage.currentVanishingPoints_.vertical_.found_ = false;
            if (!stage.obtain_corners()) result = geometric::REGISTRATION_NOTHING_USABLE;
        }
    }
    return return_hybrid_result(result, true);
}

// ---- Corners -----------------------------------------------------------------------------

void HybridRegistration::obtain_internal_corners() {
    // Held corners win over those of any stage, which is why they have to be cleared before new
    // stage corners can come in.
    if (!corners_.empty()) return;
    // The feature stage takes precedence even when it found no corners.
    const geometric::ProjectiveRegistration* stage =
        featureStage_ ? static_cast<const geometric::ProjectiveRegistration*>(featureStage_.get()) : edgeStage_.get();
    if (stage != nullptr) {
        // At rate 3 a stage corner at (100, 50) becomes (300, 150) in the photo.
        const float rate = static_cast<float>(downsamplingRate_);
        for (const Geocoordinate<float>& corner : stage->corners_)
            corners_.emplace_back(corner.x * rate, corner.y * rate);
    }
    const int width = inputImage_->width();
    const int height = inputImage_->height();
    // Without stage corners the whole image serves as the quadrilateral. An input with no width or
    // height leaves corners_ empty.
    if (corners_.empty() && width > 0 && height > 0) geometric::intialize_control_points(corners_, width, height);
    // The frame counts as derived too, so the next stage run can replace it.
    cornersDerived_ = !corners_.empty();
}

void HybridRegistration::forget_derived_corners() {
    // Corners set by the host are left alone here.
    if (!cornersDerived_) return;
    corners_.clear();
    cornersDerived_ = false;
}

void HybridRegistration::reset_four_corners(const ControlPointCorners& corners) {
    // This must be read before the reset below overwrites corners_. The flag later lets
    // perform_correction take its filling colour from the page.
    cornersReplaced_ = !corners_.empty();
    bool unchanged = false;
    geometric::ControlPointsTransformer<float>::reset_control_points(corners, corners_, unchanged);
    if (unchanged) cornersReplaced_ = false;
    // Given by the host from now on, even when equal to what a stage derived.
    cornersDerived_ = false;
}

void HybridRegistration::obtain_four_corners(ControlPointCorners& corners) {
    obtain_internal_corners();
    geometric::ControlPointsTransformer<float>::transform(corners_, corners);
}

void HybridRegistration::obtain_vanishing_points(geometric::VanishingPointHorVerInfo& info) const {
    if (featureStage_) info = featureStage_->currentVanishingPoints_;
    else if (edgeStage_) info = edgeStage_->currentVanishingPoints_;
    const double rate = downsamplingRate_;
    // The scaling acts on the caller's info, so the stage's own records stay in working-image
    // pixels.
    for (geometric::VanishingPointInfo* point : {&info.horizontal_, &info.vertical_}) {
        point->x_ *= rate;
        point->y_ *= rate;
    }
}

std::vector<Geocoordinate<float>> HybridRegistration::downsampled_corners() {
    obtain_internal_corners();
    const float rate = static_cast<float>(downsamplingRate_);
    std::vector<Geocoordinate<float>> corners;
    // At most four corners are passed on, however many are held; at rate 3, (300, 150) goes back
    // to (100, 50).
    for (std::size_t k = 0; k < corners_.size() && k < 4; ++k)
        corners.emplace_back(corners_[k].x / rate, corners_[k].y / rate);
    return corners;
}

// ---- Outputs -----------------------------------------------------------------------------

void HybridRegistration::obtain_corrected_img_dimension(int& width, int& height) {
    obtain_internal_corners();
    geometric::obtain_corrected_dimension(corners_, width, height);
}

void HybridRegistration::obtain_corrected_img_dimension(const std::vector<Geocoordinate<float>>& corners, int& width,
                                                        int& height) {
    corners_ = corners;
    // The given corners now count as the host's, so a later stage run keeps them. cornersReplaced_
    // is not touched, so this call alone does not switch on the page-sampled filling colour.
    cornersDerived_ = false;
    obtain_corrected_img_dimension(width, height);
}

void HybridRegistration::obtain_corrected_downsampled_img_dimension(int& width, int& height) {
    if (!workingImage_) {
        width = inputImage_->width();
        height = inputImage_->height();
        return;
    }
    geometric::obtain_corrected_dimension(downsampled_corners(), width, height);
}

bool HybridRegistration::perform_correction(common::BasicImage& output) {
    // The channel count before the correction turns a binary holder grey: 0 for binary.
    int channels = 0;
    inputImage_->channels(channels);
    geometric::ProjectiveCorrection correction(inputImage_, &output);
    obtain_internal_corners();

    // White stays in place for each channel that nothing below overwrites.
    unsigned char colour[3] = {255, 255, 255};
    if (fillingColor_ != nullptr) {
        // Copies one byte for a grey page and three for colour. A binary page has channel count 0,
        // so nothing is copied and the filling stays white.
        std::copy(fillingColor_, fillingColor_ + std::min(channels, 3), colour);
        correction.set_filling_mode(0);
    } else if (cornersReplaced_ && (channels == 1 || channels == 3)) {
        // The brightest photo pixel under the corners that lie inside it.
        std::vector<unsigned char> gathered;
        const double width = inputImage_->width();
        const double height = inputImage_->height();
        for (const Geocoordinate<float>& corner : corners_) {
            const double x = corner.x, y = corner.y;
            // A corner exactly at x = width is already outside. Written as a negated test, it also
            // skips NaN coordinates, which fail each comparison and must not reach the row access.
            if (!(x >= 0.0 && x < width && y >= 0.0 && y < height)) continue;
            // Coordinates are cut to whole pixels: corner (10.7, 4.2) on a colour page reads bytes
            // 30 to 32 of row 4.
            const unsigned char* pixel = inputImage_->row(static_cast<int>(y)) + channels * static_cast<int>(x);
            gathered.insert(gathered.end(), pixel, pixel + channels);
        }
        if (!gathered.empty()) {
            if (channels == 3) {
                // Four corners inside the page give 12 bytes and a count of 4.
                const int count = static_cast<int>(gathered.size() / 3);
                common::BasicImage row(gathered.data(), 1, count, common::IMAGE_RGB);
                const std::array<unsigned char, 3> brightest = row.brightest_rgb_pixel();
                std::copy(brightest.begin(), brightest.end(), colour);
            } else {
                colour[0] = *std::max_element(gathered.begin(), gathered.end());
            }
            // Set only if at least one corner gave a pixel; otherwise the correction keeps its
            // default filling mode, as it does when no colour is chosen.
            correction.set_filling_mode(0);
        }
    }
    correction.set_filling_color(colour[0], colour[1], colour[2]);
    correction.set_control_points(corners_);
    return correction.run_correction();
}

bool HybridRegistration::perform_correction_on_downsampled_gray_image(common::BasicImage& output) {
    if (!workingImage_) return false;
    geometric::ProjectiveCorrection correction(workingImage_.get(), &output);
    // No filling colour or mode is set here, so the correction's defaults apply whatever the host
    // chose.
    correction.set_control_points(downsampled_corners());
    return correction.run_correction();
}

bool HybridRegistration::obtain_binarized_corrected_image(const common::Image& corrected,
                                                          common::BasicImage& output) const {
    // The window setting has no effect on this method; only k is passed.
    if (binarizationMethod_ == 1) {
        geometric::OminBinarization binarization(&corrected, &output);
        binarization.ominPara_.k_ = binarizationK_;
        return binarization.run_binarization();
    }
    geometric::SauvolaBinarization binarization(&corrected, &output);
    binarization.sauvolaPara_.windowSize_ = binarizationWindow_;
    binarization.sauvolaPara_.k_ = binarizationK_;
    return binarization.run_binarization();
}

// ---- Resolution --------------------------------------------------------------------------

int HybridRegistration::estimate_spatial_resolution(const common::Image& image) {
    switch (image.image_type()) {
        case common::IMAGE_GRAY: return resolution_of_grey(image);
        case common::IMAGE_RGB: {
            common::BasicImage grey;
            // The analysis takes a grey page, so colour is converted into a temporary that lives
            // until the resolution is read.
            geometric::make_grey_page(image, grey);
            return resolution_of_grey(grey);
        }
        case common::IMAGE_BINARY: {
            // The area analysis dilates its page in place: it works on a copy, never on the
            // host's buffer.
            common::BasicImage copy(image);
            geometric::AreaPageanalysis analysis(&copy, nullptr);
            return analysis.run_page_analysis() ? analysis.obtain_spatial_resolution() : kDefaultResolution;
        }
        default: return kDefaultResolution;
    }
}

int HybridRegistration::estimate_spatial_resolution() const {
    // The finished page analysis is reused, which avoids analysing the working image again.
    if (featureStage_ && featureStage_->pageAnalysis_)
        return featureStage_->pageAnalysis_->obtain_spatial_resolution() * downsamplingRate_;
    if (!workingImage_) return kDefaultResolution;
    geometric::AprioriPageanalysis analysis(workingImage_.get(), nullptr);
    // The analysis measures the reduced image: 100 dpi there at rate 3 means 300 dpi in the photo.
    // The default already stands for the photo and is not multiplied.
    return analysis.run_page_analysis() ? analysis.obtain_spatial_resolution() * downsamplingRate_ : kDefaultResolution;
}

}  // namespace hybrid
