// geometric_test::BoundingLine: a page side of the second-generation detectors, held as a
// line with its point list, and the rules by which a stored side gives way to a candidate.
//
// Points 0 and 1 are the side's end points p0 and p1: a horizontal side runs left to right,
// a vertical side top to bottom. The boundary arrays keep one of these per position; a side
// whose position is -1 is empty.
#pragma once

#include <string>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/primitives/geoline_base_points.h"

namespace geometric_test {

class OVELIN_API BoundingLine {
public:
    geometric::BoundingLinePosition position_ = geometric::BOUNDING_LINE_NOT_ASSIGNED;
    geometric::GeolineBasePoints<int> line_;
    geometric::BoundingLineType type_ = geometric::BOUNDING_LINE_TYPE_CONTOUR;

    BoundingLine() = default;
    BoundingLine(const BoundingLine&) = default;
    BoundingLine& operator=(const BoundingLine&) = default;
    // Copies line and its points, then orders p0 and p1: by x for a top or bottom side, by y
    // for a left or right side. A list of fewer than two points is kept as it is.
    BoundingLine(geometric::BoundingLinePosition position, const geometric::GeolineBasePoints<int>& line,
                 geometric::BoundingLineType type);
    // The end points are where line meets the first and the last column (top or bottom side)
    // or the first and the last row (any other position), truncated toward zero.
    BoundingLine(const geometric::GeolineBase& line, geometric::BoundingLinePosition position, int width, int height,
                 geometric::BoundingLineType type);

    // Position -1, zero coefficients, no points (capacity kept); the type stays.
    void clear();

    // The end points; the list must hold them.
    geometric::Geocoordinate<int>& first_point() { return line_.points[0]; }
    geometric::Geocoordinate<int>& second_point() { return line_.points[1]; }

    bool is_empty() const { return position_ == geometric::BOUNDING_LINE_NOT_ASSIGNED; }
    bool is_valid() const { return position_ != geometric::BOUNDING_LINE_NOT_ASSIGNED; }
    bool is_horizontal_line() const {
        return position_ == geometric::BOUNDING_LINE_TOP || position_ == geometric::BOUNDING_LINE_BOTTOM;
    }
    bool is_vertical_line() const {
        return position_ == geometric::BOUNDING_LINE_LEFT || position_ == geometric::BOUNDING_LINE_RIGHT;
    }

    // How far out the side lies: the smaller end x (left), smaller end y (top), larger end x
    // (right) or larger end y (bottom); -1 for any other position.
    int indicate_position() const;
    int most_left_x() const;
    int most_right_x() const;
    int most_top_y() const;
    int most_bottom_y() const;

    // Polyline length of the point list.
    double line_segment_length() const { return line_.length(); }
    // The larger distance of p0 and p1 from the side's own line.
    double internal_distance_between_point_and_line() const;
    // Whether the mean point lies within 2 pixels of the image edge the side belongs to;
    // true for any other position.
    bool is_near_image_border(int width, int height) const;
    // "left", "top", "right", "bottom", or "UnknownBoundingLinePosition".
    std::string line_name() const;
    // The line through p0 and p1; the list is reduced to them.
    void recalculate_with_two_endpoints();

    // Coefficients alone, each within DBL_EPSILON; positions, types and points are ignored.
    bool operator==(const BoundingLine& other) const { return line_ == other.line_; }
    bool operator!=(const BoundingLine& other) const { return !(*this == other); }

    // Takes candidate (coefficients, points, position, type) when it is the better side by
    // position priority; see update_stragety_position_priority.
    bool update(const BoundingLine& candidate) { return update_stragety_position_priority(candidate); }
    // A candidate further out is taken when it is longer, and otherwise unless this side is
    // more than 1.2 times as long and differs in angle by more than a degree. A longer one
    // that is not further out is taken only within 100 pixels of this side and when more than
    // 1.5 times as long. A candidate neither longer nor further out changes nothing (true).
    // False when this side was kept against a candidate that was longer or further out.
    bool update_stragety_position_priority(const BoundingLine& candidate);
    // Takes candidate when its polyline is longer; true when taken.
    bool update_stragety_size_priority(const BoundingLine& candidate);
};

}  // namespace geometric_test
