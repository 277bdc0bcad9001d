// Least-squares lines through point clouds: the ordinary fit of y on x, one weighted step,
// and the adaptive fit that re-weights points by their distance so outliers lose their pull.
//
// The Hough transform's refinements and the vanishing-point solvers fit their lines here; the
// feature stage fits float points (eignpoints), whose coordinate products are formed, and
// whose weighted sums of x^2 and x y are kept, in single precision.
// Results are normalised as (slope, -1, intercept), or (1, 0, -x0) for a vertical line.
// With no points, or weights summing to 0, the coefficients become NaN; nothing throws
// except allocation.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

// The point moments: means of x, y, x*y, x*x and y*y (each sum divided by the count).
OVELIN_API void fit_line_to_points(const std::vector<Geocoordinate<double>>& points, double& mean_x, double& mean_y,
                                   double& mean_xy, double& mean_xx, double& mean_yy);
OVELIN_API void fit_line_to_points(const std::vector<Geocoordinate<float>>& points, double& mean_x, double& mean_y,
                                   double& mean_xy, double& mean_xx, double& mean_yy);

// The unweighted least-squares line from the moments. Vertical (1, 0, -mean x) when the
// variance of x is below FLT_EPSILON, and then true; otherwise false.
OVELIN_API bool fit_line_to_points(const std::vector<Geocoordinate<double>>& points, GeolineBase& result);
OVELIN_API bool fit_line_to_points(const std::vector<Geocoordinate<float>>& points, GeolineBase& result);

// One weighted least-squares line. weights are first divided by their sum, in place; a
// weight pairs with the point of the same index (a longer list's tail is ignored). Vertical
// (1, 0, -mean x) when the weighted variance of x is at most DBL_EPSILON, and then false;
// otherwise true.
OVELIN_API bool fit_weighted_line_step(GeolineBase& result, const std::vector<Geocoordinate<double>>& points,
                                       std::vector<double>& weights);
OVELIN_API bool fit_weighted_line_step(GeolineBase& result, const std::vector<Geocoordinate<float>>& points,
                                       std::vector<double>& weights);

class OVELIN_API GeolineAdaptiveLeastSquare : public GeolineBase {
public:
    static constexpr int MAXIMUM_LOOP = 10;

    using GeolineBase::GeolineBase;
    GeolineAdaptiveLeastSquare() = default;
    GeolineAdaptiveLeastSquare(const GeolineAdaptiveLeastSquare&) = default;
    GeolineAdaptiveLeastSquare(GeolineAdaptiveLeastSquare&&) = default;
    GeolineAdaptiveLeastSquare& operator=(const GeolineAdaptiveLeastSquare&) = default;
    GeolineAdaptiveLeastSquare& operator=(GeolineAdaptiveLeastSquare&&) = default;

    // Sets this line: the unweighted fit, then up to MAXIMUM_LOOP weighted steps with weights
    // fast_exponential(-distance * scale), stopping once the angle changes by less than
    // tolerance degrees (unfolded: a turn across the horizontal does not converge). The
    // scale is 1, or with scale_to_distances weight_scale of the largest distance to the
    // unweighted fit.
    void perform_adaptive_fitting(const std::vector<Geocoordinate<double>>& points, bool scale_to_distances,
                                  double tolerance);
    void perform_adaptive_fitting(const std::vector<Geocoordinate<float>>& points, bool scale_to_distances,
                                  double tolerance);

    // 1 / m for m > 1, trunc(1 / m + 1) for 0 < m <= 1, and 1 otherwise.
    static double weight_scale(double largest_distance);
};

}  // namespace geometric
