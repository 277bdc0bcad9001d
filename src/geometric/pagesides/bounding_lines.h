// BoundingLines: the four sides of a page as an edge analyzer found them, and the questions
// the corner estimators ask of them: which line is which side, where neighbouring sides
// cross, and whether each side's supporting segment stops near its corners.
//
// Part of the corner factory's pipeline (edge extractor, edge analyzer, corner estimator)
// that the corner search engine's bounding-edge registrations run.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric_test {

class OVELIN_API BoundingLines {
public:
    using Corners = std::vector<geometric::Geocoordinate<float>>;

    // Lines as the analyzer appended them; each end-point pair runs upper end first for a
    // left or right side, left end first for a top or bottom side.
    std::vector<geometric::BoundingLine> lines_;
    // Indices into lines_, -1 for a side without a line.
    std::int32_t topIndex_ = -1;
    std::int32_t bottomIndex_ = -1;
    std::int32_t leftIndex_ = -1;
    std::int32_t rightIndex_ = -1;

    BoundingLines() = default;
    BoundingLines(const BoundingLines&) = default;
    BoundingLines(BoundingLines&&) = default;
    BoundingLines& operator=(const BoundingLines&) = default;
    BoundingLines& operator=(BoundingLines&&) = default;
    ~BoundingLines() = default;

    // The line of a side. Throws std::out_of_range when the side has none.
    const geometric::BoundingLine& top_line() const { return lines_.at(index(topIndex_)); }
    const geometric::BoundingLine& bottom_line() const { return lines_.at(index(bottomIndex_)); }
    const geometric::BoundingLine& left_line() const { return lines_.at(index(leftIndex_)); }
    const geometric::BoundingLine& right_line() const { return lines_.at(index(rightIndex_)); }

    // Exactly four lines: the indices are set from the lines' positions (a position met twice
    // keeps its last line; a side no line names stays -1) and the answer is 0. Any other
    // count: -1, nothing changes.
    std::int32_t initialize();

    // Needs every index set. corners becomes four long: left x top, top x right,
    // right x bottom, bottom x left; a parallel pair leaves its corner as it was ((0, 0) for an
    // entry the resizing added). Answers 0.
    std::int32_t obtain_quadrangle_vetex(Corners& corners) const;

    // The absolute shoelace area of the corners in list order, in single precision. 0.
    std::int32_t obtain_quadrangle_area(const Corners& corners, float& area) const;

    // Needs every index set and four corners. True when no side's segment runs more than
    // 50 pixels past either of its two corners; a segment that stops short of a corner
    // passes whatever the gap.
    bool is_bounding_box_corner_feasible(const Corners& corners) const;

protected:
    bool is_top_left_corner_feasible(const geometric::Geocoordinate<float>& corner) const;
    bool is_top_right_corner_feasible(const geometric::Geocoordinate<float>& corner) const;
    bool is_bottom_right_corner_feasible(const geometric::Geocoordinate<float>& corner) const;
    bool is_bottom_left_corner_feasible(const geometric::Geocoordinate<float>& corner) const;

private:
    static std::size_t index(std::int32_t i) { return static_cast<std::size_t>(static_cast<std::int64_t>(i)); }

    // The segment's upper end (y1) above the corner: the corner lies within 50 pixels of the
    // line's point at height y1.
    static bool is_top_corner_feasible(const geometric::Geocoordinate<float>& corner,
                                       const geometric::BoundingLine& line);
    // The lower end (y2) below the corner, measured at height y2.
    static bool is_bottom_corner_feasible(const geometric::Geocoordinate<float>& corner,
                                          const geometric::BoundingLine& line);
    // The left end (x1) left of the corner, measured at abscissa x1.
    static bool is_left_corner_feasible(const geometric::Geocoordinate<float>& corner,
                                        const geometric::BoundingLine& line);
    // The right end (x2) right of the corner, measured at abscissa x2.
    static bool is_right_corner_feasible(const geometric::Geocoordinate<float>& corner,
                                         const geometric::BoundingLine& line);
};

}  // namespace geometric_test
