/*
 * Keeps one side of a page as a line with two end points, and decides whether a candidate line
 * should replace it. The end points come either from a given point line, put in order, or from
 * coefficients evaluated at the image borders. Position queries and the update methods then read
 * points 0 and 1, so both must exist once a position is assigned. An update that accepts the
 * candidate overwrites the whole object.
 */
#include "geometric/primitives/point_bounding_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "geometric/primitives/angle_and_area.h"
#include "geometric/primitives/int_conversion.h"

namespace geometric_test {

using geometric::BOUNDING_LINE_BOTTOM;
using geometric::BOUNDING_LINE_LEFT;
using geometric::BOUNDING_LINE_NOT_ASSIGNED;
using geometric::BOUNDING_LINE_RIGHT;
using geometric::BOUNDING_LINE_TOP;
using geometric::Geocoordinate;

BoundingLine::BoundingLine(geometric::BoundingLinePosition position, const geometric::GeolineBasePoints<int>& line,
                           geometric::BoundingLineType type)
    : position_(position), line_(line), type_(type) {
    if (line_.points.size() < 2) return;
    Geocoordinate<int>& p0 = line_.points[0];
    Geocoordinate<int>& p1 = line_.points[1];
    // The references point into the list, so the swap reorders the stored points; the coefficients
    // stay valid because the line is the same.
    if (is_horizontal_line() && p0.x > p1.x) std::swap(p0, p1);
    if (is_vertical_line() && p0.y > p1.y) std::swap(p0, p1);
}

BoundingLine::BoundingLine(const geometric::GeolineBase& line, geometric::BoundingLinePosition position, int width,
                           int height, geometric::BoundingLineType type)
    : position_(position), line_(line), type_(type) {
    const double a = line.a;
    const double b = line.b;
    const double c = line.c;
    using geometric::truncate_to_int;
    // Each branch divides by one coefficient, and a quotient outside int32 saturates. Here (0.25,
    // -1, 10) with width 101 gives the end points (0, 10) and (100, 35).
    if (is_horizontal_line()) {
        const double last = static_cast<double>(width - 1);
        line_.points.emplace_back(0, truncate_to_int(-c / b));
        line_.points.emplace_back(width - 1, truncate_to_int(-(last * a + c) / b));
    } else {
        const double last = static_cast<double>(height - 1);
        line_.points.emplace_back(truncate_to_int(-c / a), 0);
        line_.points.emplace_back(truncate_to_int(-(last * b + c) / a), height - 1);
    }
}

void BoundingLine::clear() {
    // Without a position, indicate_position returns -1 and does not touch the emptied list; type_
    // keeps its value.
    position_ = BOUNDING_LINE_NOT_ASSIGNED;
    line_.clear();
}

// Reduces the side to its outermost coordinate, so that two candidates for the same side can be
// compared by one number.
int BoundingLine::indicate_position() const {
    switch (position_) {
        case BOUNDING_LINE_LEFT: return most_left_x();
        case BOUNDING_LINE_TOP: return most_top_y();
        case BOUNDING_LINE_RIGHT: return most_right_x();
        case BOUNDING_LINE_BOTTOM: return most_bottom_y();
        default: return -1;
    }
}

int BoundingLine::most_left_x() const { return std::min(line_.points[0].x, line_.points[1].x); }
int BoundingLine::most_right_x() const { return std::max(line_.points[0].x, line_.points[1].x); }
int BoundingLine::most_top_y() const { return std::min(line_.points[0].y, line_.points[1].y); }
int BoundingLine::most_bottom_y() const { return std::max(line_.points[0].y, line_.points[1].y); }

// Shows how far the integer end points stray from the stored coefficients, by the worse of the
// two.
double BoundingLine::internal_distance_between_point_and_line() const {
    const Geocoordinate<int>& p0 = line_.points[0];
    const Geocoordinate<int>& p1 = line_.points[1];
    return std::max(line_.distance_to_point(p0.x, p0.y), line_.distance_to_point(p1.x, p1.y));
}

// Uses the mean of the points, not the extremes: with width 100 a right side counts as near from
// 98 on. An unassigned position counts as near.
bool BoundingLine::is_near_image_border(int width, int height) const {
    switch (position_) {
        case BOUNDING_LINE_LEFT: return line_.average_x_coordinate() < 2;
        case BOUNDING_LINE_TOP: return line_.average_y_coordinate() < 2;
        case BOUNDING_LINE_RIGHT: return line_.average_x_coordinate() >= width - 2;
        case BOUNDING_LINE_BOTTOM: return line_.average_y_coordinate() >= height - 2;
        default: return true;
    }
}

std::string BoundingLine::line_name() const {
    switch (position_) {
        case BOUNDING_LINE_LEFT: return "left";
        case BOUNDING_LINE_TOP: return "top";
        case BOUNDING_LINE_RIGHT: return "right";
        case BOUNDING_LINE_BOTTOM: return "bottom";
        default: return "UnknownBoundingLinePosition";
    }
}

void BoundingLine::recalculate_with_two_endpoints() {
    // Copies are needed because use_two_points clears the list before it stores its arguments;
    // references into the list would be left dangling.
    const Geocoordinate<int> p0 = line_.points[0];
    const Geocoordinate<int> p1 = line_.points[1];
    line_.use_two_points(p0, p1);
}

// Weighs length against outward position, where further out means smaller for left and top, larger
// for right and bottom. A candidate better in both wins at once; one better in only one respect
// must pass a further test.
bool BoundingLine::update_stragety_position_priority(const BoundingLine& candidate) {
    const double own_length = line_.length();
    const double candidate_length = candidate.line_.length();
    const double own_angle = line_.angle();
    const double candidate_angle = candidate.line_.angle();

    bool further_out = false;
    // The candidate's position picks the direction, while each line reports its own coordinate, so
    // the comparison needs both to be the same side.
    switch (candidate.position_) {
        case BOUNDING_LINE_LEFT:
        case BOUNDING_LINE_TOP: further_out = candidate.indicate_position() < indicate_position(); break;
        case BOUNDING_LINE_RIGHT:
        case BOUNDING_LINE_BOTTOM: further_out = candidate.indicate_position() > indicate_position(); break;
        default: break;
    }

    const bool longer = candidate_length > own_length;
    if (longer && further_out) {
        *this = candidate;
        return true;
    }
    if (longer) {
        // Saturated end points lie up to 2^32 apart: the gap is measured in 64 bits.
        const std::int64_t gap = static_cast<std::int64_t>(indicate_position()) - candidate.indicate_position();
        // A longer line further in must be close and clearly longer: lengths 200 and 320 at 40 and
        // 90 give gap -50 and ratio 1.6, so it replaces; length 280 gives 1.4 and does not.
        if (gap >= -100 && gap <= 100 && candidate_length / own_length > 1.5) {
            *this = candidate;
            return true;
        }
        return false;
    }
    if (further_out) {
        // A line further out but not longer is refused only if it is much shorter and also tilted:
        // lengths 300 and 200 give 1.5, so an angle difference of 2 degrees keeps the present
        // line.
        if (own_length / candidate_length > 1.2 &&
            geometric::folded_angle_difference(own_angle, candidate_angle) > 1.0) {
            return false;
        }
        *this = candidate;
        return true;
    }
    // Neither longer nor further out: the present line stays and the result is still true, so true
    // alone does not tell of a replacement.
    return true;
}

// Position plays no part here, and equal lengths keep the present line.
bool BoundingLine::update_stragety_size_priority(const BoundingLine& candidate) {
    if (candidate.line_.length() > line_.length()) {
        *this = candidate;
        return true;
    }
    return false;
}

}  // namespace geometric_test
