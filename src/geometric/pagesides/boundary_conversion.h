// A side found by the second-generation detectors (a line with its point list) as the
// first-generation bounding line that the edge-based registrations and the corner
// calculators read.
#pragma once

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/point_bounding_line.h"

namespace geometric {

// out takes the side's position and coefficients, type 1, the polyline length of its points
// truncated to int as segment length, its first two points as end points and the flag set.
// A side of fewer than two points has no end points: false, with out untouched.
OVELIN_API bool convert_boundary_to_bounding_line(const geometric_test::BoundingLine& side, BoundingLine& out);

}  // namespace geometric
