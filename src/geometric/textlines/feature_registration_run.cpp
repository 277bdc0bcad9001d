// The feature stage's run: the closure test of the edge stage's sides, the page analysis and
// its text lines, the test of the bottom side against the text, the three searches; and the
// corner search over the text's extreme points.
#include <cmath>
#include <vector>

#include "geometric/lines/bounding_line_closure_evaluator.h"
#include "geometric/pageanalysis/apriori_pageanalysis.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/registration/edge_corner_calculator.h"
#include "geometric/textlines/blob_line_creator.h"
#include "geometric/textlines/eignpoints_cluster.h"
#include "geometric/textlines/eignpoints_merger.h"
#include "geometric/textlines/eignpoints_para_setup.h"
#include "geometric/textlines/feature_registration.h"
#include "geometric/textlines/margin_line_creator.h"
#include "geometric/textlines/text_line_creator.h"

namespace hybrid {

using geometric::BoundingLine;
using geometric::BoundingLineProperty;
using geometric::Geocoordinate;
using geometric::GeolineBase;
using geometric::VanishingPointInfo;
using geometric::VanishingPointOutput;
using PointGroups = std::vector<std::vector<Geocoordinate<float>>>;

namespace {

// Decides whether the edge stage's result stands or the text replaces it, then turns the surviving
// vanishing points into page corners. Control passes from side closure through page analysis and
// clustering to the horizontal search, then to the vertical one by margin lines, with blob lines
// as the fallback. The steps share the current and secondary vanishing-point records, the four
// extreme text points and previousResultTrusted_, which the corner search reads, so it has to come
// after the run.
bool is_kept_or_parallel(VanishingPointOutput r) {
    return r == geometric::VANISHING_POINT_PREVIOUS_KEPT || r == geometric::VANISHING_POINT_TAKEN_AS_PARALLEL;
}

}  // namespace

geometric::RegistrationOutputType FeatureRegistration::run_registration() {
    const int width = working_width(), height = working_height();
    if (boundingLines_.size() == 4) fourBoundaries_ = 1;

    // The edge stage's four sides, when they close well, stand without the text.
    if (has_distortion_detected()) {
        geometric::BoundingLineClosureEvaluator closure;
        // Starts as false so that the middle band below counts near-parallel sides only if the
        // evaluation reports them.
        closure.nearParallel_ = false;
        closure.evaluateBoundingLines(width, height, outputWidth_, outputHeight_, boundingLines_,
                                      boundingLineProperty_);
        const bool large = closure.perimeterRatio_ > closure.perimeterRatioThreshold_ ||
                           closure.areaRatio_ > closure.areaRatioThreshold_;
        // The unclosed ratio falls into three bands. With a threshold of, say, 0.1, a ratio of
        // 0.05 is trusted outright, 0.15 is trusted if the outline is large or near parallel, and
        // 0.2 or more is not trusted.
        if (closure.unclosedRatio_ < closure.unclosedRatioThreshold_) {
            previousResultTrusted_ = true;
            if (large) return result_;
        } else {
            previousResultTrusted_ =
                closure.unclosedRatio_ < 2.0f * closure.unclosedRatioThreshold_ && (large || closure.nearParallel_);
        }
        // With corner_type set, even a trusted result goes on to the page analysis, which is what
        // supplies the extreme text points.
        if (!featureRegistrationPara_.hybridProjectivePara_.projectiveRegistrationPara_.corner_type &&
            previousResultTrusted_)
            return result_;
    }

    if (!execute_page_anlysis()) return result_;

    PointGroups groups;
    // The loop has no counter: it ends when the clustering succeeds or at one of the returns. A
    // retry needs an a-priori analysis; a null one fails the cast as well.
    while (!execute_eigen_clustering(groups)) {
        if (dynamic_cast<const geometric::AprioriPageanalysis*>(pageAnalysis_.get()) == nullptr) return result_;
        if (has_distortion_detected()) return result_;
        if (secondaryVanishingPoints_.horizontal_.found_)
            currentVanishingPoints_.horizontal_ = secondaryVanishingPoints_.horizontal_;
        if (secondaryVanishingPoints_.vertical_.found_)
            currentVanishingPoints_.vertical_ = secondaryVanishingPoints_.vertical_;
        result_ = calculate_result_from_flags();
        if (has_distortion_detected()) {
            // No text was clustered, so the image's own edges stand in for the extreme points. A
            // bottom height of 0 would send perform_edge_corner_searching to the base class's
            // search, which height - 1 avoids in an image more than one row high.
            topTextPoint_ = Geocoordinate<float>(0.0f, 0.0f);
            bottomTextPoint_ = Geocoordinate<float>(0.0f, static_cast<float>(height - 1));
            leftTextPoint_ = Geocoordinate<float>(0.0f, 0.0f);
            rightTextPoint_ = Geocoordinate<float>(static_cast<float>(width - 1), 0.0f);
            return result_;
        }
        if (!analyse_binarized_working_image()) return result_;
        groups.clear();
    }

    // A trusted result stands unless the text reaches down to a bottom side that runs
    // along the image's lower edge (the page's bottom is then likely outside the image).
    if (previousResultTrusted_) {
        const BoundingLine* bottom = previous_line(BoundingLineProperty::BOTTOM_SIDE);
        if (bottom == nullptr) {
            // No bottom side to weigh the text against: the text decides.
            previousResultTrusted_ = false;
        } else {
            const GeolineBase& line = bottom->line_;
            double angle = line.angle();
            // Folds the angle to the tilt off the horizontal: 179.5 degrees becomes 0.5, so a
            // slight tilt either way passes the test below.
            if (angle > 90.0) angle = 180.0 - angle;
            const bool below = line.a * bottomTextPoint_.x + line.b * bottomTextPoint_.y + line.c >= 0.0;
            const float left_height = static_cast<float>(-line.c / line.b);
            const float right_height = static_cast<float>(-(line.a * width + line.c) / line.b);
            // The mean of the heights at both image edges is the line's height at mid-image. With
            // a height of 1000 and edge heights of 990 and 996 the gap is 7: not under 4 but under
            // 10, so trust is dropped only if below is false.
            const float gap = std::fabs(static_cast<float>(height) - (left_height + right_height) / 2.0f);
            if (angle <= 1.0 && (gap < 4.0f || (!below && gap < 0.01f * height))) {
                previousResultTrusted_ = false;
            } else if (groups.size() <= 30 || !(0.5 * height > boundingLineProperty_.horizontalPairDistance_)) {
                return result_;
            } else {
                // More than 30 groups, while top and bottom sides lie less than half the image
                // height apart, speak for the text. Past this block previousResultTrusted_ is
                // false on every path, so the searches start without it.
                previousResultTrusted_ = false;
            }
        }
    }

    bool flag = true;
    const VanishingPointOutput h = perform_horizontal_vp_searching(groups, flag);
    // Without this clearing, the flags of a rejected earlier point would still count when result_
    // is computed from them.
    if (h == geometric::VANISHING_POINT_NONE) currentVanishingPoints_.horizontal_.clear_flags();
    // The margin search can return none and still have filled the secondary vertical record, which
    // the blob search then reads.
    VanishingPointOutput v = perform_vertical_vp_searching_via_margin_lines(groups);
    if (v == geometric::VANISHING_POINT_NONE) v = perform_vertical_vp_searching_via_blob_analysis(flag);
    if (v == geometric::VANISHING_POINT_NONE) currentVanishingPoints_.vertical_.clear_flags();
    // Neither direction brought a new answer, so the edge stage's sides regain their trust, and
    // the corner search uses them if all four are complete.
    if (is_kept_or_parallel(h) && is_kept_or_parallel(v)) previousResultTrusted_ = true;
    // The horizontal search parks a parallel angle in the secondary record when it keeps a trusted
    // earlier point. If the vertical lines prove parallel too, that angle replaces the kept point,
    // which has to happen before the flags are evaluated.
    if (secondaryVanishingPoints_.horizontal_.parallel_ && h == geometric::VANISHING_POINT_PREVIOUS_KEPT &&
        v == geometric::VANISHING_POINT_PARALLEL_LINES)
        currentVanishingPoints_.horizontal_ = secondaryVanishingPoints_.horizontal_;
    result_ = calculate_result_from_flags();
    return result_;
}

// On false the four extreme text points keep their earlier values, and the caller decides whether
// to try again.
bool FeatureRegistration::execute_eigen_clustering(PointGroups& groups) {
    if (!pageAnalysis_) return false;
    // A reference to the member record, not a copy, so any change the set-up makes to it reaches
    // the clusterer and the merger, which are built afterwards.
    geometric::HybridProjectivePara& hybrid = featureRegistrationPara_.hybridProjectivePara_;
    std::vector<Geocoordinate<float>> points;
    if (!geometric::EignpointsParaSetup().set_up_eignpoints_para(pageAnalysis_.get(), points, hybrid)) return false;
    geometric::EignpointsCluster cluster(hybrid.eignpointsClusteringConstraints_);
    PointGroups raw;
    cluster.perform_eignpoints_clustering(points, raw);
    geometric::EignpointsMerger merger(pageAnalysis_.get(), hybrid.eignpointsMergerConstraints_);
    if (!merger.perform_eignpoint_group_merge(raw, groups)) return false;
    if (fourBoundaries_ == 1) {
        topTextPoint_ = merger.topPoint_;
        bottomTextPoint_ = merger.bottomPoint_;
        leftTextPoint_ = merger.leftPoint_;
        rightTextPoint_ = merger.rightPoint_;
    } else {
        topTextPoint_ = cluster.firstPoint_;
        bottomTextPoint_ = cluster.lastPoint_;
        leftTextPoint_ = cluster.leftmostPoint_;
        rightTextPoint_ = cluster.rightmostPoint_;
    }
    return true;
}

geometric::VanishingPointOutput FeatureRegistration::perform_horizontal_vp_searching(PointGroups& groups,
                                                                                     bool& well_formed) {
    std::vector<GeolineBase> lines;
    std::vector<double> weights;
    std::vector<std::pair<int, int>> pairs;
    // The creator's verdict goes both to the caller and to the search, where it decides whether a
    // failed consensus discards the earlier point.
    well_formed = geometric::TextLineCreator::formulate_text_line(groups, lines, weights, pairs);
    return search_horizontal_vp_on_text_lines(lines, weights, pairs, static_cast<int>(groups.size()), well_formed);
}

geometric::VanishingPointOutput FeatureRegistration::perform_vertical_vp_searching_via_margin_lines(
    PointGroups& groups) {
    geometric::MarginLineCreator creator(featureRegistrationPara_.hybridProjectivePara_.marginConstraints_,
                                         working_width(), working_height(), pageAnalysis_.get());
    PointGroups margin_groups;
    std::vector<GeolineBase> lines;
    std::vector<double> weights;
    // A false is passed on instead of ending here, because the search still accepts a single line.
    const bool formed = creator.perform_margin_line_formulation(groups, margin_groups, lines, weights);
    return search_vertical_vp_on_margin_lines(formed, margin_groups, lines, weights);
}

geometric::VanishingPointOutput FeatureRegistration::perform_vertical_vp_searching_via_blob_analysis(bool& uneven) {
    std::vector<geometric::GeolineBasePoints<float>> lines;
    std::vector<double> weights;
    std::vector<std::pair<int, int>> pairs;
    const int pass =
        geometric::BlobLineCreator(pageAnalysis_.get()).perform_blob_line_formulation(lines, weights, pairs);
    return search_vertical_vp_on_blob_lines(pass, lines, weights, pairs, uneven);
}

bool FeatureRegistration::perform_edge_corner_searching() {
    if (bottomTextPoint_.y == 0.0f) return ProjectiveRegistration::perform_edge_corner_searching();

    geometric::EdgeCornerCalculator calculator;
    calculator.width_ = working_width();
    calculator.height_ = working_height();
    calculator.eignpointDistance_ =
        featureRegistrationPara_.hybridProjectivePara_.eignpointsClusteringConstraints_.eignpointDistance_;
    calculator.allowOutside_ = false;
    calculator.outsideAllowance_ = 1;
    calculator.shift_ = 2;
    int box_width = 0, box_height = 0;
    if (pageAnalysis_) pageAnalysis_->obtain_average_bounding_box(box_width, box_height);
    calculator.averageCharWidth_ = box_width;
    calculator.averageCharHeight_ = box_height;

    // The estimators push their anchors outwards; the stored extreme points stay as the
    // clustering placed them, so that every corner search starts from the same text.
    Geocoordinate<float> top = topTextPoint_, bottom = bottomTextPoint_;
    Geocoordinate<float> left = leftTextPoint_, right = rightTextPoint_;
    const VanishingPointInfo& horizontal = currentVanishingPoints_.horizontal_;
    const VanishingPointInfo& vertical = currentVanishingPoints_.vertical_;
    // Trust alone is not enough: with a side missing, the choice falls to the vanishing-point
    // flags below.
    if (previousResultTrusted_ && boundingLineProperty_.is_four_boundaries_complete()) {
        calculator.estimate_projective_corners_from_bounding_lines(boundingLines_, boundingLineProperty_,
                                                                   currentVanishingPoints_, top, bottom, left, right,
                                                                   corners_);
        return true;
    }
    // With no flag set there is nothing to build corners from. A parallel record without a found
    // point leads to the parallel estimate, and one found point is enough for the mixed one.
    if (!horizontal.found_ && !vertical.found_) {
        if (!horizontal.parallel_ && !vertical.parallel_) return false;
        return calculator.estimate_parallel_corners_from_bounding_lines(boundingLines_, boundingLineProperty_,
                                                                        currentVanishingPoints_, top, bottom, left,
                                                                        right, corners_);
    }
    return calculator.estimate_mixed_corners_from_bounding_lines(boundingLines_, boundingLineProperty_,
                                                                 currentVanishingPoints_, top, bottom, left, right,
                                                                 corners_);
}

}  // namespace hybrid
