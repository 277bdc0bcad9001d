// A side found by the second-generation detectors (a line with its point list) as the
// first-generation bounding line that the edge-based registrations and the corner
// calculators read, and a boundary array's four sides as such lines with their side
// assignment (the line registration's output).
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/primitives/point_bounding_line.h"

namespace geometric {

// out takes the side's position and coefficients, type 1, the polyline length of its points
// truncated to int as segment length, its first two points as end points and the flag set.
// A side of fewer than two points has no end points: false, with out untouched.
OVELIN_API bool convert_boundary_to_bounding_line(const geometric_test::BoundingLine& side, BoundingLine& out);

// lines becomes the array's current sides that convert (left, top, right, bottom order, each
// with its own position); property's side indices name them (-1 for a side not converted)
// and its horizontal (top, bottom) and vertical (left, right) lists list them. The distance
// and angle disparity of a pair are the array's when both its sides converted; those of an
// incomplete pair keep property's earlier values.
OVELIN_API void convert_wrapper_boundaries(const geometric_test::BoundingLineArrayWrapper& array,
                                           std::vector<BoundingLine>& lines, BoundingLineProperty& property);

}  // namespace geometric
