/*
 * Finds a page's corners by sorting detected line segments into a horizontal and a vertical
 * family. The constructor fills segments_ and the inner box, and pick_up_boundaries drives the
 * rest: it bins the angles, builds both candidate lists, and first tries to complete a previous
 * array that lacks one side. Failing that, each list yields a vanishing point, the extreme segment
 * ends become anchors, and the resulting corners go into the wrapper's vertices. The lists hold
 * indices into lines_, which runs parallel to segments_, so search_boundary_candidates must run
 * before anything that reads them.
 */
#include "geometric/pagesides/corner_detector_via_lsd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "geometric/registration/corner_calculator_mixed_from_anchor_points.h"
#include "geometric/registration/ransac_vanishing_point_constrains.h"
#include "geometric/registration/vpoint_ransac_solver.h"
#include "geometric/segments/image_object.h"
#include "geometric/segments/line_segment_generator.h"

namespace geometric_test {

using geometric::BoundingLinePosition;
using geometric::Geocoordinate;
using geometric::GeolineBasePoints;

namespace {

// Must stay positive: the anchor search uses coordinate 0 for "unset", which works because no
// segment end accepted by the inner box can have an x or y of 0.
constexpr int kMargin = 5;
// Half-width of the moving average, and of the band cleared around a peak.
constexpr int kSmoothingRadius = 10;
constexpr int kPeakBand = 21;
// Second peaks closer than this to the first belong to its family.
constexpr int kFamilySeparation = 45;
// Largest folded angle from the dominant angle of a horizontal and a vertical candidate.
constexpr int kHorizontalSpread = 11;
constexpr int kVerticalSpread = 22;
// Score above which a completed side is taken.
constexpr double kCompletionScore = 50.0;

// The segment's angle bin: its line's angle in [0, 180), truncated.
int angle_bin(const geometric::GeolineBase& line) {
    // Keeps the result usable as a histogram index: an angle of exactly 180 wraps to bin 0, since
    // both describe the same direction, and a negative value is raised to 0.
    const int t = static_cast<int>(line.angle());
    return t >= CornerDetectorViaLsd::kAngleBins ? t - CornerDetectorViaLsd::kAngleBins : std::max(t, 0);
}

// The grey pixels as one unpadded block: the image's own rows when they follow each other,
// else a copy.
geometric::ImageObject<unsigned char> segment_input(const common::Image& image) {
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    // Compares the first two rows only, so it relies on a constant row pitch. An image of one row
    // counts as contiguous without asking for a second row.
    const bool contiguous = height < 2 || image.row(1) == image.row(0) + width;
    if (contiguous) return geometric::ImageObject<unsigned char>(width, height, image.row(0));
    geometric::ImageObject<unsigned char> copy(width, height);
    // Copies width bytes per row, which leaves the row padding behind.
    for (std::uint32_t y = 0; y < height; ++y) std::memcpy(copy.row(y), image.row(static_cast<int>(y)), width);
    return copy;
}

// Returns a reference into the line, so the line must outlive the result. When both ends have the
// same y, points[1] is returned, here and in with_larger_y.
const Geocoordinate<int>& with_smaller_y(const GeolineBasePoints<int>& line) {
    return line.points[0].y < line.points[1].y ? line.points[0] : line.points[1];
}
const Geocoordinate<int>& with_larger_y(const GeolineBasePoints<int>& line) {
    return line.points[0].y > line.points[1].y ? line.points[0] : line.points[1];
}

geometric::Geocoordinate<float> to_float(const Geocoordinate<int>& p) {
    return geometric::Geocoordinate<float>(static_cast<float>(p.x), static_cast<float>(p.y));
}

}  // namespace

// Until an image is measured the inner box runs from 5 to -6 on both axes, so it contains no point
// and a wrapper without an image yields no anchors.
CornerDetectorViaLsd::CornerDetectorViaLsd(BoundingLineArrayWrapper& wrapper)
    : image_(wrapper.image_),
      wrapper_(&wrapper),
      width_(0),
      height_(0),
      margin_(kMargin),
      innerLeft_(kMargin),
      innerRight_(-kMargin - 1),
      innerTop_(kMargin),
      innerBottom_(-kMargin - 1) {
    generate_line_segements();
}

void CornerDetectorViaLsd::generate_line_segements() {
    segments_.clear();
    if (image_ == nullptr) return;
    // The size and the inner box are set before the image type is checked, because the vanishing
    // point solver and the anchor search read them even when there are no segments. A width of 100
    // gives x from 5 to 94; a width of 10 gives 5 to 4, an empty box.
    width_ = image_->width();
    height_ = image_->height();
    innerLeft_ = margin_;
    innerRight_ = width_ - margin_ - 1;
    innerTop_ = margin_;
    innerBottom_ = height_ - margin_ - 1;
    if (image_->image_type() != common::IMAGE_GRAY || width_ < 2 || height_ < 2) return;
    geometric::LineSegmentGenerator detector;
    detector.generate_line_segments(segment_input(*image_), segments_);
}

// Hands out the list itself, so sorting it or swapping its content changes what later steps see.
std::vector<CornerDetectorViaLsd::LineSegmentIndex>& CornerDetectorViaLsd::candidates(geometric::Direction direction) {
    return direction == geometric::DIRECTION_VERTICAL ? verticalCandidates_ : horizontalCandidates_;
}

// --- The two families.

std::vector<float> CornerDetectorViaLsd::smooth_histogram(const std::vector<float>& histogram) {
    const int bins = static_cast<int>(histogram.size());
    std::vector<float> smoothed(histogram.size(), 0.0f);
    for (int t = 0; t < bins; ++t) {
        float sum = 0.0f;
        for (int k = std::max(0, t - kSmoothingRadius); k <= std::min(bins - 1, t + kSmoothingRadius); ++k) {
            sum += histogram[k];
        }
        // Divides by 21 at the borders too, where fewer bins are summed, so bins near 0 and 179
        // come out lower. A single segment in bin 40 turns into a plateau of 1/21 over bins 30 to
        // 50.
        smoothed[t] = sum / static_cast<float>(2 * kSmoothingRadius + 1);
    }
    return smoothed;
}

// Taking the middle of a run undoes the plateaus that smoothing creates: equal bins 30 to 50 give
// (30 + 50) / 2 = 40, where the first maximum alone would give 30. An all-zero histogram of 180
// bins gives (0 + 179) / 2 = 89.
int CornerDetectorViaLsd::histogram_peak(const std::vector<float>& histogram) {
    if (histogram.empty()) return 0;
    const auto first = std::max_element(histogram.begin(), histogram.end());
    auto last = first;
    while (last + 1 != histogram.end() && *(last + 1) == *first) ++last;
    return static_cast<int>((first - histogram.begin() + last - histogram.begin()) / 2);
}

// Takes the histogram by value because it erases peaks from it while searching for the next one.
void CornerDetectorViaLsd::find_dominant_angles(std::vector<float> histogram, int& horizontal, int& vertical) {
    const int bins = static_cast<int>(histogram.size());
    // Zeroes bins peak - 21 to peak + 20, cut off at the ends of the histogram and not wrapped
    // round from 179 to 0.
    const auto clear_around = [&](int peak) {
        const int begin = std::max(0, peak - kPeakBand);
        const int end = std::min(bins, peak + kPeakBand);
        for (int t = begin; t < end; ++t) histogram[t] = 0.0f;
    };
    const int first = histogram_peak(histogram);
    const bool first_is_vertical = first >= 45 && first <= 135;
    clear_around(first);
    int second = histogram_peak(histogram);
    // Catches a family that straddles the 0/180 seam. With a first peak at 2, bins 0 to 22 are
    // cleared but 178 may still be the highest; the folded difference is 180 - 176 = 4, so that
    // peak is cleared as well and the next one is taken without a further test.
    if (folded_angle_difference(first, second) < kFamilySeparation) {
        clear_around(second);
        second = histogram_peak(histogram);
    }
    // Only the first peak's angle decides the roles; the second peak takes the other role whatever
    // its own angle is.
    horizontal = first_is_vertical ? second : first;
    vertical = first_is_vertical ? first : second;
}

// Lines at 1 and 179 degrees are nearly parallel, and folding makes that visible: 178 becomes 2.
// For two bins in [0, 179] the result lies in [0, 90].
int CornerDetectorViaLsd::folded_angle_difference(int p, int q) {
    const int d = std::abs(p - q);
    return d > 90 ? 180 - d : d;
}

// Rebuilds lines_ and both lists from segments_, so a repeated call also undoes any earlier
// sorting or restriction to inliers.
void CornerDetectorViaLsd::search_boundary_candidates() {
    lines_.clear();
    horizontalCandidates_.clear();
    verticalCandidates_.clear();
    lines_.reserve(segments_.size());
    std::vector<float> histogram(kAngleBins, 0.0f);
    std::vector<int> bins;
    bins.reserve(segments_.size());
    for (const geometric::LineSegmentRect& s : segments_) {
        GeolineBasePoints<int> line;
        // The angle is measured after the ends are truncated, so a short segment's bin can differ
        // from that of its sub-pixel ends.
        line.use_two_points(Geocoordinate<int>(static_cast<int>(s.x1), static_cast<int>(s.y1)),
                            Geocoordinate<int>(static_cast<int>(s.x2), static_cast<int>(s.y2)));
        bins.push_back(angle_bin(line));
        histogram[bins.back()] += 1.0f;
        lines_.push_back(line);
    }
    int horizontal = 0, vertical = 0;
    find_dominant_angles(smooth_histogram(histogram), horizontal, vertical);
    // Position i means the same segment in bins, lines_ and segments_. The horizontal test comes
    // first and wins when both would match; with a horizontal angle of 0, bin 172 folds to 8 and
    // is horizontal. A segment that matches neither angle is in no list and plays no further part.
    for (int i = 0; i < static_cast<int>(bins.size()); ++i) {
        if (folded_angle_difference(bins[i], horizontal) < kHorizontalSpread) {
            horizontalCandidates_.push_back({i});
        } else if (folded_angle_difference(bins[i], vertical) < kVerticalSpread) {
            verticalCandidates_.push_back({i});
        }
    }
}

geometric::VanishingPointOutput CornerDetectorViaLsd::search_vanishing_point_on_lsd_lines(
    geometric::Direction direction, Geocoordinate<double>& point, bool restrict_to_inliers) {
    std::vector<LineSegmentIndex>& list = candidates(direction);
    std::vector<geometric::GeolineBase> lines;
    lines.reserve(list.size());
    // Copies just the line equation part of each entry, in list order, so that the solver's inlier
    // numbers are positions in this list and not indices into lines_.
    for (const LineSegmentIndex& entry : list) lines.push_back(lines_[entry.index]);
    geometric::VpointRansacSolver solver(direction, width_, height_, geometric::RansacVanishingPointConstrains());
    std::vector<int> inliers;
    const geometric::VanishingPointOutput status = solver.perform_ransac_vpoint_searching(lines, inliers, point);
    // The list is narrowed whatever the status is, and the anchor search later reads the narrowed
    // list. If the solver reports no inliers, the list becomes empty.
    if (restrict_to_inliers) {
        std::vector<LineSegmentIndex> kept;
        kept.reserve(inliers.size());
        for (int k : inliers) {
            if (k >= 0 && k < static_cast<int>(list.size())) kept.push_back(list[k]);
        }
        list.swap(kept);
    }
    return status;
}

void CornerDetectorViaLsd::sort_candidates_by_length(geometric::Direction direction) {
    std::vector<LineSegmentIndex>& list = candidates(direction);
    // Compares through lines_, so the lists must still belong to the current lines_. Segments of
    // equal length keep their relative order.
    std::stable_sort(list.begin(), list.end(), [this](LineSegmentIndex p, LineSegmentIndex q) {
        return lines_[p.index].length() > lines_[q.index].length();
    });
}

// --- Anchors and corners.

bool CornerDetectorViaLsd::is_on_page_side(const geometric::GeolineBase& line, const Geocoordinate<int>& point,
                                           BoundingLinePosition side) {
    // A point exactly on the line gives 0 and passes for every side. The other answers depend on
    // the sign convention of a, b and c: negating all three describes the same line but flips the
    // sign of v.
    const double v = line.a * point.x + line.b * point.y + line.c;
    const bool leaning_right = line.angle() <= 90.0;
    switch (side) {
        case geometric::BOUNDING_LINE_LEFT: return leaning_right ? v >= 0.0 : v <= 0.0;
        case geometric::BOUNDING_LINE_RIGHT: return leaning_right ? v <= 0.0 : v >= 0.0;
        case geometric::BOUNDING_LINE_TOP: return v <= 0.0;
        default: return v >= 0.0;
    }
}

// Widens the anchors it is given and does not reset them, so successive calls accumulate over
// several lists. For left, starting from 0, an end at x = 40 is taken because the anchor is unset,
// and an end at x = 12 then replaces it because it is smaller.
void CornerDetectorViaLsd::help_fun_generate_anchor_points(const std::vector<LineSegmentIndex>& list,
                                                           Geocoordinate<int>& left, Geocoordinate<int>& right,
                                                           Geocoordinate<int>& top, Geocoordinate<int>& bottom,
                                                           const GeolineBasePoints<int>* seed,
                                                           BoundingLinePosition side) {
    const auto inside = [this](const Geocoordinate<int>& p) {
        return p.x >= innerLeft_ && p.x <= innerRight_ && p.y >= innerTop_ && p.y <= innerBottom_;
    };
    for (const LineSegmentIndex& entry : list) {
        const GeolineBasePoints<int>& line = lines_[entry.index];
        const Geocoordinate<int>& p0 = line.points[0];
        const Geocoordinate<int>& p1 = line.points[1];
        // Both ends must be in the box; a segment with one end in the border strip is dropped
        // whole, so that strip cannot supply an anchor through its other end.
        if (!inside(p0) || !inside(p1)) continue;
        if (seed != nullptr && (!is_on_page_side(*seed, p0, side) || !is_on_page_side(*seed, p1, side))) continue;
        // Between two ends of equal coordinate, the second is taken.
        const Geocoordinate<int>& smaller_x = p0.x < p1.x ? p0 : p1;
        const Geocoordinate<int>& larger_x = p0.x > p1.x ? p0 : p1;
        const Geocoordinate<int>& smaller_y = p0.y < p1.y ? p0 : p1;
        const Geocoordinate<int>& larger_y = p0.y > p1.y ? p0 : p1;
        if (left.x == 0 || left.x > smaller_x.x) left = smaller_x;
        if (right.x == 0 || right.x < larger_x.x) right = larger_x;
        if (top.y == 0 || top.y > smaller_y.y) top = smaller_y;
        if (bottom.y == 0 || bottom.y < larger_y.y) bottom = larger_y;
    }
}

void CornerDetectorViaLsd::generate_anchor_points(Geocoordinate<int>& left, Geocoordinate<int>& right,
                                                  Geocoordinate<int>& top, Geocoordinate<int>& bottom) {
    left = right = top = bottom = Geocoordinate<int>(0, 0);
    const GeolineBasePoints<int>* seed = nullptr;
    BoundingLinePosition side = geometric::BOUNDING_LINE_NOT_ASSIGNED;
    const BoundingLineArrayWrapper* previous = wrapper_->previousWrapper_.get();
    if (previous != nullptr) {
        const bool has_top_and_bottom = previous->is_valid_boundary_pairs(geometric::DIRECTION_HORIZONTAL);
        const bool has_left_and_right = previous->is_valid_boundary_pairs(geometric::DIRECTION_VERTICAL);
        const BoundingLine& left_side = previous->boundaries_[geometric::BOUNDING_LINE_LEFT];
        const BoundingLine& top_side = previous->boundaries_[geometric::BOUNDING_LINE_TOP];
        // The size test protects the reads of points[0] and points[1] that follow. The seed points
        // into the previous array and is used only during this call.
        if (!has_top_and_bottom && has_left_and_right && left_side.line_.points.size() >= 2) {
            seed = &left_side.line_;
            side = geometric::BOUNDING_LINE_LEFT;
            bottom = with_larger_y(*seed);
        } else if (has_top_and_bottom && top_side.line_.points.size() >= 2) {
            seed = &top_side.line_;
            side = geometric::BOUNDING_LINE_TOP;
            top = with_smaller_y(*seed);
        }
    }
    if (seed != nullptr) {
        // Both ends of the seed serve as starting values, the one with smaller x on the left; with
        // equal x, points[1] becomes the left anchor.
        const int left_end = seed->points[0].x < seed->points[1].x ? 0 : 1;
        left = seed->points[left_end];
        right = seed->points[1 - left_end];
    }
    // The second call continues from the first one's anchors, so each anchor is the extreme over
    // both families and the seed.
    help_fun_generate_anchor_points(horizontalCandidates_, left, right, top, bottom, seed, side);
    help_fun_generate_anchor_points(verticalCandidates_, left, right, top, bottom, seed, side);
}

bool CornerDetectorViaLsd::generate_boundary_corners_based_on_vps(
    const Geocoordinate<double>& horizontal_point, const Geocoordinate<double>& vertical_point,
    const geometric::VanishingPointOutput& horizontal_status, const geometric::VanishingPointOutput& vertical_status) {
    Geocoordinate<int> left, right, top, bottom;
    generate_anchor_points(left, right, top, bottom);
    // No segment inside the margin: there is nothing to draw the sides through.
    if (left.x == 0 || right.x == 0 || top.y == 0 || bottom.y == 0) return false;
    std::vector<Geocoordinate<float>> corners;
    // A family judged parallel passes this stage too, but with its flag false, so the calculator
    // is told that its point was not found.
    const bool drawn = geometric::CornerCalculatorMixedFromAnchorPoints::identifyInputCorners(
        horizontal_point, vertical_point, horizontal_status == geometric::VANISHING_POINT_FOUND,
        vertical_status == geometric::VANISHING_POINT_FOUND, to_float(left), to_float(right), to_float(top),
        to_float(bottom), corners, 0.0f, 90.0f);
    if (!drawn || corners.size() < 4) return false;
    // Only grows the array: vertices beyond the fourth are kept, and nothing is written until four
    // corners exist.
    if (wrapper_->vertices_.size() < 4) wrapper_->vertices_.resize(4);
    std::copy(corners.begin(), corners.begin() + 4, wrapper_->vertices_.begin());
    return true;
}

// --- The search.

bool CornerDetectorViaLsd::complete_missing_side() {
    const BoundingLineArrayWrapper& previous = *wrapper_->previousWrapper_;
    // The known sides are copied in before any candidate is offered, so the wrapper already holds
    // them when it judges the new side. Vertices are copied only where both arrays have that
    // position.
    for (int k = 0; k < 4; ++k) {
        wrapper_->boundaries_[k] = previous.boundaries_[k];
        if (k < static_cast<int>(previous.vertices_.size()) && k < static_cast<int>(wrapper_->vertices_.size())) {
            wrapper_->vertices_[k] = previous.vertices_[k];
        }
    }
    BoundingLinePosition missing = geometric::BOUNDING_LINE_NOT_ASSIGNED;
    for (BoundingLinePosition side : {geometric::BOUNDING_LINE_LEFT, geometric::BOUNDING_LINE_RIGHT,
                                      geometric::BOUNDING_LINE_TOP, geometric::BOUNDING_LINE_BOTTOM}) {
        if (wrapper_->boundaries_[side].is_empty()) {
            missing = side;
            break;
        }
    }
    if (missing == geometric::BOUNDING_LINE_NOT_ASSIGNED) return false;
    const geometric::Direction direction =
        missing == geometric::BOUNDING_LINE_LEFT || missing == geometric::BOUNDING_LINE_RIGHT
            ? geometric::DIRECTION_VERTICAL
            : geometric::DIRECTION_HORIZONTAL;
    // Longest first matters because the loop stops at the first segment that passes. The new order
    // stays in the list, so if no segment passes, the vanishing point search receives the lines in
    // this order.
    sort_candidates_by_length(direction);
    for (const LineSegmentIndex& entry : candidates(direction)) {
        // The side's constructor orders the ends by x for top and bottom, by y for left and right.
        BoundingLine side(missing, lines_[entry.index], geometric::BOUNDING_LINE_TYPE_CONTOUR);
        // The score is read only after the wrapper has accepted the side and holds at least one
        // score. A score of exactly 50 is not enough.
        if (wrapper_->update_with_potential_boundary(side, true) && !wrapper_->scores_.empty() &&
            wrapper_->scores_[0] > kCompletionScore) {
            return true;
        }
    }
    return false;
}

BlobBoundaryEstimator::BlobLineEstimationStatus CornerDetectorViaLsd::pick_up_boundaries() {
    search_boundary_candidates();
    const BoundingLineArrayWrapper* previous = wrapper_->previousWrapper_.get();
    // With this set, outlying segments leave the lists during the vanishing point search and
    // therefore cannot become anchors afterwards.
    const bool restrict_to_inliers = previous != nullptr && previous->is_left_or_right_boundary_missing() &&
                                     previous->is_valid_boundary_pairs(geometric::DIRECTION_HORIZONTAL);
    // Tried before the vanishing points because it needs only the candidate lists; success skips
    // the RANSAC searches altogether.
    if (previous != nullptr && previous->can_be_trusted_as_previous_wrapper() && complete_missing_side()) {
        return BlobBoundaryEstimator::BOUNDARIES_SETTLED;
    }
    Geocoordinate<double> horizontal_point(0.0, 0.0), vertical_point(0.0, 0.0);
    const geometric::VanishingPointOutput horizontal =
        search_vanishing_point_on_lsd_lines(geometric::DIRECTION_HORIZONTAL, horizontal_point, restrict_to_inliers);
    const geometric::VanishingPointOutput vertical =
        search_vanishing_point_on_lsd_lines(geometric::DIRECTION_VERTICAL, vertical_point, restrict_to_inliers);
    const auto usable = [](geometric::VanishingPointOutput status) {
        return status == geometric::VANISHING_POINT_FOUND || status == geometric::VANISHING_POINT_PARALLEL_LINES ||
               status == geometric::VANISHING_POINT_TAKEN_AS_PARALLEL;
    };
    // Both directions must be usable, but parallel lines count: a found vertical point together
    // with parallel horizontals still goes on to the corners.
    if (!usable(horizontal) || !usable(vertical)) return BlobBoundaryEstimator::NOTHING_USABLE;
    if (!generate_boundary_corners_based_on_vps(horizontal_point, vertical_point, horizontal, vertical)) {
        return BlobBoundaryEstimator::NOTHING_USABLE;
    }
    return BlobBoundaryEstimator::BOUNDARIES_SETTLED;
}

}  // namespace geometric_test
