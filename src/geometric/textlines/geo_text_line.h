// GeoTextLine: a text line's coefficients a, b, c of a x + b y + c = 0, a plain record of the
// feature stage's exported set; the stage itself works on GeolineBase values.
#pragma once

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API GeoTextLine {
public:
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;

    GeoTextLine() = default;
    GeoTextLine(double a_value, double b_value, double c_value) : a(a_value), b(b_value), c(c_value) {}
    GeoTextLine(const GeoTextLine&) = default;
    GeoTextLine(GeoTextLine&&) = default;
    GeoTextLine& operator=(const GeoTextLine&) = default;
    GeoTextLine& operator=(GeoTextLine&&) = default;
    ~GeoTextLine() = default;
};

static_assert(sizeof(GeoTextLine) == 3 * sizeof(double), "GeoTextLine: three doubles");

}  // namespace geometric
