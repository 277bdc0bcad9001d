/*
 * Works out a line's angle, copies its coefficients in and out and compares lines, with
 * DBL_EPSILON as the absolute tolerance.
 */
#include "geometric/primitives/geoline_base.h"

#include <cfloat>
#include <cmath>

namespace geometric {

namespace {
constexpr double kPi = 3.141592653589793;
}

double GeolineBase::angle() const {
    if (std::fabs(b) <= DBL_EPSILON) return 90.0;
    // A line (-1, -1, 0) gives atan(-1) = -45 degrees, which becomes 135.
    double degrees = std::atan(a / -b) / kPi * 180.0;
    if (degrees < 0.0) degrees += 180.0;
    return degrees;
}

std::vector<double> GeolineBase::obtain_coefficients() { return {a, b, c}; }

void GeolineBase::obtain_coefficients(std::vector<double>& out) const {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

void GeolineBase::set_coef(const std::vector<double>& v) {
    if (v.size() < 3) return;
    a = v[0];
    b = v[1];
    c = v[2];
}

// Coefficients are compared, not geometry: (1, -1, 0) and (2, -2, 0) describe one line but differ.
bool GeolineBase::operator==(const GeolineBase& other) const {
    return std::fabs(c - other.c) <= DBL_EPSILON && std::fabs(a - other.a) <= DBL_EPSILON &&
           std::fabs(b - other.b) <= DBL_EPSILON;
}

}  // namespace geometric
