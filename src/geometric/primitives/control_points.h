// Page corners: the host's ControlPointCorners record and its conversion to and from four
// float points, which is how corners enter and leave the engine.
//
// Corners run top-left, top-right, bottom-right, bottom-left. Leaving the engine, each
// coordinate is rounded half up (floor of value + 0.5).
#pragma once

#include <cstddef>
#include <vector>

#include "api/ovelin.h"
#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"

static_assert(sizeof(ControlPointCorners) == 32, "ControlPointCorners: eight int32 values");
static_assert(offsetof(ControlPointCorners, y) == 16, "ControlPointCorners: the four x values come first");

namespace geometric {

// All eight values 0.
OVELIN_API void clean_control_points(ControlPointCorners& corners);

// All four x and all four y equal.
OVELIN_API bool operator==(const ControlPointCorners& first, const ControlPointCorners& second);

// corners becomes the image's own corners (0, 0), (width - 1, 0), (width - 1, height - 1),
// (0, height - 1).
OVELIN_API void intialize_control_points(std::vector<Geocoordinate<float>>& corners, int width, int height);

template <typename T>
class ControlPointsTransformer;

template <>
class OVELIN_API ControlPointsTransformer<float> {
public:
    // points becomes the four corners as floats.
    static void transform(const ControlPointCorners& corners, std::vector<Geocoordinate<float>>& points);
    // The first four points, rounded half up (out-of-range values saturate), become the
    // corners; a list of fewer than four points leaves corners unchanged.
    static void transform(const std::vector<Geocoordinate<float>>& points, ControlPointCorners& corners);
    // True when the list holds at least four points and the corners, as floats, equal the
    // first four exactly.
    static bool is_control_points_equal(const ControlPointCorners& corners,
                                        const std::vector<Geocoordinate<float>>& points);
    // unchanged = is_control_points_equal; when false, points becomes the corners.
    static void reset_control_points(const ControlPointCorners& corners, std::vector<Geocoordinate<float>>& points,
                                     bool& unchanged);
};

}  // namespace geometric

// The record lives in the C header's global namespace; this lets `a == b` find the
// comparison from any namespace.
using geometric::operator==;
