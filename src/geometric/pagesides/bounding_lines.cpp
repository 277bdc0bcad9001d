/*
 * Assigns four lines to the sides of a page, intersects neighbouring sides into corners and checks
 * that no segment runs too far past them. The side indices set by initialize are the shared state:
 * the intersection and the feasibility checks read the lines through them, so initialize comes
 * first. The corner order left-top, top-right, right-bottom, bottom-left links the intersection to
 * the checks. The area calculation depends on the corner list alone.
 */
#include "geometric/pagesides/bounding_lines.h"

#include <cmath>

#include "geometric/primitives/line_intersection.h"

namespace geometric_test {

using geometric::BoundingLine;
using geometric::Geocoordinate;

namespace {

// How far a segment may run past its corner.
constexpr double kMaximumOverrun = 50.0;

// Straight-line distance with the limit included: offsets of 30 and 40 give exactly 50 and pass.
bool within_overrun(const Geocoordinate<float>& corner, float x, float y) {
    const double dx = static_cast<double>(corner.x) - static_cast<double>(x);
    const double dy = static_cast<double>(corner.y) - static_cast<double>(y);
    return std::sqrt(dx * dx + dy * dy) <= kMaximumOverrun;
}

// The line's point at height y; a line without one (level) never passes.
bool passes_at_height(const Geocoordinate<float>& corner, const BoundingLine& line, float y) {
    if (line.line_.a == 0.0) return false;
    // Solves ax + by + c = 0 for x. With a = 1, b = 0.1, c = -110 and y = 100 this gives -(10 -
    // 110) / 1 = 100.
    const float x = static_cast<float>(-(line.line_.b * static_cast<double>(y) + line.line_.c) / line.line_.a);
    return within_overrun(corner, x, y);
}

// The line's point at abscissa x; a line without one (upright) never passes.
bool passes_at_abscissa(const Geocoordinate<float>& corner, const BoundingLine& line, float x) {
    if (line.line_.b == 0.0) return false;
    const float y = static_cast<float>(-(line.line_.a * static_cast<double>(x) + line.line_.c) / line.line_.b);
    return within_overrun(corner, x, y);
}

}  // namespace

std::int32_t BoundingLines::initialize() {
    if (lines_.size() != 4) return -1;
    // All four are reset so that a repeated call cannot keep an index from earlier lines.
    // Positions left, left, top, right still answer 0, with leftIndex_ 1 and bottomIndex_ -1, so
    // callers must check the indices as well as the answer.
    topIndex_ = bottomIndex_ = leftIndex_ = rightIndex_ = -1;
    for (std::int32_t i = 0; i < 4; ++i) {
        switch (lines_[static_cast<std::size_t>(i)].position_) {
            case geometric::BOUNDING_LINE_LEFT: leftIndex_ = i; break;
            case geometric::BOUNDING_LINE_TOP: topIndex_ = i; break;
            case geometric::BOUNDING_LINE_RIGHT: rightIndex_ = i; break;
            case geometric::BOUNDING_LINE_BOTTOM: bottomIndex_ = i; break;
            default: break;
        }
    }
    return 0;
}

std::int32_t BoundingLines::obtain_quadrangle_vetex(Corners& corners) const {
    corners.resize(4);
    // The left side stands at both ends to close the ring, so pair k and k + 1 yields corner k,
    // the last being bottom x left. An unset side throws here, after corners has been resized.
    const BoundingLine* sides[5] = {&left_line(), &top_line(), &right_line(), &bottom_line(), &left_line()};
    for (std::size_t k = 0; k < 4; ++k) {
        geometric::calculate_line_intersection(sides[k]->line_, sides[k + 1]->line_, corners[k]);
    }
    return 0;
}

std::int32_t BoundingLines::obtain_quadrangle_area(const Corners& corners, float& area) const {
    float sum = 0.0f;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Geocoordinate<float>& p = corners[i];
        // The modulo joins the last corner to the first. For (0, 0), (10, 0), (10, 5), (0, 5) the
        // terms are 0, 50, 50 and 0, giving an area of 50. An empty list skips the loop and gives
        // 0.
        const Geocoordinate<float>& q = corners[(i + 1) % n];
        sum += p.x * q.y - q.x * p.y;
    }
    area = std::fabs(sum) * 0.5f;
    return 0;
}

// The positions are those obtain_quadrangle_vetex writes. A shorter list throws from at() unless
// an earlier corner has already failed.
bool BoundingLines::is_bounding_box_corner_feasible(const Corners& corners) const {
    return is_top_left_corner_feasible(corners.at(0)) && is_top_right_corner_feasible(corners.at(1)) &&
           is_bottom_right_corner_feasible(corners.at(2)) && is_bottom_left_corner_feasible(corners.at(3));
}

// Each corner is tested against both sides that meet there: the left or right side by height, the
// top or bottom side by abscissa.
bool BoundingLines::is_top_left_corner_feasible(const Geocoordinate<float>& corner) const {
    return is_top_corner_feasible(corner, left_line()) && is_left_corner_feasible(corner, top_line());
}

bool BoundingLines::is_top_right_corner_feasible(const Geocoordinate<float>& corner) const {
    return is_top_corner_feasible(corner, right_line()) && is_right_corner_feasible(corner, top_line());
}

bool BoundingLines::is_bottom_right_corner_feasible(const Geocoordinate<float>& corner) const {
    return is_bottom_corner_feasible(corner, right_line()) && is_right_corner_feasible(corner, bottom_line());
}

bool BoundingLines::is_bottom_left_corner_feasible(const Geocoordinate<float>& corner) const {
    return is_bottom_corner_feasible(corner, left_line()) && is_left_corner_feasible(corner, bottom_line());
}

bool BoundingLines::is_top_corner_feasible(const Geocoordinate<float>& corner, const BoundingLine& line) {
    const float y1 = line.firstEndPoint_.y;
    // y grows downwards, so a corner below y1 means the segment starts above it. For an upright
    // line through a corner at y = 100, an upper end at 70 passes (30 pixels) and one at 40 fails
    // (60).
    return !(corner.y > y1) || passes_at_height(corner, line, y1);
}

bool BoundingLines::is_bottom_corner_feasible(const Geocoordinate<float>& corner, const BoundingLine& line) {
    const float y2 = line.secondEndPoint_.y;
    // Mirror case at the lower end, which relies on the second end point being the lower one.
    return !(y2 > corner.y) || passes_at_height(corner, line, y2);
}

bool BoundingLines::is_left_corner_feasible(const Geocoordinate<float>& corner, const BoundingLine& line) {
    const float x1 = line.firstEndPoint_.x;
    // Measured at an abscissa because a top or bottom side may be level and then has no single
    // point at a given height.
    return !(corner.x > x1) || passes_at_abscissa(corner, line, x1);
}

bool BoundingLines::is_right_corner_feasible(const Geocoordinate<float>& corner, const BoundingLine& line) {
    const float x2 = line.secondEndPoint_.x;
    return !(x2 > corner.x) || passes_at_abscissa(corner, line, x2);
}

}  // namespace geometric_test
