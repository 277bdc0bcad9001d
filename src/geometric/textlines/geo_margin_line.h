// GeoMarginLine: a margin line's coefficients a, b, c of a x + b y + c = 0, a plain record of the
// feature stage's exported set; the stage itself works on GeolineBase values.
#pragma once

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API GeoMarginLine {
public:
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;

    GeoMarginLine() = default;
    GeoMarginLine(double a_value, double b_value, double c_value) : a(a_value), b(b_value), c(c_value) {}
    GeoMarginLine(const GeoMarginLine&) = default;
    GeoMarginLine(GeoMarginLine&&) = default;
    GeoMarginLine& operator=(const GeoMarginLine&) = default;
    GeoMarginLine& operator=(GeoMarginLine&&) = default;
    ~GeoMarginLine() = default;
};

static_assert(sizeof(GeoMarginLine) == 3 * sizeof(double), "GeoMarginLine: three doubles");

}  // namespace geometric
