// The found quadrilateral drawn on the photo, for a person to judge the corners at a glance.
#pragma once

#include <ovelin/api/ovelin.h>

#include "image_files.h"

namespace tool {

// A colour copy of photo (grey and binary photos become colour) with the quadrilateral of
// corners drawn in red, lines about 1/300 of the photo's diagonal thick, and each corner
// marked by a filled square three times as wide. Parts outside the photo are clipped.
Raster draw_quadrilateral(const Raster& photo, const ControlPointCorners& corners);

}  // namespace tool
