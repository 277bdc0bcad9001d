/*
 * Turns a page's vanishing points and bounding lines into four corners and an output size, and
 * classifies the flags into a result code. obtain_corners takes either the edge route, which fills
 * missing sides with image borders and crosses the lines, or the virtual route, which builds
 * corners from the vanishing points. Both check the corner angles, compare the corrected size with
 * the image and clear the flags of a direction that strays too far. The steps communicate through
 * members, and transform_vp_2_vc reads result_ as well as the flags, so both must be set before
 * the virtual route runs.
 */
#include "geometric/registration/projective_registration.h"

#include <algorithm>

#include "geometric/lines/bounding_lines_operator.h"
#include "geometric/primitives/corrected_dimension.h"
#include "geometric/registration/corner_calculator_parallel.h"
#include "geometric/registration/corner_calculator_parallel_mixed_projective.h"
#include "geometric/registration/corner_calculator_projective.h"
#include "geometric/registration/corner_examiner.h"
#include "geometric/registration/registration_predicates.h"

namespace geometric {
namespace {

// Smallest corner angles, in degrees, of edge and of virtual corners.
constexpr double kEdgeCornerAngle = 40.0;
constexpr double kVirtualCornerAngle = 23.0;

// How far a corrected side strays from the image side it is measured against: the excess
// ratio when it is longer, the shortfall ratio over 1.5 otherwise.
float size_disparity(int image_side, int output_side) {
    // A side of 1000 corrected to 2000 scores 2, while one corrected to 500 scores 2 / 1.5, about
    // 1.33, so shrinking is tolerated further than stretching. An output of 0 gives infinity,
    // which exceeds any finite limit.
    const float image = static_cast<float>(image_side);
    const float output = static_cast<float>(output_side);
    return image < output ? output / image : image / output / 1.5f;
}

// The longer of two lengths over the shorter.
float length_ratio(float first, float second) { return std::max(first, second) / std::min(first, second); }

// Takes the direction out of the flag count and of the branches that test its flags; its point and
// boundary angle stay in the record.
void clear_flags(VanishingPointInfo& record) {
    record.found_ = false;
    record.parallel_ = false;
}

// Counts flags, not directions: a direction that is both found and parallel counts twice.
int flag_count(const VanishingPointHorVerInfo& records) {
    return records.horizontal_.found_ + records.horizontal_.parallel_ + records.vertical_.found_ +
           records.vertical_.parallel_;
}

// The image-border line that stands in for a missing side.
BoundingLine border_line(BoundingLineProperty::Side side, int width, int height) {
    // The borders run through the outermost pixels, so an image 100 wide has its right border at x
    // = 99, written as (1, 0, -99).
    switch (side) {
        case BoundingLineProperty::LEFT_SIDE: return BoundingLine(BOUNDING_LINE_LEFT, GeolineBase(1.0, 0.0, -0.0));
        case BoundingLineProperty::RIGHT_SIDE:
            return BoundingLine(BOUNDING_LINE_RIGHT, GeolineBase(1.0, 0.0, -static_cast<double>(width - 1)));
        case BoundingLineProperty::TOP_SIDE: return BoundingLine(BOUNDING_LINE_TOP, GeolineBase(0.0, -1.0, 0.0));
        case BoundingLineProperty::BOTTOM_SIDE:
        default: return BoundingLine(BOUNDING_LINE_BOTTOM, GeolineBase(0.0, -1.0, static_cast<double>(height - 1)));
    }
}

}  // namespace

ProjectiveRegistration::~ProjectiveRegistration() = default;

int ProjectiveRegistration::image_width() const { return image_ != nullptr ? image_->width() : 0; }

int ProjectiveRegistration::image_height() const { return image_ != nullptr ? image_->height() : 0; }

// A failed attempt leaves no corners behind, but the output size and any cleared flags keep what
// the attempt wrote.
bool ProjectiveRegistration::obtain_corners() {
    const bool derived = para_.corner_type ? otain_edge_corners() : obtain_virtual_corners();
    if (!derived) corners_.clear();
    return derived;
}

// Depends on the numeric order of the enumerators: a result added between these two would count as
// distortion.
bool ProjectiveRegistration::has_distortion_detected() const {
    return result_ >= REGISTRATION_BOTH_CONVERGE && result_ <= REGISTRATION_CONVERGING_AND_PARALLEL;
}

void ProjectiveRegistration::clear_run_outputs() {
    currentVanishingPoints_ = VanishingPointHorVerInfo();
    secondaryVanishingPoints_ = VanishingPointHorVerInfo();
    corners_.clear();
    boundingLineProperty_ = BoundingLineProperty();
    boundingLines_.clear();
    result_ = REGISTRATION_NOTHING_USABLE;
    outputWidth_ = 0;
    outputHeight_ = 0;
}

RegistrationOutputType ProjectiveRegistration::calculate_result_from_flags() const {
    const VanishingPointInfo& horizontal = currentVanishingPoints_.horizontal_;
    const VanishingPointInfo& vertical = currentVanishingPoints_.vertical_;
    const int hf = horizontal.found_, hp = horizontal.parallel_, vf = vertical.found_, vp = vertical.parallel_;
    const int n = hf + hp + vf + vp;
    if (n == 1) return (hf || vf) ? REGISTRATION_ONE_CONVERGES : REGISTRATION_ONE_PARALLEL;
    // No flags, or three and more, cannot be classified as a pair.
    if (n != 2) return REGISTRATION_NOTHING_USABLE;
    if (hf && vf) return REGISTRATION_BOTH_CONVERGE;
    // Exactly two flags are set here and the pair of found flags is already handled, so a sum of 2
    // means one found and one parallel flag. Only the two parallel flags together fall through to
    // the angle test.
    if (hf + hp + vf == 2 || vf + vp + hf == 2) return REGISTRATION_CONVERGING_AND_PARALLEL;
    const double h = para_.horizontal_angle_disparity + 0.1;
    const double v = para_.vertical_angle_disparity + 0.1;
    const bool aligned =
        is_near_horizontal_angle(horizontal.boundaryAngle_, h) && is_near_vertical_angle(vertical.boundaryAngle_, v);
    return aligned ? REGISTRATION_BOTH_PARALLEL_ALIGNED : REGISTRATION_BOTH_PARALLEL;
}

bool ProjectiveRegistration::perform_edge_corner_searching() {
    const int width = image_width(), height = image_height();
    if (boundingLines_.empty() || width < 1 || height < 1) return false;
    const BoundingLineProperty::Side order[4] = {BoundingLineProperty::LEFT_SIDE, BoundingLineProperty::RIGHT_SIDE,
                                                 BoundingLineProperty::TOP_SIDE, BoundingLineProperty::BOTTOM_SIDE};
    for (BoundingLineProperty::Side side : order) {
        const std::int32_t index = boundingLineProperty_.sideIndices_[side];
        // A side keeps its line only if its index points into the list; a negative or too large
        // index is replaced by a border.
        if (index >= 0 && static_cast<std::size_t>(index) < boundingLines_.size()) continue;
        // The size before the push is the index the new line will get: with two lines in the list,
        // the border becomes entry 2.
        boundingLineProperty_.sideIndices_[side] = static_cast<std::int32_t>(boundingLines_.size());
        boundingLines_.push_back(border_line(side, width, height));
    }
    corners_.clear();
    // Runs after the loop because the crossings need a valid line index for each of the four
    // sides.
    BoundingLinesOperator::obtainBoundingLineControlPoints(boundingLines_, boundingLineProperty_, corners_);
    return true;
}

bool ProjectiveRegistration::otain_edge_corners() {
    if (!perform_edge_corner_searching()) return false;
    if (!CornerExaminer::check_constrains(corners_, kEdgeCornerAngle)) return false;
    // Corners run top-left, top-right, bottom-right, bottom-left, so the bottom side is 3 to 2 and
    // the right side 1 to 2.
    const float top = corner_distance(corners_[0], corners_[1]);
    const float bottom = corner_distance(corners_[3], corners_[2]);
    const float left = corner_distance(corners_[0], corners_[3]);
    const float right = corner_distance(corners_[1], corners_[2]);
    obtain_corrected_dimension(corners_, outputWidth_, outputHeight_);
    const float limit = para_.maximum_dimension_ratio;
    // Page sides that converge vertically make the top and bottom lengths differ, so a bad width
    // or top-to-bottom ratio counts against the vertical direction. With a limit of 1.5, lengths
    // of 900 and 200 give 4.5, above 3, and clear its flags.
    if (size_disparity(image_width(), outputWidth_) > limit || length_ratio(top, bottom) > 2.0f * limit) {
        clear_flags(currentVanishingPoints_.vertical_);
    }
    if (size_disparity(image_height(), outputHeight_) > limit || length_ratio(left, right) > 2.0f * limit) {
        clear_flags(currentVanishingPoints_.horizontal_);
    }
    // The corners come from the lines, not the flags, so they stay as computed while at least one
    // flag survives.
    return flag_count(currentVanishingPoints_) > 0;
}

bool ProjectiveRegistration::obtain_virtual_corners() {
    if (!transform_vp_2_vc()) return false;
    if (!CornerExaminer::check_constrains(corners_, kVirtualCornerAngle)) return false;
    obtain_corrected_dimension(corners_, outputWidth_, outputHeight_);
    // Must be counted before the size tests, which clear flags.
    const int flags_before = flag_count(currentVanishingPoints_);
    const float limit = para_.maximum_dimension_ratio;
    int dropped = 0;
    if (size_disparity(image_width(), outputWidth_) > limit) {
        clear_flags(currentVanishingPoints_.vertical_);
        dropped = 1;
    }
    if (size_disparity(image_height(), outputHeight_) > limit) {
        clear_flags(currentVanishingPoints_.horizontal_);
        ++dropped;
    }
    if (dropped == 0) return true;
    // With one flag in each direction and both directions dropped, 2 equals 2 and the attempt
    // fails. If only one is dropped, the corners are built again from the remaining flags.
    if (dropped == flags_before) return false;
    return transform_vp_2_vc();
}

bool ProjectiveRegistration::transform_vp_2_vc() {
    const int width = image_width(), height = image_height();
    if (width < 1 || height < 1) return false;
    // References to the live records, so the second call from obtain_virtual_corners sees the
    // cleared flags and may take another branch.
    const VanishingPointInfo& horizontal = currentVanishingPoints_.horizontal_;
    const VanishingPointInfo& vertical = currentVanishingPoints_.vertical_;
    const Geocoordinate<double> horizontal_point(horizontal.x_, horizontal.y_);
    const Geocoordinate<double> vertical_point(vertical.x_, vertical.y_);
    corners_.clear();
    if (!horizontal.found_ && !vertical.found_) {
        // A page already aligned within the angle tolerances gets no virtual corners, which the
        // caller sees as failure.
        if (result_ < 0 || result_ == REGISTRATION_BOTH_PARALLEL_ALIGNED) return false;
        CornerCalculatorParallel(width, height)
            .estimate_parallel_virtual_corners(horizontal.parallel_, vertical.parallel_, horizontal.boundaryAngle_,
                                               vertical.boundaryAngle_, corners_);
        return true;
    }
    // At least one point is found from here on. The projective calculator receives both points
    // with their found flags, so the coordinates of a direction that was not found are passed
    // along marked as such.
    if (result_ != REGISTRATION_CONVERGING_AND_PARALLEL) {
        return CornerCalculatorProjective(width, height)
            .estimate_virtual_corners(horizontal_point, vertical_point, horizontal.found_, vertical.found_, corners_);
    }
    const CornerCalculatorParallelMixedProjective mixed(width, height);
    // The found direction supplies its vanishing point and the other one its boundary angle;
    // horizontal is tested first.
    if (horizontal.found_) {
        return mixed.estimate_mixed_virtual_corners(DIRECTION_HORIZONTAL, horizontal_point, vertical.boundaryAngle_,
                                                    corners_);
    }
    return mixed.estimate_mixed_virtual_corners(DIRECTION_VERTICAL, vertical_point, horizontal.boundaryAngle_,
                                                corners_);
}

}  // namespace geometric
