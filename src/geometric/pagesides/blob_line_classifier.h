// BlobLineClassifier: which of the lines found on one blob contour are the page's left,
// top, right and bottom sides.
//
// Lines are split into horizontal and vertical ones against the direction of the longest
// near-horizontal line, sorted into each side or its spare list by where they run against
// the blob's box, and placed in the BoundingLineArrayWrapper, which then judges whether the
// page is bounded. The blob boundary estimation classifies each candidate blob's lines.
// The lists are positions in the blob's line list.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/pagesides/blob_boundary_estimator.h"
#include "geometric/pagesides/blob_candidate.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geoline_base_points.h"

namespace geometric_test {

class OVELIN_API BlobLineClassifier {
public:
    using Lines = std::vector<geometric::GeolineBasePoints<int>>;
    using LineList = std::vector<int>;

    // Takes the estimator's wrapper, contours and boxes.
    explicit BlobLineClassifier(const BlobBoundaryEstimator& estimator);

    // Places the candidate's lines in the wrapper and answers 0 when the page is bounded, -2
    // when two crossing sides are ready (the sides kept as a candidate set unless three
    // sides completed a fourth) and -3 when not (the sides kept as a candidate set when a
    // single side is ready, else cleared). An empty wrapper with a trusted previous wrapper
    // takes that wrapper's sides first and fills one missing side of each direction from
    // this blob. unused is not read.
    BlobBoundaryEstimator::BlobLineEstimationStatus classify(const BlobCandidate& candidate, const Lines& lines,
                                                             int unused);

    // The reference angle R: the angle of the longest line within 45 degrees of horizontal,
    // 0 without one. Lines 45 degrees or more off R are vertical, the others horizontal; of
    // more than two horizontal lines only those less than twice the wrapper's horizontal
    // angle limit off R are kept.
    double split_by_direction(const Lines& lines, LineList& horizontal, LineList& vertical) const;
    // Top or bottom by the line's mean y against the box's top and bottom edges (a nearly
    // level line) or by where it crosses them; a line farther than the wrapper's distance
    // limit, or one along the image's top or bottom rows, goes to the spare list. An empty
    // side takes its spare list, and lines along the image's bottom rows are moved behind
    // the others.
    void assign_top_bottom(const BlobCandidate& candidate, const Lines& lines, const LineList& horizontal,
                           LineList& top, LineList& bottom, LineList& spare_top, LineList& spare_bottom) const;
    // Left or right the same way with x. For a tilted page on a blob not near two borders,
    // right lines are ordered by their x at mid-height, descending; at the first drop of
    // more than a tenth of the width, that line and all after it move to the spare left list.
    void assign_left_right(const BlobCandidate& candidate, const Lines& lines, const LineList& vertical, LineList& left,
                           LineList& right, LineList& spare_left, LineList& spare_right, bool tilted) const;
    // Offers each line of the list to the wrapper as the side; of two or more, a line along
    // that image edge (within 2 pixels) is skipped.
    void place_boundaries(const Lines& lines, const LineList& list, geometric::BoundingLinePosition side);
    // Offers the lines of first, then of second, to the empty side as potential boundaries
    // (the edge skip judged per list); true at the first one the wrapper accepts.
    bool try_fill_boundary(const Lines& lines, const LineList& first, const LineList& second,
                           geometric::BoundingLinePosition side);

    BoundingLineArrayWrapper* wrapper_;
    const BlobBoundaryEstimator::Contours* contours_;
    const BlobBoundaryEstimator::Boxes* boxes_;

private:
    // made becomes the side of line; false when it is to be skipped as an edge line.
    bool make_side(const geometric::GeolineBasePoints<int>& line, geometric::BoundingLinePosition side,
                   bool skip_edge_lines, BoundingLine& made) const;
};

}  // namespace geometric_test
