// Straight lines a*x + b*y + c = 0 held as three doubles: GeolineBase and the least-squares
// result GeolineLeastSquare.
//
// Lines made from points or fits are normalised as (slope, -1, intercept), or (1, 0, -x0)
// for the vertical line x = x0. Angles are degrees in [0, 180). Sides, text lines and
// vanishing-point solvers all carry their lines in this form.
#pragma once

#include <cmath>
#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API GeolineBase {
public:
    double a;
    double b;
    double c;

    GeolineBase() : a(0.0), b(0.0), c(0.0) {}
    GeolineBase(double a_value, double b_value, double c_value) : a(a_value), b(b_value), c(c_value) {}
    GeolineBase(const GeolineBase&) = default;
    GeolineBase& operator=(const GeolineBase&) = default;

    void clear() { a = b = c = 0.0; }

    // 90 when |b| <= DBL_EPSILON, else atan(a / -b) in degrees, plus 180 when negative.
    double angle() const;

    // |a * x + b * y + c| / sqrt(a * a + b * b), in double.
    double distance_to_point(double x, double y) const {
        return std::fabs(a * x + b * y + c) / std::sqrt(a * a + b * b);
    }

    // Exact tests: both a and b zero, a zero, b zero.
    bool is_empty() const { return a == 0.0 && b == 0.0; }
    bool is_horizontal_line() const { return a == 0.0; }
    bool is_vertical_line() const { return b == 0.0; }

    // {a, b, c}.
    std::vector<double> obtain_coefficients();
    // Appends a, b and c after what out holds.
    void obtain_coefficients(std::vector<double>& out) const;
    // a, b, c = v[0], v[1], v[2]; a vector of fewer than three values leaves the line as it was.
    void set_coef(const std::vector<double>& v);

    // Each coefficient within DBL_EPSILON of the other's.
    bool operator==(const GeolineBase& other) const;
    bool operator!=(const GeolineBase& other) const { return !(*this == other); }
};

// The result of a least-squares fit; same coefficients and operations as GeolineBase.
class OVELIN_API GeolineLeastSquare : public GeolineBase {
public:
    using GeolineBase::GeolineBase;
    GeolineLeastSquare() = default;
    GeolineLeastSquare(const GeolineLeastSquare&) = default;
    GeolineLeastSquare& operator=(const GeolineLeastSquare&) = default;
};

}  // namespace geometric
