// The vanishing-point searches of the feature stage on lines already formed: text lines for
// the horizontal point, margin lines and blob lines for the vertical one.
#include <cfloat>
#include <cmath>

#include "geometric/lines/bounding_line_judger.h"
#include "geometric/lines/line_angle_comparator.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/primitives/line_intersection.h"
#include "geometric/registration/projective_matrix.h"
#include "geometric/registration/projective_matrix_estimator.h"
#include "geometric/registration/vanishing_point_candidates.h"
#include "geometric/registration/vpoint_margin_solver.h"
#include "geometric/registration/vpoint_ransac_solver.h"
#include "geometric/textlines/feature_registration.h"
#include "geometric/textlines/text_line_angles.h"

namespace hybrid {

using geometric::BoundingLine;
using geometric::BoundingLineProperty;
using geometric::Geocoordinate;
using geometric::GeolineBase;
using geometric::LineAngleComparator;
using geometric::VanishingPointInfo;
using geometric::VanishingPointOutput;

namespace {

// Weighs vanishing points drawn from text, margin and blob lines against the earlier records and
// reports the winner as an outcome code. The text and blob searches test for parallel lines, then
// for a trustworthy earlier point, and end in a RANSAC consensus; the margin search has its own
// solver or, for a lone line, uses the page's sides. The current records hold the answer, while
// the secondary ones hold weaker candidates that a later step may promote. The margin search has
// to come before the blob search, which can use what it leaves there.
bool has_flag(const VanishingPointInfo& record) { return record.found_ || record.parallel_; }

// The previous point a solver weighs against its own candidates; (0, 0) for none.
Geocoordinate<double> previous_point(const VanishingPointInfo& record) {
    return record.found_ ? Geocoordinate<double>(record.x_, record.y_) : Geocoordinate<double>(0.0, 0.0);
}

void take_point(VanishingPointInfo& record, const Geocoordinate<double>& point) {
    record.x_ = point.x;
    record.y_ = point.y;
}

// The record is found at the crossing of the two lines; lines that do not meet leave the
// found flag cleared.
void set_found_at_crossing(VanishingPointInfo& record, const GeolineBase& first, const GeolineBase& second) {
    Geocoordinate<double> crossing;
    // Lines that do not meet leave the old coordinates in place, and parallel_ is not touched in
    // either case.
    record.found_ = geometric::calculate_line_intersection(first, second, crossing);
    if (record.found_) take_point(record, crossing);
}

double mean_end_distance(const GeolineBase& line, const BoundingLine& side) {
    return 0.5 * (line.distance_to_point(side.firstEndPoint_.x, side.firstEndPoint_.y) +
                  line.distance_to_point(side.secondEndPoint_.x, side.secondEndPoint_.y));
}

// The inlier lines all lean one way off the vertical: beyond 92 degrees when the first
// does, else below 88; an exactly vertical line leans neither way. Fewer than two do not.
bool inliers_lean_one_way(const std::vector<GeolineBase>& lines, const std::vector<int>& inliers) {
    if (inliers.size() < 2) return false;
    const double first = lines[inliers[0]].angle();
    for (std::size_t i = 0; i < inliers.size(); ++i) {
        const GeolineBase& line = lines[inliers[i]];
        if (std::fabs(line.b) <= DBL_EPSILON) return false;
        if (i == 0) continue;
        const double angle = line.angle();
        // The first angle picks the direction and is not itself held to the 2 degree margin: 91,
        // 93, 95 passes, while 95, 91 fails.
        if (first > 90.0 ? !(angle > 92.0) : !(angle < 88.0)) return false;
    }
    return true;
}

}  // namespace

geometric::VanishingPointOutput FeatureRegistration::search_horizontal_vp_on_text_lines(
    std::vector<GeolineBase>& lines, std::vector<double>& weights, const std::vector<std::pair<int, int>>& pairs,
    int group_count, bool well_formed) {
    VanishingPointInfo& current = currentVanishingPoints_.horizontal_;
    // Two pairs or fewer are too little evidence against the earlier record, so its flags decide,
    // a found point before a parallel angle.
    if (pairs.size() <= 2 || lines.empty()) {
        if (current.found_) return geometric::VANISHING_POINT_PREVIOUS_KEPT;
        if (current.parallel_) return geometric::VANISHING_POINT_TAKEN_AS_PARALLEL;
        return geometric::VANISHING_POINT_NONE;
    }
    const float offset =
        std::fabs(geometric::height_at_left_edge(lines.front()) - geometric::height_at_left_edge(lines.back()));
    float top_angle = 0.0f, bottom_angle = 0.0f, spacing = 0.0f;
    const bool parallel = is_text_line_parallel(lines, pairs, top_angle, bottom_angle, spacing);
    // Has to follow the parallel test, which fills the angles and the spacing, and comes before
    // the branch because both of its paths depend on the answer.
    const bool trusted =
        is_previous_horizontal_detection_trustable(group_count, top_angle, bottom_angle, spacing, offset, well_formed);
    if (parallel) {
        const float angle = geometric::mean_line_angle(top_angle, bottom_angle);
        if (!trusted) {
            current.set_parallel(angle);
            return geometric::VANISHING_POINT_PARALLEL_LINES;
        }
        // The trusted point stays and the angle is set aside; run_registration adopts it if the
        // vertical search ends in parallel lines.
        secondaryVanishingPoints_.horizontal_.set_parallel(angle);
        return geometric::VANISHING_POINT_PREVIOUS_KEPT;
    }
    if (trusted) return geometric::VANISHING_POINT_PREVIOUS_KEPT;

    const bool boundary_last = can_provide_hor_boundingline_indicator(lines, weights, top_angle, bottom_angle);
    const geometric::HybridProjectivePara& hybrid = featureRegistrationPara_.hybridProjectivePara_;
    geometric::VpointRansacSolver solver(geometric::DIRECTION_HORIZONTAL, working_width(), working_height(),
                                         hybrid.ransacVanishingPointConstrains_);
    std::vector<int> inliers;
    Geocoordinate<double> point = previous_point(current);
    VanishingPointOutput r = solver.perform_ransac_vpoint_searching(lines, pairs, weights, inliers, point,
                                                                    current.boundaryAngle_, boundary_last);

    // A found edge-stage point over sides that lie wider apart than the chosen text lines
    // and disagree in angle yields to a smaller consensus.
    const bool sides_apart = previous_line(BoundingLineProperty::TOP_SIDE) != nullptr &&
                             previous_line(BoundingLineProperty::BOTTOM_SIDE) != nullptr &&
                             boundingLineProperty_.horizontalPairDistance_ > spacing;
    // Sets how many inliers it takes to displace the earlier record. With 30 lines and 18 inliers,
    // 1.5 gives 27, which is less than 30, so the record is kept; 2.0 gives 36 and the solver's
    // answer is used.
    const float factor = current.found_ && sides_apart &&
                                 2.0f * geometric::fold_angle_difference(top_angle, bottom_angle) >
                                     boundingLineProperty_.horizontalAngleDisparity_
                             ? 1.5f
                             : 2.0f;
    if (static_cast<float>(lines.size()) > factor * static_cast<float>(inliers.size()) && has_flag(current))
        return geometric::VANISHING_POINT_PREVIOUS_KEPT;

    if (r != geometric::VANISHING_POINT_NONE) {
        take_point(current, point);
        switch (r) {
            case geometric::VANISHING_POINT_FOUND:
            case geometric::VANISHING_POINT_PREVIOUS_KEPT:
                current.found_ = true;
                current.parallel_ = false;
                return r;
            case geometric::VANISHING_POINT_TAKEN_AS_PARALLEL:
                // This outcome needs a record that is already parallel; otherwise there is nothing
                // to take over and it becomes none.
                if (current.parallel_) return r;
                current.clear_flags();
                return geometric::VANISHING_POINT_NONE;
            default: return r;
        }
    }
    // Well-formed lines without a consensus count against the earlier record, so it is dropped.
    // Lines that are not well formed prove little, so a found or parallel record stands.
    if (well_formed) {
        current.clear_flags();
        return geometric::VANISHING_POINT_NONE;
    }
    if (current.found_) {
        current.parallel_ = false;
        return geometric::VANISHING_POINT_PREVIOUS_KEPT;
    }
    if (current.parallel_) return geometric::VANISHING_POINT_TAKEN_AS_PARALLEL;
    current.clear_flags();
    return geometric::VANISHING_POINT_NONE;
}

// Brings the vertical record's flags into line with the outcome and returns false exactly when the
// outcome is, or has just become, none. It may rewrite outcome, and it leaves the coordinates to
// the caller.
bool FeatureRegistration::set_vp_property(VanishingPointOutput& outcome) {
    VanishingPointInfo& record = currentVanishingPoints_.vertical_;
    switch (outcome) {
        case geometric::VANISHING_POINT_NONE: return false;
        case geometric::VANISHING_POINT_FOUND:
            record.found_ = true;
            record.parallel_ = false;
            return true;
        case geometric::VANISHING_POINT_PARALLEL_LINES:
            record.found_ = false;
            record.parallel_ = true;
            return true;
        case geometric::VANISHING_POINT_TAKEN_AS_PARALLEL:
            if (record.parallel_) return true;
            record.clear_flags();
            outcome = geometric::VANISHING_POINT_NONE;
            return false;
        default: return true;
    }
}

geometric::VanishingPointOutput FeatureRegistration::search_vertical_vp_on_margin_lines(
    bool formed, const std::vector<std::vector<Geocoordinate<float>>>& margin_groups, std::vector<GeolineBase>& lines,
    std::vector<double>& weights) {
    // A lone line passes even when the creator reports failure, because it can still be weighed
    // against the page's sides further down.
    if (!formed && lines.size() != 1) return geometric::VANISHING_POINT_NONE;
    if (is_margin_line_parallel(lines, weights)) return geometric::VANISHING_POINT_PARALLEL_LINES;

    const int width = working_width(), height = working_height();
    const geometric::HybridProjectivePara& hybrid = featureRegistrationPara_.hybridProjectivePara_;
    VanishingPointInfo& current = currentVanishingPoints_.vertical_;
    VanishingPointInfo& secondary = secondaryVanishingPoints_.vertical_;
    BoundingLineProperty& property = boundingLineProperty_;
    // Counted before sides are added, so that the end of the method can tell whether this search
    // supplied the second one.
    const std::size_t vertical_count = property.verticalIndices_.size();

    if (lines.size() >= 2) {
        const geometric::VpointMarginSolver solver(width, height,
                                                   hybrid.ransacVanishingPointConstrains_.distanceFactor_,
                                                   geometric::DIRECTION_VERTICAL);
        Geocoordinate<double> point(current.x_, current.y_);
        VanishingPointOutput r = solver.perform_margin_vpoint_searching(lines, weights, point, current.boundaryAngle_);
        take_point(current, point);
        if (r == geometric::VANISHING_POINT_FOUND || r == geometric::VANISHING_POINT_PARALLEL_LINES) {
            int left = 0, right = 0;
            geometric::find_outer_lines(lines, left, right);
            // A missing side is filled with the outermost margin line, while an existing side
            // keeps its slot. The new entry is the last one, hence the index size - 1.
            if (property.left_index() == -1) {
                boundingLines_.emplace_back(geometric::BOUNDING_LINE_LEFT, geometric::BOUNDING_LINE_TYPE_MARGIN,
                                            lines[left]);
                property.sideIndices_[BoundingLineProperty::LEFT_SIDE] = static_cast<int>(boundingLines_.size()) - 1;
            }
            if (property.right_index() == -1) {
                boundingLines_.emplace_back(geometric::BOUNDING_LINE_RIGHT, geometric::BOUNDING_LINE_TYPE_MARGIN,
                                            lines[right]);
                property.sideIndices_[BoundingLineProperty::RIGHT_SIDE] = static_cast<int>(boundingLines_.size()) - 1;
            }
        }
        return set_vp_property(r) ? r : geometric::VANISHING_POINT_NONE;
    }
    if (lines.empty()) return geometric::VANISHING_POINT_NONE;

    // A lone margin line.
    const GeolineBase margin = lines[0];
    // Tests the found point against the margin: if the matrix built from the point brings the line
    // to within 1 degree of its direction, the point is confirmed.
    if (current.found_) {
        geometric::ProjectiveMatrix matrix;
        if (geometric::ProjectiveMatrixEstimator(width, height)
                .estimate_projective_matrix(Geocoordinate<double>(current.x_, current.y_),
                                            geometric::DIRECTION_VERTICAL, matrix) &&
            geometric::calculate_rectified_angle_deviation(lines, matrix, geometric::DIRECTION_VERTICAL) < 1.0)
            return geometric::VANISHING_POINT_FOUND;
    }
    const float tolerance = featureRegistrationPara_.margin_angle_tolerance;
    const double margin_angle = margin.angle();
    const float margin_abscissa = geometric::abscissa_at_top_edge(margin);
    // Appends a side that runs along the margin line but well away from it; then, when the
    // side's ends lie farther from the line than limit, the secondary vertical point becomes
    // their crossing, or the margin line's angle when they do not meet.
    auto weigh_side = [&](const BoundingLine& side, double angle_tolerance, double limit) {
        // Truncated to whole pixels before the comparison: at a width of 1000, 200.9 becomes 200
        // and does not exceed the limit of 200, while 201 does.
        const double apart = std::trunc(std::fabs(static_cast<double>(geometric::abscissa_at_top_edge(side.line_)) -
                                                  static_cast<double>(margin_abscissa)));
        if (LineAngleComparator::is_small_disparity(side.line_.angle(), margin_angle, angle_tolerance) &&
            apart > 0.2 * width) {
            lines.push_back(side.line_);
            weights.push_back(1.0);
        }
        const double distance = mean_end_distance(margin, side);
        if (distance > limit) {
            set_found_at_crossing(secondary, margin, side.line_);
            if (!secondary.found_) {
                secondary.parallel_ = true;
                secondary.boundaryAngle_ = static_cast<float>(margin_angle);
            }
        }
        return distance;
    };
    // The left distance becomes the right side's limit, so the farther side defines the secondary
    // point. At a width of 1000 a left distance of 150 passes its limit of 100; a right side at
    // 120 then changes nothing, while one at 300 replaces the point. Without a left side the limit
    // is 0.
    double left_distance = 0.0;
    if (const BoundingLine* left = previous_line(BoundingLineProperty::LEFT_SIDE))
        left_distance = weigh_side(*left, tolerance, 0.1 * width);
    if (const BoundingLine* right = previous_line(BoundingLineProperty::RIGHT_SIDE))
        weigh_side(*right, 3.0 * tolerance, left_distance);

    // Left is a starting value: the slot is chosen from the position of the last entry once the
    // judger has run.
    BoundingLine side(geometric::BOUNDING_LINE_LEFT, geometric::BOUNDING_LINE_TYPE_MARGIN, margin);
    if (!margin_groups.empty() && !margin_groups.front().empty()) {
        side.firstEndPoint_ = margin_groups.front().front();
        side.secondEndPoint_ = margin_groups.front().back();
        const double dx = side.secondEndPoint_.x - side.firstEndPoint_.x;
        const double dy = side.secondEndPoint_.y - side.firstEndPoint_.y;
        // The length is cut to whole pixels: 30 across and 400 down gives 401.
        side.segmentLength_ = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    }
    side.continuous_ = true;
    geometric::BoundingLineJudger(width, height).formulateBoundingLine(boundingLines_, side, false);
    const int appended = static_cast<int>(boundingLines_.size()) - 1;
    const int side_index = boundingLines_.back().position_ == geometric::BOUNDING_LINE_LEFT
                               ? BoundingLineProperty::LEFT_SIDE
                               : BoundingLineProperty::RIGHT_SIDE;
    // When the slot is taken, the appended entry is removed again, since no side index would refer
    // to it.
    if (property.sideIndices_[side_index] == -1) {
        property.sideIndices_[side_index] = appended;
        property.verticalIndices_.push_back(appended);
    } else {
        boundingLines_.pop_back();
    }

    // Two lines here mean the margin plus one side accepted by weigh_side. Their crossing becomes
    // the current point if the first stored side is long enough, say 650 in an image 1000 high,
    // and a secondary candidate otherwise.
    if (lines.size() == 2) {
        if (static_cast<double>(boundingLines_.front().segmentLength_) > 0.6 * height)
            set_found_at_crossing(current, lines[0], lines[1]);
        else set_found_at_crossing(secondary, lines[0], lines[1]);
    }
    // The margin supplied the missing second side, so the crossing of the two sides overwrites
    // what the secondary record held.
    if (vertical_count == 1 && property.verticalIndices_.size() == 2)
        set_found_at_crossing(secondary, boundingLines_[property.verticalIndices_[0]].line_,
                              boundingLines_[property.verticalIndices_[1]].line_);
    // None sends run_registration on to the blob search, which can keep the current point or
    // promote the secondary one set here.
    return geometric::VANISHING_POINT_NONE;
}

geometric::VanishingPointOutput FeatureRegistration::search_vertical_vp_on_blob_lines(
    int pass, const std::vector<geometric::GeolineBasePoints<float>>& blob_lines, std::vector<double>& weights,
    const std::vector<std::pair<int, int>>& pairs, bool& uneven) {
    VanishingPointInfo& current = currentVanishingPoints_.vertical_;
    const VanishingPointInfo& secondary = secondaryVanishingPoints_.vertical_;
    // The secondary record, when found, replaces the current one: 1; otherwise 0.
    auto take_secondary = [&]() {
        if (!secondary.found_) return geometric::VANISHING_POINT_NONE;
        current = secondary;
        return geometric::VANISHING_POINT_FOUND;
    };
    if (pass == 0) return has_flag(current) ? geometric::VANISHING_POINT_PREVIOUS_KEPT : take_secondary();
    // From pass 2 on, a current record with exactly one flag set wins over the blob lines, and
    // after it a found secondary one. Pass 1 goes straight to the line tests.
    if (pass >= 2) {
        if (current.found_ != current.parallel_) return geometric::VANISHING_POINT_PREVIOUS_KEPT;
        if (secondary.found_) return take_secondary();
    }
    uneven = pass == 10;
    std::vector<GeolineBase> lines(blob_lines.begin(), blob_lines.end());

    float left_angle = 0.0f, right_angle = 0.0f, separation = 0.0f;
    // Has to run first, because it fills the angles and the separation that the next two tests
    // use.
    if (is_blob_line_parallel(lines, pairs, left_angle, right_angle, separation))
        return has_flag(current) ? geometric::VANISHING_POINT_PREVIOUS_KEPT : take_secondary();
    if (is_previous_vertical_detection_trustable(static_cast<int>(lines.size()), left_angle, right_angle, separation))
        return current.found_ ? geometric::VANISHING_POINT_PREVIOUS_KEPT : geometric::VANISHING_POINT_TAKEN_AS_PARALLEL;
    const geometric::HybridProjectivePara& hybrid = featureRegistrationPara_.hybridProjectivePara_;
    // Lines close together fix a crossing poorly, so an earlier answer is preferred. With a
    // fraction of 0.3 and a width of 1000, this applies below 300; without an earlier answer the
    // lines are used all the same.
    if (separation < hybrid.projectiveRegistrationPara_.feature_width_fraction * working_width()) {
        if (has_flag(current)) return geometric::VANISHING_POINT_PREVIOUS_KEPT;
        if (secondary.found_) return take_secondary();
    }

    const bool boundary_last = can_provide_ver_boundingline_indicator(lines, weights, left_angle, right_angle, false);
    geometric::VpointRansacSolver solver(geometric::DIRECTION_VERTICAL, working_width(), working_height(),
                                         hybrid.ransacVanishingPointConstrains_);
    std::vector<int> inliers;
    Geocoordinate<double> point = previous_point(current);
    VanishingPointOutput r = solver.perform_ransac_vpoint_searching(lines, pairs, weights, inliers, point,
                                                                    current.boundaryAngle_, boundary_last);
    bool store = true;
    if (inliers_lean_one_way(lines, inliers)) {
        // Inliers that lean one way do not displace a found point: the outcome becomes kept, and
        // store stops the new coordinates and source_ from being written.
        if (r == geometric::VANISHING_POINT_FOUND && current.found_) {
            r = geometric::VANISHING_POINT_PREVIOUS_KEPT;
            store = false;
        }
    } else if (!((2 * inliers.size() >= lines.size() && r != geometric::VANISHING_POINT_NONE) || !has_flag(current))) {
        // Other inliers need at least half of the lines and a solver answer to displace a record:
        // 5 of 10 go on, 4 of 10 leave it in place.
        return geometric::VANISHING_POINT_PREVIOUS_KEPT;
    }
    if (store) {
        take_point(current, point);
        current.source_ = 2;
    }
    // If this ends in none, run_registration clears the vertical flags, so the earlier point does
    // not outlive the search.
    return set_vp_property(r) ? r : geometric::VANISHING_POINT_NONE;
}

}  // namespace hybrid
