// Updates of the bounding-line array: putting and trying sides, completing a fourth side
// from three, and choosing among or combining the kept candidate sets.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "geometric/lines/boundary_candidates.h"
#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/primitives/angle_and_area.h"
#include "geometric/primitives/geoline_base_points.h"
#include "geometric/primitives/line_intersection.h"

namespace geometric_test {

namespace {

using geometric::BOUNDING_LINE_BOTTOM;
using geometric::BOUNDING_LINE_LEFT;
using geometric::BOUNDING_LINE_RIGHT;
using geometric::BOUNDING_LINE_TOP;
using geometric::BoundingLinePosition;
using geometric::Geocoordinate;

bool is_side_position(int position) { return position >= BOUNDING_LINE_LEFT && position <= BOUNDING_LINE_BOTTOM; }

// The coordinates become double before they are subtracted, so points at opposite ends of the int
// range do not overflow.
double point_distance(const Geocoordinate<int>& p, const Geocoordinate<int>& q) {
    const double dx = static_cast<double>(p.x) - static_cast<double>(q.x);
    const double dy = static_cast<double>(p.y) - static_cast<double>(q.y);
    return std::sqrt(dx * dx + dy * dy);
}

int count_set(const std::vector<BoundingLine>& boundaries, std::size_t start) {
    int count = 0;
    for (std::size_t k = start; k < start + 4; ++k) count += boundaries[k].is_valid() ? 1 : 0;
    return count;
}

// Drops entry i (i >= 1) whose coefficients equal those of entry i - 1 of the list as given.
void remove_consecutive_duplicates(std::vector<BoundingLine>& list) {
    if (list.size() < 2) return;
    std::vector<bool> keep(list.size(), true);
    // The flags are complete before anything moves, so each line is compared with its neighbour in
    // the full list: A, A, A, B, A gives A, B, A.
    for (std::size_t i = 1; i < list.size(); ++i) keep[i] = !(list[i] == list[i - 1]);
    remove_unmarked_boundaries(list, keep);
}

bool is_standalone(const BoundingLine& side) { return side.type_ == geometric::BOUNDING_LINE_TYPE_STANDALONE; }

// The midpoint of side's end points in integers, against line; below limit.
bool is_midpoint_near(const BoundingLine& side, const geometric::GeolineBase& line, double limit) {
    if (side.line_.points.size() < 2) return false;
    const Geocoordinate<int>& p0 = side.line_.points[0];
    const Geocoordinate<int>& p1 = side.line_.points[1];
    // In 64 bits: end points saturated at the int32 limits must not wrap.
    const std::int64_t x = (static_cast<std::int64_t>(p0.x) + p1.x) / 2;
    const std::int64_t y = (static_cast<std::int64_t>(p0.y) + p1.y) / 2;
    return line.distance_to_point(static_cast<double>(x), static_cast<double>(y)) < limit;
}

}  // namespace

bool BoundingLineArrayWrapper::update_boundary(BoundingLine& side) {
    if (!is_side_position(side.position_)) return false;
    BoundingLine& slot = boundaries_[side.position_];
    if (slot.is_valid()) return slot.update_stragety_position_priority(side);
    slot = side;
    return true;
}

// Tries side in an empty slot and takes it back when the checks fail. True comes only from a
// fourth side that passes is_four_boundaries_ready; a third side may stay in place although the
// result is false. With fewer than two sides present nothing is tried.
bool BoundingLineArrayWrapper::update_with_potential_boundary(BoundingLine& side, bool skip_parallel_tolerance) {
    if (!is_side_position(side.position_) || boundaries_[side.position_].is_valid()) return false;
    const int count = calculate_valid_boundary_number();
    if (count == 3) {
        // The whole array is copied, not just the slot, so a failed try also undoes whatever else
        // the checks changed.
        const BoundingLineArrayWrapper saved(*this);
        update_boundary(side);
        if (is_four_boundaries_ready(false, skip_parallel_tolerance)) return true;
        *this = saved;
        return false;
    }
    if (count == 2) {
        const BoundingLineArrayWrapper saved(*this);
        update_boundary(side);
        if (!is_cross_boundaries_ready()) *this = saved;
    }
    return false;
}

// Builds the missing side from the ends of its two neighbours. It is accepted when it is nearly
// parallel to the opposite side and the neighbours are about equally long and reach that side. On
// success the three given sides and the built one are kept as separate candidates.
bool BoundingLineArrayWrapper::update_with_three_available_boundaries() {
    if (calculate_valid_boundary_number() != 3) return false;
    int missing = BOUNDING_LINE_LEFT;
    while (boundaries_[missing].is_valid()) ++missing;

    // The two neighbours of the missing side, the opposite side, and which end of each
    // neighbour lies on the missing side (0 = p0) or on the opposite one.
    const bool vertical = missing == BOUNDING_LINE_LEFT || missing == BOUNDING_LINE_RIGHT;
    const BoundingLine& first = boundaries_[vertical ? BOUNDING_LINE_TOP : BOUNDING_LINE_LEFT];
    const BoundingLine& second = boundaries_[vertical ? BOUNDING_LINE_BOTTOM : BOUNDING_LINE_RIGHT];
    // Opposite sides are two places apart, and p0 is the left or upper end of a neighbour. For a
    // missing right side (2), the opposite one is (2 + 2) % 4 = 0 and near_end is 1.
    const BoundingLine& opposite = boundaries_[(missing + 2) % 4];
    const int near_end = missing < 2 ? 0 : 1;
    const int far_end = 1 - near_end;
    if (first.line_.points.size() < 2 || second.line_.points.size() < 2) return false;

    geometric::GeolineBasePoints<int> through;
    through.use_two_points(first.line_.points[near_end], second.line_.points[near_end]);
    BoundingLine candidate(static_cast<BoundingLinePosition>(missing), through, geometric::BOUNDING_LINE_TYPE_CONTOUR);

    Geocoordinate<int> x1(0, 0), x2(0, 0);
    calculate_line_intersection_int(opposite.line_, first.line_, x1);
    calculate_line_intersection_int(opposite.line_, second.line_, x2);
    // Measures how far the neighbours end from the opposite side: gaps of 4 and 5 pixels add up to
    // 9 and pass the limit of 10, 6 and 5 do not.
    const double gaps =
        point_distance(x1, first.line_.points[far_end]) + point_distance(x2, second.line_.points[far_end]);
    const double ratio = first.line_.length() / second.line_.length();

    if (geometric::folded_angle_difference(opposite.line_.angle(), candidate.line_.angle()) >=
        para_.maxHorizontalAngleDisparity_)
        return false;
    // Written to reject a ratio that is not a number (neighbours without length) as well.
    if (!(ratio <= 1.1 && ratio >= 0.9) || gaps > 10.0) return false;
    if (!update_with_potential_boundary(candidate, true)) return false;

    // The built side is taken out before the first set is kept, and is marked standalone for its
    // own set, so that the later combination can prefer a found side to it.
    boundaries_[missing].clear();
    keep_as_candidate_boundaries();
    clear_current_boundaries();
    candidate.type_ = geometric::BOUNDING_LINE_TYPE_STANDALONE;
    boundaries_[missing] = candidate;
    keep_as_candidate_boundaries();
    return true;
}

// Copies the candidate set with the most valid sides over the current four; the earliest wins a
// tie. Entries 0 to 3 are the current sides, and the candidate sets follow in groups of four.
void BoundingLineArrayWrapper::select_prominent_four_boundaries() {
    if (boundaries_.size() < 5) return;
    std::size_t best = 4;
    int best_count = -1;
    for (std::size_t s = 4; s + 4 <= boundaries_.size(); s += 4) {
        const int count = count_set(boundaries_, s);
        if (count > best_count) {
            best_count = count;
            best = s;
        }
    }
    for (int k = 0; k < 4; ++k) boundaries_[k] = boundaries_[best + k];
}

// Fills one slot from the outward-sorted lists of its own and the opposite position. It takes the
// outermost own side that is not standalone, or else the outermost standalone. Without own sides
// it borrows an inner side of the opposite list. If neither is possible, slot keeps what it held.
void BoundingLineArrayWrapper::update_with_candiate_boundaries(BoundingLine& slot, geometric::BoundingLinePosition,
                                                               std::vector<BoundingLine>& own,
                                                               std::vector<BoundingLine>& opposite) {
    remove_consecutive_duplicates(own);
    remove_consecutive_duplicates(opposite);

    if (own.empty()) {
        // A single line is needed for the opposite side itself. With lines at x = 50 and x = 900
        // in the left list, 50 serves as the left side and 900 as the right.
        if (opposite.size() < 2) return;
        const std::size_t last = opposite.size() - 1;
        std::size_t chosen = last;
        if (is_standalone(opposite[last])) {
            const auto others = std::count_if(opposite.begin(), opposite.begin() + last,
                                              [](const BoundingLine& side) { return !is_standalone(side); });
            // The opposite slot takes the outermost line that is not standalone, so a second one
            // is needed for the innermost to be a different line. The count also guarantees that
            // the backward search ends.
            if (others >= 2) {
                chosen = last - 1;
                while (is_standalone(opposite[chosen])) --chosen;
            }
        }
        slot = opposite[chosen];
        return;
    }

    slot = own.front();
    if (!is_standalone(own.front())) return;
    for (std::size_t u = 1; u < own.size(); ++u) {
        if (is_standalone(own[u])) continue;
        slot = own[u];
        // The taken side and the standalones before it leave the list, so that a later call for
        // the opposite position cannot borrow them.
        own.erase(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(u) + 1);
        return;
    }
}

// Merges the candidate sets, including the previous array's sides, into the current four and then
// checks the result. The order matters: gather by position, sort outward, fill the slots, drop
// borrowed sides that coincide with their opposite, correct the positions, and only then measure.
bool BoundingLineArrayWrapper::combine_multiple_candidate_boundaries() {
    if (previousWrapper_) {
        // The previous array's sides come with the vertices of their own crossings and its
        // score, so that every set keeps its vertices_[s..s+3] and scores_[s / 4].
        const BoundingLineArrayWrapper& previous_array = *previousWrapper_;
        const std::vector<BoundingLine> previous(previous_array.boundaries_.begin(),
                                                 previous_array.boundaries_.begin() + 4);
        std::vector<Geocoordinate<float>> corners(4);
        for (std::size_t k = 0; k < 4 && k < previous_array.vertices_.size(); ++k)
            corners[k] = previous_array.vertices_[k];
        for (std::size_t k = 0; k < 4; ++k)
            geometric::calculate_line_intersection(previous[k].line_, previous[(k + 1) % 4].line_, corners[k]);
        const double score = previous_array.scores_.empty() ? 100.0 : previous_array.scores_[0];
        boundaries_.insert(boundaries_.end(), previous.begin(), previous.end());
        vertices_.insert(vertices_.end(), corners.begin(), corners.end());
        scores_.push_back(score);
    }
    // Twelve entries are the current four and two candidate sets; with a single set there is
    // nothing to merge.
    if (boundaries_.size() < 12) {
        select_prominent_four_boundaries();
        return false;
    }

    std::vector<BoundingLine> lists[4];
    for (std::size_t i = 4; i < boundaries_.size(); ++i) {
        const BoundingLine& side = boundaries_[i];
        // Sides lying on the outermost column or row tell nothing about the page; sides
        // without two end points cannot be ordered.
        if (!side.is_valid() || side.line_.points.size() < 2) continue;
        const int mean_x = side.line_.average_x_coordinate();
        const int mean_y = side.line_.average_y_coordinate();
        switch (side.position_) {
            case BOUNDING_LINE_LEFT:
                if (mean_x != 0) lists[BOUNDING_LINE_LEFT].push_back(side);
                break;
            case BOUNDING_LINE_TOP:
                if (mean_y != 0) lists[BOUNDING_LINE_TOP].push_back(side);
                break;
            case BOUNDING_LINE_RIGHT:
                if (mean_x != width_ - 1) lists[BOUNDING_LINE_RIGHT].push_back(side);
                break;
            case BOUNDING_LINE_BOTTOM:
                if (mean_y != height_ - 1) lists[BOUNDING_LINE_BOTTOM].push_back(side);
                break;
            default: break;
        }
    }
    // Noted before the slots are filled, because filling can shorten or even empty a list that had
    // sides of its own.
    bool had_own[4];
    for (int k = 0; k < 4; ++k) {
        std::stable_sort(lists[k].begin(), lists[k].end(), is_more_outward_boundary);
        had_own[k] = !lists[k].empty();
    }

    const BoundingLinePosition order[] = {BOUNDING_LINE_LEFT, BOUNDING_LINE_RIGHT, BOUNDING_LINE_TOP,
                                          BOUNDING_LINE_BOTTOM};
    // Left and right share their two lists, as do top and bottom; within a pair the second call
    // sees the lists as the first left them.
    for (BoundingLinePosition k : order) {
        update_with_candiate_boundaries(boundaries_[k], k, lists[k], lists[(k + 2) % 4]);
    }

    BoundingLine& left = boundaries_[BOUNDING_LINE_LEFT];
    BoundingLine& top = boundaries_[BOUNDING_LINE_TOP];
    BoundingLine& right = boundaries_[BOUNDING_LINE_RIGHT];
    BoundingLine& bottom = boundaries_[BOUNDING_LINE_BOTTOM];
    // A bottom side whose midpoint is closer to the top line than a tenth of the height, 100
    // pixels at height 1000, is treated as the same edge. Only a borrowed side is given up; two
    // sides with lists of their own both stay.
    if (top.is_valid() && bottom.is_valid() && is_midpoint_near(bottom, top.line_, 0.1 * height_)) {
        if (!had_own[BOUNDING_LINE_TOP]) top.clear();
        if (!had_own[BOUNDING_LINE_BOTTOM]) bottom.clear();
    }
    if (left.is_valid() && right.is_valid() && is_midpoint_near(right, left.line_, 0.1 * width_)) {
        if (!had_own[BOUNDING_LINE_LEFT]) left.clear();
        if (!had_own[BOUNDING_LINE_RIGHT]) right.clear();
    }
    for (int k = 0; k < 4; ++k) {
        // A borrowed side still carries the opposite position and must take that of its slot,
        // since the outward order and the choice of slot depend on it.
        if (boundaries_[k].is_valid()) boundaries_[k].position_ = static_cast<BoundingLinePosition>(k);
    }

    geometryPassed_ = false;
    scores_[0] = 100.0;
    if (!are_four_boundaries_valid()) return false;
    calculate_vertex();
    if (!is_large_cross_boundary_angle() || !is_correct_corners() || !is_small_horizontal_angle_disparity() ||
        !is_distant_boundary_pair())
        return false;
    // Set before the gray check, so that a shape which passes the geometry is recorded apart from
    // the result returned.
    geometryPassed_ = true;
    return examine_gray_disparity(false);
}

// Collects the start of each candidate set with four valid sides. With 12 entries and only the
// second set full, starts gains 8; what it held before stays.
bool BoundingLineArrayWrapper::is_small_polygon_candiate_boundary_available(std::vector<int>& starts) {
    if (boundaries_.size() < 5) return false;
    bool found = false;
    for (std::size_t s = 4; s + 4 <= boundaries_.size(); s += 4) {
        if (count_set(boundaries_, s) != 4) continue;
        starts.push_back(static_cast<int>(s));
        found = true;
    }
    return found;
}

// Makes one of the given sets current: the only one, or the one whose corner polygon has the
// smallest area. Sides, corners and score are copied from the same set so that they keep matching.
void BoundingLineArrayWrapper::replace_with_small_polygon_candiate_boundary(std::vector<int>& starts) {
    if (starts.empty()) return;
    // Every set has its vertices; a set whose vertices or score were cut off by hand is
    // measured last and keeps the current ones.
    const auto has_vertices = [this](int s) { return static_cast<std::size_t>(s) + 4 <= vertices_.size(); };
    int chosen = starts.front();
    if (starts.size() > 1) {
        float smallest = std::numeric_limits<float>::infinity();
        for (int s : starts) {
            if (!has_vertices(s)) continue;
            const std::vector<Geocoordinate<float>> corners(vertices_.begin() + s, vertices_.begin() + s + 4);
            const float area = geometric::polygon_area(corners);
            // The earlier of two equal areas stays, and an area that is not a number is never
            // chosen; if no set can be measured, the first start stands.
            if (area < smallest) {
                smallest = area;
                chosen = s;
            }
        }
    }
    for (int k = 0; k < 4; ++k) boundaries_[k] = boundaries_[chosen + k];
    if (has_vertices(chosen)) {
        for (int k = 0; k < 4; ++k) vertices_[k] = vertices_[chosen + k];
    }
    if (static_cast<std::size_t>(chosen / 4) < scores_.size()) scores_[0] = scores_[chosen / 4];
}

// Clears current sides whose mean position is too close to their own image edge. At margin 10 and
// width 640, a left side at 9 and a right side at 631 go, while 10 and 630 stay.
void BoundingLineArrayWrapper::remove_if_boundary_near_image_edge(int margin) {
    BoundingLine& left = boundaries_[BOUNDING_LINE_LEFT];
    BoundingLine& top = boundaries_[BOUNDING_LINE_TOP];
    BoundingLine& right = boundaries_[BOUNDING_LINE_RIGHT];
    BoundingLine& bottom = boundaries_[BOUNDING_LINE_BOTTOM];
    if (left.is_valid() && left.line_.average_x_coordinate() < margin) left.clear();
    if (top.is_valid() && top.line_.average_y_coordinate() < margin) top.clear();
    if (right.is_valid() && right.line_.average_x_coordinate() > width_ - margin) right.clear();
    if (bottom.is_valid() && bottom.line_.average_y_coordinate() > height_ - margin) bottom.clear();
}

}  // namespace geometric_test
