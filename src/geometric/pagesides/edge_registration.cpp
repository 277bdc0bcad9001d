/*
 * Turns a page image into bounding lines, two vanishing points and a classification of how the
 * opposite sides relate. A run clears the earlier outputs, finds the lines and sets up
 * boundingLineProperty_ for them before searching either direction, since the search takes both.
 * The answers become flags in currentVanishingPoints_. A result that covers both directions goes
 * on to the corners, while any other leads to raw line crossings in secondaryVanishingPoints_.
 */
#include "geometric/pagesides/edge_registration.h"

#include "geometric/lines/bounding_lines_operator.h"
#include "geometric/pagesides/bounding_line_creator.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/primitives/line_intersection.h"
#include "geometric/registration/vpoint_bounding_line_solver.h"

namespace hybrid {

using geometric::BoundingLine;
using geometric::BoundingLineProperty;
using geometric::RegistrationOutputType;
using geometric::VanishingPointInfo;
using geometric::VanishingPointOutput;

namespace {

// Both pairs parallel: aligned with the image axes within these, in degrees.
constexpr float kAlignedHorizontalBelow = 0.2f;
// An angle near horizontal can read just above 0 or just below 180, so alignment has a limit at
// each end: 0.1 and 179.9 both pass, 1.0 does not.
constexpr float kAlignedHorizontalAbove = 179.8f;
constexpr float kAlignedVerticalLow = 89.6f;
constexpr float kAlignedVerticalHigh = 90.4f;

// The answers the classification table has a column for; any other classifies as -1.
bool has_column(VanishingPointOutput v) {
    return v == geometric::VANISHING_POINT_NONE || v == geometric::VANISHING_POINT_FOUND ||
           v == geometric::VANISHING_POINT_TAKEN_AS_PARALLEL;
}

// The crossing of two listed lines into record, its found flag whether they met.
void set_aside(const std::vector<BoundingLine>& lines, int first, int second, VanishingPointInfo& record) {
    // An index outside the list, such as -1, or 4 with four lines, leaves the record untouched,
    // its found flag included.
    if (first < 0 || second < 0 || first >= static_cast<int>(lines.size()) ||
        second >= static_cast<int>(lines.size())) {
        return;
    }
    // The record's own coordinates seed the crossing, and whatever it holds afterwards is written
    // back even when the lines do not meet, so x_ and y_ mean a crossing only if found_ is set.
    geometric::Geocoordinate<double> crossing(record.x_, record.y_);
    record.found_ = geometric::calculate_line_intersection(lines[first].line_, lines[second].line_, crossing);
    record.x_ = crossing.x;
    record.y_ = crossing.y;
}

}  // namespace

EdgeRegistration::~EdgeRegistration() = default;

RegistrationOutputType EdgeRegistration::run_registration() {
    clear_run_outputs();
    if (image_ == nullptr) return result_;

    std::vector<BoundingLine> candidates;
    geometric::BoundingLineCreator::formulate_bounding_lines(cornerSearchPara_, *image_, boundingLines_, candidates);
    geometric::BoundingLinesOperator::initializeBoundingLineProperty(boundingLines_, boundingLineProperty_);
    RegistrationOutputType result = getResultsFromBoundingBox();
    result_ = result;
    // The range test relies on the order of the enumeration: 1 to 4 are the results with an answer
    // for both directions. 5, 6 and -1 lack one, so no corners are derived from them.
    if (result >= geometric::REGISTRATION_BOTH_CONVERGE && result <= geometric::REGISTRATION_CONVERGING_AND_PARALLEL) {
        result = obtain_corners() ? calculate_result_from_flags() : geometric::REGISTRATION_NOTHING_USABLE;
    } else {
        set_aside_raw_vanishing_points(candidates);
    }
    result_ = result;
    return result;
}

RegistrationOutputType EdgeRegistration::getResultsFromBoundingBox() {
    const int width = image_ != nullptr ? image_->width() : 0;
    const int height = image_ != nullptr ? image_->height() : 0;
    geometric::VpointBoundingLineSolver solver(width, height);
    solver.para_.horizontalParallelLimit_ = para_.horizontal_angle_disparity;
    solver.para_.verticalParallelLimit_ = para_.vertical_angle_disparity;

    VanishingPointInfo& horizontal = currentVanishingPoints_.horizontal_;
    VanishingPointInfo& vertical = currentVanishingPoints_.vertical_;
    geometric::Geocoordinate<double> point(horizontal.x_, horizontal.y_);
    const VanishingPointOutput hv =
        solver.perform_boundingline_vpoint_searching(boundingLines_, boundingLineProperty_,
                                                     geometric::DIRECTION_HORIZONTAL, point);
    horizontal.x_ = point.x;
    horizontal.y_ = point.y;
    boundingLineProperty_.horizontalAngleDisparity_ = solver.horizontalDisparity_;
    // The point is loaded again because it now holds the horizontal result; otherwise the vertical
    // search would start from that.
    point = geometric::Geocoordinate<double>(vertical.x_, vertical.y_);
    const VanishingPointOutput vv = solver.perform_boundingline_vpoint_searching(boundingLines_, boundingLineProperty_,
                                                                                 geometric::DIRECTION_VERTICAL, point);
    vertical.x_ = point.x;
    vertical.y_ = point.y;
    boundingLineProperty_.verticalAngleDisparity_ = solver.verticalDisparity_;

    // The horizontal answer is checked before either record is flagged, the vertical one only
    // after the horizontal flags are set. An unusable vertical answer therefore still leaves the
    // horizontal flags in place.
    if (!has_column(hv)) return geometric::REGISTRATION_NOTHING_USABLE;
    const float h_angle = geometric::BoundingLinesOperator::getHorizontalAngle(boundingLines_, boundingLineProperty_);
    const float v_angle = geometric::BoundingLinesOperator::getVerticalAngle(boundingLines_, boundingLineProperty_);
    if (hv == geometric::VANISHING_POINT_FOUND) {
        horizontal.found_ = true;
    } else if (hv == geometric::VANISHING_POINT_TAKEN_AS_PARALLEL) {
        horizontal.parallel_ = true;
        horizontal.boundaryAngle_ = h_angle;
    }
    if (!has_column(vv)) return geometric::REGISTRATION_NOTHING_USABLE;
    if (vv == geometric::VANISHING_POINT_FOUND) {
        vertical.found_ = true;
    } else if (vv == geometric::VANISHING_POINT_TAKEN_AS_PARALLEL) {
        vertical.parallel_ = true;
        vertical.boundaryAngle_ = v_angle;
    }

    const bool h_none = hv == geometric::VANISHING_POINT_NONE, v_none = vv == geometric::VANISHING_POINT_NONE;
    if (h_none && v_none) return geometric::REGISTRATION_NOTHING_USABLE;
    if (h_none || v_none) {
        // The flags are read here instead of the answers, so both records must enter cleared: a
        // found_ left from an earlier page would turn a parallel pair into a converging one.
        return (horizontal.found_ || vertical.found_) ? geometric::REGISTRATION_ONE_CONVERGES
                                                      : geometric::REGISTRATION_ONE_PARALLEL;
    }
    if (horizontal.found_ && vertical.found_) return geometric::REGISTRATION_BOTH_CONVERGE;
    if (horizontal.found_ || vertical.found_) return geometric::REGISTRATION_CONVERGING_AND_PARALLEL;
    const bool aligned = (h_angle < kAlignedHorizontalBelow || h_angle > kAlignedHorizontalAbove) &&
                         v_angle >= kAlignedVerticalLow && v_angle <= kAlignedVerticalHigh;
    return aligned ? geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED : geometric::REGISTRATION_BOTH_PARALLEL;
}

void EdgeRegistration::set_aside_raw_vanishing_points(std::vector<BoundingLine>& candidates) {
    // Four candidates are indexed in a local property, so boundingLineProperty_ keeps describing
    // boundingLines_.
    if (candidates.size() == 4) {
        BoundingLineProperty property;
        geometric::BoundingLinesOperator::initializeBoundingLineProperty(candidates, property);
        set_aside(candidates, property.top_index(), property.bottom_index(), secondaryVanishingPoints_.horizontal_);
        set_aside(candidates, property.left_index(), property.right_index(), secondaryVanishingPoints_.vertical_);
        return;
    }
    const BoundingLineProperty& property = boundingLineProperty_;
    // Otherwise the direction without an answer is filled from the bounding lines. Vertical found
    // and horizontal none gives the top and bottom crossing; horizontal found and vertical none
    // gives the left and right one. When neither has a flag, only the left and right pair is
    // tried.
    if (currentVanishingPoints_.vertical_.has_one_flag()) {
        if (!currentVanishingPoints_.horizontal_.has_one_flag() && property.horizontalIndices_.size() == 2) {
            set_aside(boundingLines_, property.top_index(), property.bottom_index(),
                      secondaryVanishingPoints_.horizontal_);
        }
    } else if (property.verticalIndices_.size() == 2) {
        set_aside(boundingLines_, property.left_index(), property.right_index(), secondaryVanishingPoints_.vertical_);
    }
}

}  // namespace hybrid
