// The size of the upright page a quadrilateral is corrected into: each output side is the
// mean of the two opposite quadrilateral sides plus one, rounded half up.
//
// The projective correction sizes its output with it; the corrector, the corner search
// engine and the quadrilateral checks apply the same rule to their corners.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

// Distance of two corners: differences and squares in float, their sum and root in double,
// the root rounded to float.
OVELIN_API float corner_distance(const Geocoordinate<float>& p, const Geocoordinate<float>& q);

// From the first four corners (top-left, top-right, bottom-right, bottom-left):
// width = trunc(0.5 |p3 p2| + 0.5 |p1 p0| + 1.0 + 0.5), height likewise from |p2 p1| and
// |p3 p0|, summed in double in that order. Returns false with 0 x 0 when fewer than four
// corners are given or a side is not finite or too large for an int.
OVELIN_API bool obtain_corrected_dimension(const std::vector<Geocoordinate<float>>& corners, int& width, int& height);

}  // namespace geometric
