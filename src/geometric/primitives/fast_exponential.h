// A fast approximation of e^t that builds the upper 32 bits of a double directly (after
// Schraudolph), with a relative error of a few percent. Weights of the re-weighted line fits.
#pragma once

#include "api/ovelin_export.h"

namespace geometric {

// 0 for t < -100; otherwise the double whose upper half is the int32
// trunc(t * 1512775 + 1072632447) and whose lower half is 0. Values of t too large for the
// construction (above about 709) give +infinity, NaN gives NaN.
OVELIN_API double fast_exponential(double t);

}  // namespace geometric
