// Operations on lists of candidate sides of the second-generation detectors: the integer
// crossing of two side lines, compaction of a list by a keep mask, and the outward order
// in which the candidates of one side are sorted.
//
// The bounding-line array uses them when it completes a side from three and when it
// combines its candidate sets.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/primitives/point_bounding_line.h"

namespace geometric_test {

// False, leaving point unchanged, for parallel lines (|a1*b2 - a2*b1| <= DBL_EPSILON);
// otherwise the crossing with each coordinate truncated toward zero (saturated outside
// int32) and true.
OVELIN_API bool calculate_line_intersection_int(const geometric::GeolineBase& first,
                                                const geometric::GeolineBase& second,
                                                geometric::Geocoordinate<int>& point);

// Keeps, in order, the lines whose flag is set; a line without a flag is dropped.
OVELIN_API void remove_unmarked_boundaries(std::vector<BoundingLine>& lines, const std::vector<bool>& keep);

// True when a lies further out than b by a's position: smaller least x (left), smaller
// least y (top), greater largest x (right), greater largest y (bottom) of the first two
// points. True for any other position, so only lists of one known side may be sorted by it.
OVELIN_API bool is_more_outward_boundary(const BoundingLine& a, const BoundingLine& b);

}  // namespace geometric_test
