/*
 * Judges whether up to four straight sides found on an image can bound a page, and holds the state
 * that judgement needs. Sides, vertices and scores sit in parallel vectors: the leading entries
 * describe the current attempt, and rejected sets are stacked behind them. The readiness tests
 * take geometry first and grey-level evidence last; many of their checks remove a side they
 * reject, so a failed test can leave fewer sides than it was given. Corner checks lower the
 * current score, which the grey check then reads to decide how lenient to be. Vertices must be
 * computed before the area and corner tests use them.
 */
#include "geometric/lines/bounding_line_array_wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "geometric/lines/image_cross_section_profiling.h"
#include "geometric/primitives/angle_and_area.h"
#include "geometric/primitives/int_conversion.h"
#include "geometric/primitives/line_intersection.h"

namespace geometric_test {

namespace {

using geometric::BOUNDING_LINE_BOTTOM;
using geometric::BOUNDING_LINE_LEFT;
using geometric::BOUNDING_LINE_NOT_ASSIGNED;
using geometric::BOUNDING_LINE_RIGHT;
using geometric::BOUNDING_LINE_TOP;
using geometric::BoundingLinePosition;
using geometric::Geocoordinate;

constexpr double kPi = 3.141592653589793;
// Share of the image area from which a polygon is large.
constexpr double kLargePolygonRatio = 0.1;
// Top and bottom this close in angle tolerate weak sides in a well-scored set.
constexpr double kParallelToleranceAngle = 5.0;
// A corner scores 100 - 100 d / maxCornerOvershoot_, so 70 is reached when an overshoot uses 30
// percent of the permitted distance. A larger overshoot can still pass the corner test but loses
// the tolerance for weak sides.
constexpr double kToleratedScore = 70.0;
// A gap below this share of its side's length still closes the side.
constexpr double kClosingGapRatio = 0.3;

// Clears the shorter of the two sides; on a tie the second.
void clear_shorter(BoundingLine& first, BoundingLine& second) {
    // The comparison is strict, so equal lengths fall through to the second argument. Callers pick
    // the argument order to decide which side is lost on a tie; swapping the arguments changes
    // results.
    if (first.line_.length() < second.line_.length()) {
        first.clear();
    } else {
        second.clear();
    }
}

double folded_side_angle(const BoundingLine& first, const BoundingLine& second) {
    return geometric::folded_angle_difference(first.line_.angle(), second.line_.angle());
}

// The coordinates are widened to 64 bits before subtracting, because the difference of two ints of
// opposite sign can exceed the int range.
double point_gap(const Geocoordinate<int>& p, const Geocoordinate<int>& q) {
    const double dx = static_cast<double>(static_cast<std::int64_t>(p.x) - q.x);
    const double dy = static_cast<double>(static_cast<std::int64_t>(p.y) - q.y);
    return std::sqrt(dx * dx + dy * dy);
}

// Guards the direct reads of points[0] and points[1]. A side can have a position and still be
// refused here when it carries fewer than two points.
bool has_end_points(const BoundingLine& side) { return side.is_valid() && side.line_.points.size() >= 2; }

// The sides meeting at corner k: top for corners 0 and 1, bottom for 2 and 3; left for
// corners 0 and 3, right for 1 and 2.
BoundingLinePosition horizontal_of_corner(int corner) { return corner < 2 ? BOUNDING_LINE_TOP : BOUNDING_LINE_BOTTOM; }
// Corner k must stay the same corner as vertex k, the crossing of boundaries_[k] and
// boundaries_[(k + 1) % 4]. For example, corner 3 pairs bottom (3) with left (0), which is what
// vertices_[3] stores.
BoundingLinePosition vertical_of_corner(int corner) {
    return corner == 0 || corner == 3 ? BOUNDING_LINE_LEFT : BOUNDING_LINE_RIGHT;
}

}  // namespace

// The braces give scores_ a single element of value 100; parentheses would request 100 elements.
// The score has to be set here because initBoundingLineArray leaves scores_ alone, while the tests
// index scores_[0] without checking the size.
BoundingLineArrayWrapper::BoundingLineArrayWrapper(int width, int height, const common::Image& image)
    : width_(width), height_(height), image_(&image), weakSideCount_(0.0f), scores_{100.0}, geometryPassed_(false) {
    initBoundingLineArray();
}

// The vectors are duplicated but the image pointer is shared, so the image must outlive the copies
// as well.
BoundingLineArrayWrapper::BoundingLineArrayWrapper(const BoundingLineArrayWrapper& other)
    : vertices_(other.vertices_),
      boundaries_(other.boundaries_),
      width_(other.width_),
      height_(other.height_),
      image_(other.image_),
      weakSideCount_(other.weakSideCount_),
      scores_(other.scores_),
      geometryPassed_(other.geometryPassed_) {}

// Since para_ is left out, restoring a saved copy puts the sides back without disturbing
// thresholds that were set on this object.
BoundingLineArrayWrapper& BoundingLineArrayWrapper::operator=(const BoundingLineArrayWrapper& other) {
    if (this == &other) return *this;
    vertices_ = other.vertices_;
    boundaries_ = other.boundaries_;
    width_ = other.width_;
    height_ = other.height_;
    weakSideCount_ = other.weakSideCount_;
    image_ = other.image_;
    scores_ = other.scores_;
    geometryPassed_ = other.geometryPassed_;
    return *this;
}

BoundingLineArrayWrapper::~BoundingLineArrayWrapper() = default;

// Assigning exactly four entries also cuts off candidate sets stored behind them. Scores are not
// trimmed here, so a caller that may hold candidates has to shorten scores_ itself, as clear does.
void BoundingLineArrayWrapper::initBoundingLineArray() {
    boundaries_.assign(4, BoundingLine());
    vertices_.assign(4, Geocoordinate<float>());
    weakSideCount_ = 0.0f;
    geometryPassed_ = false;
}

void BoundingLineArrayWrapper::clear() {
    initBoundingLineArray();
    // The candidate sets go, and their scores with them.
    scores_.resize(1, 100.0);
}

// Candidate sets, vertices_ and scores_[0] survive this call, so the vertices may describe sides
// that are no longer set until they are computed again.
void BoundingLineArrayWrapper::clear_current_boundaries() {
    for (int k = 0; k < 4; ++k) boundaries_[k].clear();
    weakSideCount_ = 0.0f;
    geometryPassed_ = false;
}

void BoundingLineArrayWrapper::keep_as_candidate_boundaries() {
    for (int k = 0; k < 4; ++k) {
        // The side is copied and appended before its slot is cleared; clearing first would store
        // an empty side in the candidate set.
        const BoundingLine side = boundaries_[k];
        const Geocoordinate<float> vertex = vertices_[k];
        boundaries_.push_back(side);
        vertices_.push_back(vertex);
        boundaries_[k].clear();
    }
    // One score goes with four sides and four vertices, which keeps boundaries_ and vertices_ at
    // four times the size of scores_. After the first call the sizes are 8, 8 and 2, so the set
    // starting at index 4 has its score at 4 / 4 = 1.
    const double score = scores_[0];
    scores_.push_back(score);
}

// --- Counting and validity.

int BoundingLineArrayWrapper::calculate_valid_boundary_number() const {
    int count = 0;
    // The loop stops at four so that sides of stored candidate sets never count towards the
    // current attempt.
    for (int k = 0; k < 4; ++k) count += boundaries_[k].is_valid() ? 1 : 0;
    return count;
}

bool BoundingLineArrayWrapper::are_four_boundaries_valid() const { return calculate_valid_boundary_number() == 4; }
bool BoundingLineArrayWrapper::are_four_boundaries_invalid() const { return calculate_valid_boundary_number() == 0; }
bool BoundingLineArrayWrapper::is_valid(BoundingLinePosition position) const {
    return boundaries_[position].is_valid();
}
bool BoundingLineArrayWrapper::is_empty(BoundingLinePosition position) const {
    return boundaries_[position].is_empty();
}

bool BoundingLineArrayWrapper::is_left_or_right_boundary_missing() const {
    return !is_valid(BOUNDING_LINE_LEFT) || !is_valid(BOUNDING_LINE_RIGHT);
}

bool BoundingLineArrayWrapper::is_top_or_bottom_missing() const {
    return !is_valid(BOUNDING_LINE_TOP) || !is_valid(BOUNDING_LINE_BOTTOM);
}

// Only DIRECTION_VERTICAL selects left and right here, as in boundary_pair_distance.
// superior_boundary, inferior_boundary and boundary_pair_angle_disparity instead treat any value
// other than DIRECTION_HORIZONTAL as vertical.
bool BoundingLineArrayWrapper::is_valid_boundary_pairs(geometric::Direction direction) const {
    if (direction == geometric::DIRECTION_VERTICAL) return !is_left_or_right_boundary_missing();
    return !is_top_or_bottom_missing();
}

bool BoundingLineArrayWrapper::has_valid_boundary_pairs() const {
    return !is_top_or_bottom_missing() && is_left_or_right_boundary_missing();
}

bool BoundingLineArrayWrapper::does_cross_boundary_exist() const {
    return (is_valid(BOUNDING_LINE_LEFT) || is_valid(BOUNDING_LINE_RIGHT)) &&
           (is_valid(BOUNDING_LINE_TOP) || is_valid(BOUNDING_LINE_BOTTOM));
}

BoundingLinePosition BoundingLineArrayWrapper::missing_left_or_right_pos() const {
    if (!is_valid(BOUNDING_LINE_LEFT)) return BOUNDING_LINE_LEFT;
    if (!is_valid(BOUNDING_LINE_RIGHT)) return BOUNDING_LINE_RIGHT;
    return BOUNDING_LINE_NOT_ASSIGNED;
}

BoundingLinePosition BoundingLineArrayWrapper::missing_top_or_bottom_pos() const {
    if (!is_valid(BOUNDING_LINE_TOP)) return BOUNDING_LINE_TOP;
    if (!is_valid(BOUNDING_LINE_BOTTOM)) return BOUNDING_LINE_BOTTOM;
    return BOUNDING_LINE_NOT_ASSIGNED;
}

// A reference is returned even when neither or both sides are set, so the caller has to test the
// pair first if it needs a slot that is really empty.
BoundingLine& BoundingLineArrayWrapper::missing_left_or_right_line() {
    return is_valid(BOUNDING_LINE_LEFT) ? boundaries_[BOUNDING_LINE_RIGHT] : boundaries_[BOUNDING_LINE_LEFT];
}

BoundingLine& BoundingLineArrayWrapper::missing_top_or_bottom_line() {
    return is_valid(BOUNDING_LINE_TOP) ? boundaries_[BOUNDING_LINE_BOTTOM] : boundaries_[BOUNDING_LINE_TOP];
}

BoundingLine& BoundingLineArrayWrapper::valid_left_or_right_line() {
    return is_valid(BOUNDING_LINE_LEFT) ? boundaries_[BOUNDING_LINE_LEFT] : boundaries_[BOUNDING_LINE_RIGHT];
}

BoundingLine& BoundingLineArrayWrapper::valid_top_or_bottom_line() {
    return is_valid(BOUNDING_LINE_TOP) ? boundaries_[BOUNDING_LINE_TOP] : boundaries_[BOUNDING_LINE_BOTTOM];
}

// The reference points into the vector. Appending a candidate set can reallocate boundaries_ and
// leave it dangling, so do not hold it across keep_as_candidate_boundaries or a four-side test
// that may keep a small polygon.
BoundingLine& BoundingLineArrayWrapper::obtain_boundingline(int index) {
    return boundaries_[static_cast<std::size_t>(index)];
}

BoundingLine& BoundingLineArrayWrapper::obtain_boundingline(BoundingLinePosition position) {
    return boundaries_[static_cast<std::size_t>(position)];
}

BoundingLine& BoundingLineArrayWrapper::superior_boundary(geometric::Direction direction) {
    const bool vertical = direction != geometric::DIRECTION_HORIZONTAL;
    BoundingLine& first = boundaries_[vertical ? BOUNDING_LINE_LEFT : BOUNDING_LINE_TOP];
    BoundingLine& second = boundaries_[vertical ? BOUNDING_LINE_RIGHT : BOUNDING_LINE_BOTTOM];
    if (!first.is_valid()) return second;
    if (!second.is_valid()) return first;
    // Truncation makes lengths within the same whole pixel a tie. With a left side of 120.9 and a
    // right side of 120.2 both become 120 and the right side is returned.
    const int first_length = geometric::truncate_to_int(first.line_.length());
    const int second_length = geometric::truncate_to_int(second.line_.length());
    return first_length > second_length ? first : second;
}

BoundingLine& BoundingLineArrayWrapper::inferior_boundary(geometric::Direction direction) {
    const bool vertical = direction != geometric::DIRECTION_HORIZONTAL;
    BoundingLine& first = boundaries_[vertical ? BOUNDING_LINE_LEFT : BOUNDING_LINE_TOP];
    BoundingLine& second = boundaries_[vertical ? BOUNDING_LINE_RIGHT : BOUNDING_LINE_BOTTOM];
    // Lengths are compared untruncated and without a validity test, so this is not the strict
    // complement of superior_boundary. For 120.9 against 120.2 both methods return the second
    // side.
    return first.line_.length() < second.line_.length() ? first : second;
}

bool BoundingLineArrayWrapper::obtain_cross_boundaries(int corner, BoundingLine*& horizontal, BoundingLine*& vertical) {
    if (corner < 0 || corner > 3) return false;
    // Both pointers are set before validity is known, so for corners 0 to 3 they point at real
    // slots even when the answer is false because a side is unset.
    horizontal = &boundaries_[horizontal_of_corner(corner)];
    vertical = &boundaries_[vertical_of_corner(corner)];
    return horizontal->is_valid() && vertical->is_valid();
}

// --- Pair measures.

double BoundingLineArrayWrapper::boundary_pair_angle_disparity(geometric::Direction direction) const {
    // Validity is not tested here, unlike in boundary_pair_distance, so the angle means something
    // only when both sides of the pair are set.
    if (direction != geometric::DIRECTION_HORIZONTAL) {
        return folded_side_angle(boundaries_[BOUNDING_LINE_LEFT], boundaries_[BOUNDING_LINE_RIGHT]);
    }
    return folded_side_angle(boundaries_[BOUNDING_LINE_TOP], boundaries_[BOUNDING_LINE_BOTTOM]);
}

double BoundingLineArrayWrapper::boundary_pair_distance(geometric::Direction direction) const {
    const bool vertical = direction == geometric::DIRECTION_VERTICAL;
    const BoundingLine& first = boundaries_[vertical ? BOUNDING_LINE_LEFT : BOUNDING_LINE_TOP];
    const BoundingLine& second = boundaries_[vertical ? BOUNDING_LINE_RIGHT : BOUNDING_LINE_BOTTOM];
    if (!first.is_valid() || !second.is_valid()) return 0.0;
    // The measure is not symmetric: points of the first side are taken against the line through
    // the second, so exchanging the sides can give another value when they are not parallel.
    return first.line_.distance_between_linesegment_and_line(second.line_);
}

void BoundingLineArrayWrapper::calculate_gap_distance(std::vector<double>& gaps) const {
    // Infinity is the starting value so that an incomplete set can never appear closed: it exceeds
    // any finite limit, and dividing it by a length does not bring it under the ratio.
    gaps.assign(4, std::numeric_limits<double>::infinity());
    const BoundingLine& left = boundaries_[BOUNDING_LINE_LEFT];
    const BoundingLine& top = boundaries_[BOUNDING_LINE_TOP];
    const BoundingLine& right = boundaries_[BOUNDING_LINE_RIGHT];
    const BoundingLine& bottom = boundaries_[BOUNDING_LINE_BOTTOM];
    if (!has_end_points(left) || !has_end_points(top) || !has_end_points(right) || !has_end_points(bottom)) return;
    // The pairing relies on point order: vertical sides run from top to bottom and horizontal ones
    // from left to right. Reversed end points would measure across the page instead of at the
    // corner.
    const double bottom_left = point_gap(left.line_.points[1], bottom.line_.points[0]);
    const double top_left = point_gap(left.line_.points[0], top.line_.points[0]);
    const double top_right = point_gap(top.line_.points[1], right.line_.points[0]);
    const double bottom_right = point_gap(right.line_.points[1], bottom.line_.points[1]);
    // Each side takes the better of its two corners. With gaps of 12 bottom left, 4 top left, 30
    // top right and 6 bottom right, left and top get 4 while right and bottom get 6, so one open
    // corner alone does not count against a side.
    gaps[BOUNDING_LINE_LEFT] = std::min(bottom_left, top_left);
    gaps[BOUNDING_LINE_TOP] = std::min(top_left, top_right);
    gaps[BOUNDING_LINE_RIGHT] = std::min(top_right, bottom_right);
    gaps[BOUNDING_LINE_BOTTOM] = std::min(bottom_right, bottom_left);
}

bool BoundingLineArrayWrapper::is_boundary_closed_with_neighbors(const std::vector<double>& gaps,
                                                                 BoundingLinePosition position) const {
    const double gap = gaps[static_cast<std::size_t>(position)];
    // The absolute limit comes first so that a short side is not refused over a few pixels. Beyond
    // it the gap is weighed against length: 25 on a side of 100 gives 0.25 and closes, 40 gives
    // 0.4 and does not.
    if (gap <= para_.maxClosingGap_) return true;
    return gap / boundaries_[position].line_.length() < kClosingGapRatio;
}

double BoundingLineArrayWrapper::interior_angle(int vertex) const {
    const Geocoordinate<float>& v = vertices_[static_cast<std::size_t>(vertex)];
    const Geocoordinate<float>& next = vertices_[static_cast<std::size_t>((vertex + 1) % 4)];
    // Adding 3 modulo 4 steps back by one without a negative index: vertex 0 has neighbours 1 and
    // 3.
    const Geocoordinate<float>& previous = vertices_[static_cast<std::size_t>((vertex + 3) % 4)];
    const double ux = static_cast<double>(next.x) - v.x;
    const double uy = static_cast<double>(next.y) - v.y;
    const double wx = static_cast<double>(previous.x) - v.x;
    const double wy = static_cast<double>(previous.y) - v.y;
    // The small term keeps the divisor above zero when neighbouring vertices coincide; the cosine
    // is then 0 and the angle comes out as 90 degrees.
    const double cosine = (ux * wx + uy * wy) / std::sqrt((ux * ux + uy * uy) * (wx * wx + wy * wy) + 1e-10);
    // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN, hence the
    // clamp.
    return std::acos(std::max(-1.0, std::min(1.0, cosine))) * 180.0 / kPi;
}

void BoundingLineArrayWrapper::calculate_interior_angle_disparity(double& left, double& right) const {
    left = std::fabs(interior_angle(0) - interior_angle(3));
    right = std::fabs(interior_angle(1) - interior_angle(2));
}

bool BoundingLineArrayWrapper::check_interior_angle_disparity(double left, double right) const {
    // The smaller disparity is raised to at least one degree, which avoids division by zero and
    // stops a nearly perfect side from inflating the ratio. Disparities of 12 and 4 give 3; 12 and
    // 0.2 give 12, not 60.
    return std::max(left, right) / std::max(1.0, std::min(left, right)) <= para_.maxInteriorAngleRatio_;
}

double BoundingLineArrayWrapper::min_angle() const {
    double smallest = interior_angle(0);
    for (int i = 1; i < 4; ++i) smallest = std::min(smallest, interior_angle(i));
    return smallest;
}

// --- Outputs.

void BoundingLineArrayWrapper::calculate_vertex() {
    // Stepping to the next index, with a wrap from 3 to 0, pairs adjacent sides and never opposite
    // ones. Sides are not checked for being set, so the caller must do that first.
    for (int k = 0; k < 4; ++k) {
        geometric::calculate_line_intersection(boundaries_[k].line_, boundaries_[(k + 1) % 4].line_, vertices_[k]);
    }
}

void BoundingLineArrayWrapper::obtain_vanishing_points(geometric::VanishingPointHorVerInfo& info) const {
    Geocoordinate<double> crossing;
    if (is_valid_boundary_pairs(geometric::DIRECTION_VERTICAL)) {
        if (geometric::calculate_line_intersection(boundaries_[BOUNDING_LINE_LEFT].line_,
                                                   boundaries_[BOUNDING_LINE_RIGHT].line_, crossing)) {
            info.vertical_.x_ = crossing.x;
            info.vertical_.y_ = crossing.y;
            // A crossing inside the image, borders included, is not reported as found, although
            // its coordinates are still written. In an image of 1000 by 800, (500, -3000) is found
            // and (500, 400) is not. Readers should therefore test found_ before using x_ and y_.
            const bool inside = crossing.x >= 0.0 && crossing.x <= width_ && crossing.y >= 0.0 && crossing.y <= height_;
            info.vertical_.found_ = !inside;
        } else {
            info.vertical_.parallel_ = true;
        }
    }
    // No inside test applies to this pair: any crossing of top and bottom counts as found.
    if (is_valid_boundary_pairs(geometric::DIRECTION_HORIZONTAL)) {
        if (geometric::calculate_line_intersection(boundaries_[BOUNDING_LINE_TOP].line_,
                                                   boundaries_[BOUNDING_LINE_BOTTOM].line_, crossing)) {
            info.horizontal_.x_ = crossing.x;
            info.horizontal_.y_ = crossing.y;
            info.horizontal_.found_ = true;
        } else {
            info.horizontal_.parallel_ = true;
        }
    }
}

void BoundingLineArrayWrapper::obtain_bounding_box(geometric::Geobox<int>& box) const {
    for (int k = 0; k < 4; ++k) {
        const BoundingLine& side = boundaries_[k];
        if (!has_end_points(side)) continue;
        box.reset(side.line_.points[0]);
        box.reset(side.line_.points[1]);
    }
}

// The fallback values of these four methods are fixed markers that do not depend on width_ or
// height_; compare against them before using a result as a coordinate.
int BoundingLineArrayWrapper::horizontal_top_most_y() const {
    return is_valid(BOUNDING_LINE_TOP) ? boundaries_[BOUNDING_LINE_TOP].most_top_y() : -1;
}

int BoundingLineArrayWrapper::horizontal_bottom_most_y() const {
    return is_valid(BOUNDING_LINE_BOTTOM) ? boundaries_[BOUNDING_LINE_BOTTOM].most_bottom_y() : 10000;
}

int BoundingLineArrayWrapper::vertical_left_most_x() const {
    return is_valid(BOUNDING_LINE_LEFT) ? boundaries_[BOUNDING_LINE_LEFT].most_left_x() : -1;
}

int BoundingLineArrayWrapper::vertical_right_most_x() const {
    return is_valid(BOUNDING_LINE_RIGHT) ? boundaries_[BOUNDING_LINE_RIGHT].most_right_x() : 10000;
}

bool BoundingLineArrayWrapper::can_be_trusted_as_previous_wrapper() const {
    if (calculate_valid_boundary_number() != 3) return false;
    // The loop covers the unset fourth slot too, so a standalone type left on a cleared side still
    // disqualifies the array.
    for (int k = 0; k < 4; ++k) {
        if (boundaries_[k].type_ == geometric::BOUNDING_LINE_TYPE_STANDALONE) return false;
    }
    // The count is a whole number held as a float, so below 1 means zero. It reflects the latest
    // grey examination, not a fresh one.
    return weakSideCount_ < 1.0f;
}

// --- Readiness tests.

bool BoundingLineArrayWrapper::is_large_cross_boundary_angle() {
    // The first bad corner ends the test, so one call removes at most one side and later corners
    // remain untested. A caller that wants to go on with the remaining sides has to call again.
    for (int corner = 0; corner < 4; ++corner) {
        BoundingLine& horizontal = boundaries_[horizontal_of_corner(corner)];
        BoundingLine& vertical = boundaries_[vertical_of_corner(corner)];
        if (!horizontal.is_valid() || !vertical.is_valid()) continue;
        if (folded_side_angle(horizontal, vertical) < para_.minCrossAngle_) {
            clear_shorter(horizontal, vertical);
            return false;
        }
    }
    return true;
}

bool BoundingLineArrayWrapper::is_large_angle() { return is_large_cross_boundary_angle(); }

bool BoundingLineArrayWrapper::is_large_polygon() const {
    // The first four vertices are copied out because vertices_ may also hold those of candidate
    // sets, which would distort the polygon. They must already match the current sides.
    const std::vector<Geocoordinate<float>> current(vertices_.begin(), vertices_.begin() + 4);
    const float area = geometric::polygon_area(current);
    // The product is formed in 64 bits so that large dimensions cannot overflow int. For 1000 by
    // 800 pixels, an area of 100000 gives 0.125 and is large, while 60000 gives 0.075 and is not.
    return area / static_cast<float>(static_cast<std::int64_t>(width_) * height_) >= kLargePolygonRatio;
}

bool BoundingLineArrayWrapper::is_correct_corners() {
    for (int corner = 0; corner < 4; ++corner) {
        if (!is_correct_corners(corner)) return false;
    }
    return true;
}

bool BoundingLineArrayWrapper::is_correct_corners(int corner) {
    if (corner < 0 || corner > 3) return true;
    BoundingLine& horizontal = boundaries_[horizontal_of_corner(corner)];
    BoundingLine& vertical = boundaries_[vertical_of_corner(corner)];
    if (!has_end_points(horizontal) || !has_end_points(vertical)) return true;
    const Geocoordinate<float>& vertex = vertices_[static_cast<std::size_t>(corner)];
    // The distance is measured from the truncated vertex, the direction from the exact one. With a
    // vertex at x = 100.8 and a left end at x = 100 on the same row, the end counts as
    // overshooting but its distance is 0, so it costs nothing.
    const Geocoordinate<int> truncated(geometric::truncate_to_int(vertex.x), geometric::truncate_to_int(vertex.y));

    // Corners 0 and 3 take the horizontal side's first end, which overshoots to the left;
    // corners 1 and 2 its second end, which overshoots to the right. Corners 0 and 1 take
    // the vertical side's first end, which overshoots upwards; corners 2 and 3 its second.
    const bool horizontal_first_end = corner == 0 || corner == 3;
    const bool vertical_first_end = corner < 2;
    const Geocoordinate<int>& h_end = horizontal.line_.points[horizontal_first_end ? 0 : 1];
    const Geocoordinate<int>& v_end = vertical.line_.points[vertical_first_end ? 0 : 1];
    const float hx = static_cast<float>(h_end.x);
    const float vy = static_cast<float>(v_end.y);
    const bool h_overshoots = horizontal_first_end ? hx < vertex.x : hx > vertex.x;
    const bool v_overshoots = vertical_first_end ? vy < vertex.y : vy > vertex.y;

    // An end that stops short of the vertex contributes 0, so gaps at a corner are not penalised
    // here. For an overshooting end the full point distance counts, including any offset across
    // the side.
    const double overshoots[2] = {h_overshoots ? point_gap(h_end, truncated) : 0.0,
                                  v_overshoots ? point_gap(v_end, truncated) : 0.0};
    const double maximum = static_cast<double>(para_.maxCornerOvershoot_);
    for (const double d : overshoots) {
        if (d > maximum) {
            clear_shorter(vertical, horizontal);
            return false;
        }
        // The score keeps the worst overshoot seen so far. With a maximum of 20, say, an overshoot
        // of 5 gives 75 and a later one of 2 would give 90, so 75 stays. A reduction made before a
        // later failure is not undone.
        scores_[0] = std::min(scores_[0], 100.0 - d * 100.0 / maximum);
    }
    return true;
}

bool BoundingLineArrayWrapper::is_cross_boundary_corner_correct() {
    for (int corner = 0; corner < 4; ++corner) {
        if (!is_cross_boundary_corner_correct(corner)) return false;
    }
    return true;
}

bool BoundingLineArrayWrapper::is_cross_boundary_corner_correct(int corner) {
    if (corner < 0 || corner > 3) return true;
    const BoundingLine& horizontal = boundaries_[horizontal_of_corner(corner)];
    const BoundingLine& vertical = boundaries_[vertical_of_corner(corner)];
    if (!horizontal.is_valid() || !vertical.is_valid()) return true;
    // This pair is the same horizontal and vertical side checked above. Computing just this vertex
    // lets the test work with two or three sides set; vertices of incomplete corners keep their
    // old values and should not be relied on.
    geometric::calculate_line_intersection(boundaries_[corner].line_, boundaries_[(corner + 1) % 4].line_,
                                           vertices_[static_cast<std::size_t>(corner)]);
    return is_correct_corners(corner);
}

bool BoundingLineArrayWrapper::is_small_horizontal_angle_disparity() {
    BoundingLine& top = boundaries_[BOUNDING_LINE_TOP];
    BoundingLine& bottom = boundaries_[BOUNDING_LINE_BOTTOM];
    if (!top.is_valid() || !bottom.is_valid()) return true;
    if (folded_side_angle(top, bottom) <= para_.maxHorizontalAngleDisparity_) return true;
    clear_shorter(top, bottom);
    return false;
}

bool BoundingLineArrayWrapper::is_small_vertical_angle_disparity() const {
    const BoundingLine& left = boundaries_[BOUNDING_LINE_LEFT];
    const BoundingLine& right = boundaries_[BOUNDING_LINE_RIGHT];
    if (!left.is_valid() || !right.is_valid()) return true;
    return folded_side_angle(left, right) <= para_.maxVerticalAngleDisparity_;
}

// Left and right are not compared here, and a failure clears one of top and bottom, so this is not
// a pure query.
bool BoundingLineArrayWrapper::check_four_angle_disparity() { return is_small_horizontal_angle_disparity(); }

bool BoundingLineArrayWrapper::check_cross_angles_disparity() const { return true; }

bool BoundingLineArrayWrapper::is_distant_boundary_pair() {
    const double minimum = static_cast<double>(para_.minPairDistanceRatio_);
    BoundingLine& top = boundaries_[BOUNDING_LINE_TOP];
    BoundingLine& bottom = boundaries_[BOUNDING_LINE_BOTTOM];
    if (top.is_valid() && bottom.is_valid()) {
        const double ratio = top.line_.distance_between_linesegment_and_line(bottom.line_) / height_;
        if (ratio < minimum) {
            clear_shorter(top, bottom);
            // A true answer can follow the removal of a side, so callers cannot conclude that the
            // set is still complete. Returning here also means that left and right are not
            // measured in this call.
            return does_cross_boundary_exist();
        }
    }
    BoundingLine& left = boundaries_[BOUNDING_LINE_LEFT];
    BoundingLine& right = boundaries_[BOUNDING_LINE_RIGHT];
    if (!left.is_valid() || !right.is_valid()) return true;
    const double ratio = left.line_.distance_between_linesegment_and_line(right.line_) / width_;
    if (ratio >= minimum) return true;
    clear_shorter(left, right);
    return does_cross_boundary_exist();
}

bool BoundingLineArrayWrapper::is_single_boundary_ready() {
    if (calculate_valid_boundary_number() != 1) return false;
    // Exactly one side is set at this point, so the search below stops within the first four
    // entries.
    int k = 0;
    while (!boundaries_[k].is_valid()) ++k;
    BoundingLine& side = boundaries_[k];
    const int disparity = grey_disparity(side);
    // The marker for missing evidence is ruled out before its magnitude is compared, so it cannot
    // pass as a measurement. After that the sign is ignored, and a step in either direction
    // supports the side.
    if (disparity == kNoCrossSectionEvidence) return false;
    if (std::abs(disparity) <= para_.minGrayDisparity_) return false;
    // The type records that the side was accepted alone; can_be_trusted_as_previous_wrapper later
    // refuses an array that contains it.
    side.type_ = geometric::BOUNDING_LINE_TYPE_STANDALONE;
    return true;
}

bool BoundingLineArrayWrapper::is_cross_boundaries_ready() {
    // The corner tests can only lower the score, so each attempt starts again from 100 to avoid
    // inheriting an earlier penalty.
    scores_[0] = 100.0;
    if (!is_valid(BOUNDING_LINE_LEFT) && !is_valid(BOUNDING_LINE_RIGHT)) return false;
    if (!is_valid(BOUNDING_LINE_TOP) && !is_valid(BOUNDING_LINE_BOTTOM)) return false;
    if (!is_large_cross_boundary_angle()) return false;
    if (!is_distant_boundary_pair()) return false;
    if (!is_cross_boundary_corner_correct()) {
        // The first failure has already removed the shorter side of the bad corner, so the rest
        // gets one more chance if a crossing pair remains. If bottom is dropped at corner 2, for
        // instance, left, top and right are tested again. A second failure is final.
        if (!does_cross_boundary_exist() || !is_cross_boundary_corner_correct()) return false;
    }
    // The flag comes from an earlier four-side test and stays set when only grey evidence failed
    // there. The surviving sides have then been through the grey check, so it is not repeated.
    if (geometryPassed_) return true;
    if (examine_gray_disparity(false)) return true;
    // The failed examination has cleared the weak sides, so the answer depends on whether the
    // remaining ones still cross.
    return does_cross_boundary_exist();
}

bool BoundingLineArrayWrapper::is_four_boundaries_ready(bool keep_small_as_candidate, bool skip_parallel_tolerance) {
    geometryPassed_ = false;
    scores_[0] = 100.0;
    if (!are_four_boundaries_valid()) return false;
    // The area and corner tests below read vertices_ without computing them, so this must come
    // first.
    calculate_vertex();
    if (!is_large_cross_boundary_angle()) return false;
    const bool large = is_large_polygon();
    if (!is_correct_corners()) return false;
    if (!is_small_horizontal_angle_disparity()) return false;
    if (!is_distant_boundary_pair()) return false;
    // Set before the grey check on purpose of order: a set that fails on grey evidence alone still
    // leaves the flag for is_cross_boundaries_ready.
    geometryPassed_ = true;
    if (!examine_gray_disparity(skip_parallel_tolerance)) return false;
    if (large || !keep_small_as_candidate) return true;
    // A small set is stored and reported as not ready, so the caller sees empty slots and can
    // search on while the set stays available as a fallback.
    keep_as_candidate_boundaries();
    return false;
}

// --- Grey-level checks.

int BoundingLineArrayWrapper::grey_disparity(const BoundingLine& side) const {
    return ImageCrossSectionProfiling<int>().calculate_edge_cross_section_disparity(*image_, side, kGrayProfileOffset);
}

bool BoundingLineArrayWrapper::examine_gray_disparity(BoundingLinePosition position, int& disparity) const {
    const BoundingLine& side = boundaries_[position];
    if (!side.is_valid()) return true;
    disparity = grey_disparity(side);
    // The sign matters here, unlike in the weak-side tests: a strong negative disparity fails. The
    // value is written even when the answer is false.
    return disparity > 0;
}

bool BoundingLineArrayWrapper::examine_gray_disparity(bool skip_parallel_tolerance) {
    weakSideCount_ = 0.0f;
    // Recorded before anything is cleared, because the number of tolerated weak sides depends on
    // how many sides the examination started with.
    const bool all_set = are_four_boundaries_valid();
    bool weak[4] = {false, false, false, false};
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        if (!boundaries_[k].is_valid()) continue;
        // Weak sides are only marked in this loop, since whether they may stay depends on the
        // total count.
        weak[k] = std::abs(grey_disparity(boundaries_[k])) <= para_.minGrayDisparity_;
        count += weak[k] ? 1 : 0;
    }
    if (count == 0) return true;
    weakSideCount_ = static_cast<float>(count);
    // With four sides set, two weak, top and bottom 3 degrees apart and a score of 85, the set
    // passes unchanged and weakSideCount_ stays 2. A third weak side, or a score of 65, would
    // clear the weak ones instead.
    if (!skip_parallel_tolerance &&
        folded_side_angle(boundaries_[BOUNDING_LINE_TOP], boundaries_[BOUNDING_LINE_BOTTOM]) <=
            kParallelToleranceAngle &&
        scores_[0] >= kToleratedScore && count <= (all_set ? 2 : 1)) {
        return true;
    }
    // weakSideCount_ keeps its value after the clearing, so it tells how many weak sides were
    // found, not how many are still set.
    for (int k = 0; k < 4; ++k) {
        if (weak[k]) boundaries_[k].clear();
    }
    return false;
}

}  // namespace geometric_test
