/*
 * Decides which side of the page each line of a blob could be and enters the results in a wrapper
 * shared with the estimator. classify drives the steps in a fixed order: split by direction, sort
 * into sides and spares, offer the main lists to the wrapper, then try to fill gaps. The lists
 * hold indices into the same lines vector, so that vector must stay unchanged throughout. Lines
 * set aside as spare are not lost: they stand in for an empty side at once, or are offered later
 * when the wrapper still misses one.
 */
#include "geometric/pagesides/blob_line_classifier.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "geometric/lines/top_k_indices.h"
#include "geometric/primitives/geobox.h"
#include "geometric/primitives/int_conversion.h"

namespace geometric_test {

namespace {

using geometric::BoundingLinePosition;
using Status = BlobBoundaryEstimator::BlobLineEstimationStatus;

constexpr BoundingLinePosition kLeft = geometric::BOUNDING_LINE_LEFT;
constexpr BoundingLinePosition kTop = geometric::BOUNDING_LINE_TOP;
constexpr BoundingLinePosition kRight = geometric::BOUNDING_LINE_RIGHT;
constexpr BoundingLinePosition kBottom = geometric::BOUNDING_LINE_BOTTOM;

constexpr double kHalfTurnLimit = 45.0;  // horizontal lines lie within it of R
constexpr double kLevel = 1.0;           // a top or bottom line this close to level is judged by its mean y
constexpr double kUpright = 10.0;        // a left or right line this close to vertical by its mean x
// A reference direction more than this many degrees off level makes the page count as tilted.
constexpr double kTilted = 15.0;

// |d| folded into [0, 90].
double fold(double d) {
    // Directions repeat after 180 degrees, so 2 and 178 are 4 degrees apart, not 176. The argument
    // must lie within -180 to 180, as a larger one would fold to a wrong or negative value.
    d = std::fabs(d);
    return d > 90.0 ? 180.0 - d : d;
}

// Mean coordinate of the line's points in unsigned arithmetic, as the contour points are
// never negative; 0 without points.
std::int64_t mean_of(const geometric::GeolineBasePoints<int>& line, int geometric::Geocoordinate<int>::*coordinate) {
    if (line.points.empty()) return 0;
    unsigned sum = 0;
    for (const geometric::Geocoordinate<int>& p : line.points) sum += static_cast<unsigned>(p.*coordinate);
    // The division drops the fraction: 10 and 13 average to 11.
    return static_cast<std::int64_t>(sum / static_cast<unsigned>(line.points.size()));
}

// x where the line crosses row y, truncated; saturated for a line along the row.
std::int64_t x_at(const geometric::GeolineBase& line, double y) {
    return geometric::truncate_to_int(-(line.b * y + line.c) / line.a);
}
// The row where the line crosses column x, truncated. It divides by b, so assign_left_right sends
// lines with b equal to 0 down another branch first.
std::int64_t y_at(const geometric::GeolineBase& line, double x) {
    return geometric::truncate_to_int(-(line.a * x + line.c) / line.b);
}

bool within(std::int64_t value, int low, int high) { return low <= value && value <= high; }

// Distance of value to the nearer of low and high.
std::int64_t nearer_distance(std::int64_t value, int low, int high) {
    // The subtraction runs in 64 bits, so a crossing saturated at the int limits does not
    // overflow. A value of 120 against 10 to 100 gives 20.
    return std::min(std::llabs(high - value), std::llabs(low - value));
}

void take_spare_if_empty(BlobLineClassifier::LineList& list, BlobLineClassifier::LineList& spare) {
    if (!list.empty()) return;
    list.swap(spare);
    spare.clear();
}

}  // namespace

// Only pointers are kept, so the wrapper, contours and boxes must outlive the classifier.
BlobLineClassifier::BlobLineClassifier(const BlobBoundaryEstimator& estimator)
    : wrapper_(estimator.wrapper_), contours_(estimator.contours_), boxes_(estimator.boxes_) {}

double BlobLineClassifier::split_by_direction(const Lines& lines, LineList& horizontal, LineList& vertical) const {
    std::vector<double> angles(lines.size());
    double reference = 0.0;
    double longest = -1.0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        angles[i] = lines[i].angle();
        // A line at exactly 45 degrees may still set the reference, and of equally long lines the
        // first one does.
        if (fold(angles[i]) > kHalfTurnLimit) continue;
        const double length = lines[i].length();
        if (length > longest) {
            longest = length;
            reference = angles[i];
        }
    }

    std::vector<double> off;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With a reference of 170, a line at 5 degrees is 15 off and horizontal, while one at 80
        // is 90 off and vertical. This needs the final reference, hence the second pass.
        const double d = fold(reference - angles[i]);
        if (d >= kHalfTurnLimit) {
            vertical.push_back(static_cast<int>(i));
        } else {
            horizontal.push_back(static_cast<int>(i));
            off.push_back(d);
        }
    }
    // off runs parallel to horizontal at this point. The line that set the reference is 0 degrees
    // off, so pruning cannot empty the list while the limit is positive.
    if (horizontal.size() > 2) {
        const double limit = 2.0 * wrapper_->para_.maxHorizontalAngleDisparity_;
        LineList kept;
        for (std::size_t k = 0; k < horizontal.size(); ++k)
            if (off[k] < limit) kept.push_back(horizontal[k]);
        horizontal.swap(kept);
    }
    return reference;
}

void BlobLineClassifier::assign_top_bottom(const BlobCandidate& candidate, const Lines& lines,
                                           const LineList& horizontal, LineList& top, LineList& bottom,
                                           LineList& spare_top, LineList& spare_bottom) const {
    const geometric::Geobox<int>& box = (*boxes_)[candidate.blob_index];
    const std::int64_t limit = wrapper_->para_.maxCornerOvershoot_;
    const std::int64_t height = wrapper_->height_;
    LineList border;
    for (const int i : horizontal) {
        const geometric::GeolineBasePoints<int>& line = lines[i];
        const std::int64_t my = mean_of(line, &geometric::Geocoordinate<int>::y);
        // The margins differ by one row: for a height of 1000, means of 995 and above or 0 to 3
        // count as lying on the border.
        const bool on_border = my >= height - 5 || my < 4;
        if (on_border) border.push_back(i);

        const double angle = line.angle();
        // A nearly level line meets the box's top and bottom edges far away or not at all, so its
        // crossings say little and its mean row is compared instead. A tie goes to the bottom.
        // With a box from 100 to 900 and a limit of 50, a mean of 880 gives bottom and 840 gives
        // spare bottom.
        if ((angle < kLevel || angle > 180.0 - kLevel) && line.b != 0.0) {
            const std::int64_t dt = std::llabs(box.minY_ - my);
            const std::int64_t db = std::llabs(box.maxY_ - my);
            if (db <= dt) {
                (on_border || db >= limit ? spare_bottom : bottom).push_back(i);
            } else {
                (!on_border && dt < limit ? top : spare_top).push_back(i);
            }
            continue;
        }
        // The top edge is tested first, so a steeper line that crosses both edges inside the box
        // counts as top. Such a hit is accepted without the border or distance tests.
        const std::int64_t xt = x_at(line, box.minY_);
        if (within(xt, box.minX_, box.maxX_)) {
            top.push_back(i);
            continue;
        }
        const std::int64_t xb = x_at(line, box.maxY_);
        if (within(xb, box.minX_, box.maxX_)) {
            bottom.push_back(i);
            continue;
        }
        // The line misses both edges of the box, so the smaller overshoot decides. For a box from
        // 0 to 500 and a limit of 50, crossings at 530 on top and -900 at the bottom give 30
        // against 900, hence top.
        const std::int64_t dt = nearer_distance(xt, box.minX_, box.maxX_);
        const std::int64_t db = nearer_distance(xb, box.minX_, box.maxX_);
        if (dt < db) {
            (dt < limit ? top : spare_top).push_back(i);
        } else {
            (db < limit ? bottom : spare_bottom).push_back(i);
        }
    }
    // This must follow the loop, when it is known whether a side stayed empty. From here on a main
    // list may hold far or border lines.
    take_spare_if_empty(top, spare_top);
    take_spare_if_empty(bottom, spare_bottom);

    // The rest reorders bottom lines alone; the top lists are final.
    if (border.empty() || (bottom.empty() && spare_bottom.empty())) return;
    const auto is_border = [&border](int i) { return std::find(border.begin(), border.end(), i) != border.end(); };
    LineList bottom_inner, bottom_border, spare_inner, spare_border;
    for (const int i : bottom) (is_border(i) ? bottom_border : bottom_inner).push_back(i);
    for (const int i : spare_bottom) (is_border(i) ? spare_border : spare_inner).push_back(i);
    // Border lines from both lists are gathered so that they rank behind all inner ones.
    LineList all_border = bottom_border;
    all_border.insert(all_border.end(), spare_border.begin(), spare_border.end());

    bottom = bottom_inner;
    spare_bottom = spare_inner;
    spare_bottom.insert(spare_bottom.end(), all_border.begin(), all_border.end());
    if (!bottom.empty()) return;
    if (spare_inner.empty()) {
        bottom.swap(spare_bottom);
        spare_bottom.clear();
    } else {
        bottom = spare_inner;
        spare_bottom = all_border;
    }
}

void BlobLineClassifier::assign_left_right(const BlobCandidate& candidate, const Lines& lines, const LineList& vertical,
                                           LineList& left, LineList& right, LineList& spare_left, LineList& spare_right,
                                           bool tilted) const {
    const geometric::Geobox<int>& box = (*boxes_)[candidate.blob_index];
    const std::int64_t limit = wrapper_->para_.maxCornerOvershoot_;
    for (const int i : vertical) {
        const geometric::GeolineBasePoints<int>& line = lines[i];
        const double angle = line.angle();
        std::int64_t dl, dr;
        // The b test guards the division in y_at. Close to vertical, the crossing row swings
        // widely with small angle errors, so the mean x is the steadier measure.
        if (line.b == 0.0 || (angle >= 90.0 - kUpright && angle <= 90.0 + kUpright)) {
            const std::int64_t mx = mean_of(line, &geometric::Geocoordinate<int>::x);
            dl = std::llabs(box.minX_ - mx);
            dr = std::llabs(box.maxX_ - mx);
        } else {
            // The left edge is tested first, so a line crossing both edges inside the box counts
            // as left.
            const std::int64_t yl = y_at(line, box.minX_);
            if (within(yl, box.minY_, box.maxY_)) {
                left.push_back(i);
                continue;
            }
            const std::int64_t yr = y_at(line, box.maxX_);
            if (within(yr, box.minY_, box.maxY_)) {
                right.push_back(i);
                continue;
            }
            dl = nearer_distance(yl, box.minY_, box.maxY_);
            dr = nearer_distance(yr, box.minY_, box.maxY_);
        }
        // Unlike a crossing inside the box, these lines must also be closer than the limit, and a
        // tie goes to the right.
        if (dr <= dl) {
            (dr < limit ? right : spare_right).push_back(i);
        } else {
            (dl < limit ? left : spare_left).push_back(i);
        }
    }
    take_spare_if_empty(left, spare_left);
    take_spare_if_empty(right, spare_right);

    if (candidate.near_two_borders || !tilted || right.size() < 2) return;
    // The right lines by their x at mid-height, largest first; a line along a row has no
    // such x and stays where it is.
    const double middle = static_cast<double>(wrapper_->height_ / 2);
    // measured and xs run in parallel, and order indexes both, so measured[order[j]] leads back to
    // a position in lines.
    LineList measured;
    std::vector<double> xs;
    for (const int i : right) {
        if (std::fabs(lines[i].a) <= DBL_EPSILON) continue;
        measured.push_back(i);
        xs.push_back(static_cast<double>(x_at(lines[i], middle)));
    }
    std::vector<int> order;
    geometric::obtain_top_k_indices(xs, order, static_cast<int>(xs.size()), geometric::descending_comparator);
    // A tenth of the width, truncated and negated: a width of 1005 gives -100.
    const double drop = -static_cast<double>(static_cast<int>(0.1 * wrapper_->width_));
    // Neighbours in descending x are compared until the gap is too wide. For a width of 1000 and x
    // values 900, 880 and 700, the steps are -20 and -180, so k stops at 2 and the line at 700
    // moves. Since k starts at 1, the rightmost measured line stays on the right.
    std::size_t k = 1;
    while (k < order.size() && !(xs[order[k]] - xs[order[k - 1]] < drop)) ++k;
    if (k >= order.size()) return;

    LineList moved;
    for (std::size_t j = k; j < order.size(); ++j) moved.push_back(measured[order[j]]);
    LineList kept;
    // Rebuilding from right keeps the original order and retains the lines that could not be
    // measured.
    for (const int i : right)
        if (std::find(moved.begin(), moved.end(), i) == moved.end()) kept.push_back(i);
    right.swap(kept);
    // The empty-side swap has already run, so these lines stay spare until classify looks for a
    // left side.
    spare_left.insert(spare_left.end(), moved.begin(), moved.end());
}

bool BlobLineClassifier::make_side(const geometric::GeolineBasePoints<int>& line, BoundingLinePosition side,
                                   bool skip_edge_lines, BoundingLine& made) const {
    made = BoundingLine(side, line, geometric::BOUNDING_LINE_TYPE_CONTOUR);
    return !(skip_edge_lines && made.is_near_image_border(wrapper_->width_, wrapper_->height_));
}

void BlobLineClassifier::place_boundaries(const Lines& lines, const LineList& list, BoundingLinePosition side) {
    // A lone line is offered even along the image edge, as there is no other line in the list to
    // prefer.
    const bool skip_edge_lines = list.size() >= 2;
    BoundingLine made;
    for (const int i : list)
        if (make_side(lines[i], side, skip_edge_lines, made)) wrapper_->update_boundary(made);
}

bool BlobLineClassifier::try_fill_boundary(const Lines& lines, const LineList& first, const LineList& second,
                                           BoundingLinePosition side) {
    BoundingLine made;
    for (const LineList* list : {&first, &second}) {
        const bool skip_edge_lines = list->size() >= 2;
        // make_side has to run first because it fills made, which the wrapper then receives.
        for (const int i : *list)
            if (make_side(lines[i], side, skip_edge_lines, made) &&
                wrapper_->update_with_potential_boundary(made, false))
                return true;
    }
    return false;
}

Status BlobLineClassifier::classify(const BlobCandidate& candidate, const Lines& lines, int) {
    BoundingLineArrayWrapper& wrapper = *wrapper_;
    LineList horizontal, vertical;
    const double reference = split_by_direction(lines, horizontal, vertical);
    // Read before any line is placed, since placing sides changes what the wrapper reports. The
    // size check covers the writes to slots 0 to 3 below.
    const bool seeded = wrapper.are_four_boundaries_invalid() && wrapper.boundaries_.size() == 4;

    LineList top, bottom, spare_top, spare_bottom, left, right, spare_left, spare_right;
    assign_top_bottom(candidate, lines, horizontal, top, bottom, spare_top, spare_bottom);
    assign_left_right(candidate, lines, vertical, left, right, spare_left, spare_right, fold(reference) > kTilted);
    place_boundaries(lines, top, kTop);
    place_boundaries(lines, bottom, kBottom);
    place_boundaries(lines, left, kLeft);
    place_boundaries(lines, right, kRight);

    const boost::shared_ptr<BoundingLineArrayWrapper>& previous = wrapper.previousWrapper_;
    if (seeded && previous && previous->can_be_trusted_as_previous_wrapper()) {
        // This overwrites whatever the four placements above stored. The blob's own lines survive
        // in the lists, which is why the main lists are offered again here.
        for (int k = 0; k < 4; ++k) {
            wrapper.boundaries_[k] = previous->boundaries_[k];
            wrapper.vertices_[k] = previous->vertices_[k];
        }
        bool filled = false;
        // When both left and right are missing, only left is tried. Top and bottom get their turn
        // only if this attempt fills nothing.
        if (wrapper.is_empty(kLeft)) {
            filled = try_fill_boundary(lines, left, spare_left, kLeft);
        } else if (wrapper.is_empty(kRight)) {
            filled = try_fill_boundary(lines, right, spare_right, kRight);
        }
        if (filled) return BlobBoundaryEstimator::BOUNDARIES_SETTLED;
        if (wrapper.is_empty(kTop)) {
            filled = try_fill_boundary(lines, top, spare_top, kTop);
        } else if (wrapper.is_empty(kBottom)) {
            filled = try_fill_boundary(lines, bottom, spare_bottom, kBottom);
        }
        if (filled) return BlobBoundaryEstimator::BOUNDARIES_SETTLED;
    }

    if (wrapper.is_four_boundaries_ready(true, false)) return BlobBoundaryEstimator::BOUNDARIES_SETTLED;
    // Without two crossing sides the spare lists are not consulted: a single ready side is kept as
    // a candidate and anything else is cleared.
    if (!wrapper.is_cross_boundaries_ready()) {
        if (wrapper.is_single_boundary_ready()) {
            wrapper.keep_as_candidate_boundaries();
        } else {
            wrapper.clear_current_boundaries();
        }
        return BlobBoundaryEstimator::NOT_ENOUGH_BOUNDARIES;
    }
    // The main lists were already offered, so only spares remain. A side tries its own spares
    // first and then those of the opposite side, since a line may have been sorted to the wrong
    // one.
    if (wrapper.calculate_valid_boundary_number() >= 2) {
        bool filled = false;
        if (wrapper.is_empty(kLeft)) {
            filled = try_fill_boundary(lines, spare_left, spare_right, kLeft);
        } else if (wrapper.is_empty(kRight)) {
            filled = try_fill_boundary(lines, spare_right, spare_left, kRight);
        }
        if (filled) return BlobBoundaryEstimator::BOUNDARIES_SETTLED;
        const BoundingLinePosition missing = wrapper.missing_top_or_bottom_pos();
        if (missing == kTop) {
            filled = try_fill_boundary(lines, spare_top, spare_bottom, kTop);
        } else if (missing == kBottom) {
            filled = try_fill_boundary(lines, spare_bottom, spare_top, kBottom);
        }
        if (filled) return BlobBoundaryEstimator::BOUNDARIES_SETTLED;
    }
    // The status is the same whether the fourth side was derived from three or the present sides
    // were kept as candidates.
    if (!wrapper.update_with_three_available_boundaries()) wrapper.keep_as_candidate_boundaries();
    return BlobBoundaryEstimator::CROSS_BOUNDARIES_READY;
}

}  // namespace geometric_test
