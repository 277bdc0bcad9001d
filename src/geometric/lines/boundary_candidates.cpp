/*
 * Narrows a line crossing to integer coordinates, compacts a list of sides in place by a mask, and
 * compares two sides by how far out they reach.
 */
#include "geometric/lines/boundary_candidates.h"

#include <utility>

#include "geometric/primitives/int_conversion.h"
#include "geometric/primitives/line_intersection.h"

namespace geometric_test {

bool calculate_line_intersection_int(const geometric::GeolineBase& first, const geometric::GeolineBase& second,
                                     geometric::Geocoordinate<int>& point) {
    geometric::Geocoordinate<double> crossing;
    if (!geometric::calculate_line_intersection(first, second, crossing)) return false;
    point.x = geometric::truncate_to_int(crossing.x);
    point.y = geometric::truncate_to_int(crossing.y);
    return true;
}

void remove_unmarked_boundaries(std::vector<BoundingLine>& lines, const std::vector<bool>& keep) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i >= keep.size() || !keep[i]) continue;
        // A line already in place is not moved onto itself, which could lose its contents.
        if (kept != i) lines[kept] = std::move(lines[i]);
        ++kept;
    }
    lines.resize(kept);
}

bool is_more_outward_boundary(const BoundingLine& a, const BoundingLine& b) {
    switch (a.position_) {
        case geometric::BOUNDING_LINE_LEFT: return a.most_left_x() < b.most_left_x();
        case geometric::BOUNDING_LINE_TOP: return a.most_top_y() < b.most_top_y();
        case geometric::BOUNDING_LINE_RIGHT: return a.most_right_x() > b.most_right_x();
        case geometric::BOUNDING_LINE_BOTTOM: return a.most_bottom_y() > b.most_bottom_y();
        default: return true;
    }
}

}  // namespace geometric_test
