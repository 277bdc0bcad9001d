// Least-squares lines through float point lists (the point groups of text lines, the ends
// of margin lines): the unweighted fit, one weighted step, and the adaptive fit that
// re-weights the points by their distance so that outliers lose their pull, optionally with
// x and y exchanged for near-vertical sets.
//
// The float-point fits of primitives/line_fitting.h under the names of the eignpoint
// clustering and merging and the text- and margin-line creators. Results are (slope, -1,
// intercept), or (1, 0, -x0) for the vertical line x = x0; an empty list gives NaN
// coefficients. Nothing throws except allocation.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/primitives/line_fitting.h"

namespace geometric {

// The unweighted fit from calculate_point_moments: vertical, and true, when the variance of
// x is below FLT_EPSILON; otherwise false.
inline bool fit_least_square_line(GeolineBase& line, const std::vector<Geocoordinate<float>>& points) {
    return fit_line_to_points(points, line);
}

// One weighted fit. weights (one per point) are divided by their sum in place; the weighted
// sums of x and y are kept in double, those of x^2 and x y in single precision. Vertical,
// and false, when the weighted variance of x is at most DBL_EPSILON; otherwise true.
inline bool fit_weighted_line(GeolineBase& line, const std::vector<Geocoordinate<float>>& points,
                              std::vector<double>& weights) {
    return fit_weighted_line_step(line, points, weights);
}

// The unweighted fit, then up to 10 weighted steps with weights
// fast_exponential(-distance x scale), stopping once the line's angle changes by less than
// tolerance degrees. The scale is 1, or with scale_to_distances
// GeolineAdaptiveLeastSquare::weight_scale of the largest distance to the unweighted fit.
inline void fit_adaptive_line(GeolineBase& line, const std::vector<Geocoordinate<float>>& points,
                              bool scale_to_distances, double tolerance) {
    GeolineAdaptiveLeastSquare fit;
    fit.perform_adaptive_fitting(points, scale_to_distances, tolerance);
    line = fit;
}

// fit_adaptive_line; with transpose, the fit of x over y: the points with x and y exchanged
// are fitted to (a, b, c), which becomes (b / -a, -1, c / -a), or the vertical (1, 0, c / b)
// when |a| < DBL_EPSILON (all points on one column).
OVELIN_API void fit_adaptive_line_with_transpose(GeolineBase& line, const std::vector<Geocoordinate<float>>& points,
                                                 bool transpose, double tolerance, bool scale_to_distances);

// A line that fits itself to float points: the text- and margin-line creators' form of
// fit_adaptive_line_with_transpose, with exchange for transpose.
class OVELIN_API EignpointLine : public GeolineBase {
public:
    using GeolineBase::GeolineBase;
    EignpointLine() = default;
    EignpointLine(const EignpointLine&) = default;
    EignpointLine& operator=(const EignpointLine&) = default;

    void fit_adaptive_line(const std::vector<Geocoordinate<float>>& points, bool exchange, double tolerance,
                           bool scale_to_distances) {
        fit_adaptive_line_with_transpose(*this, points, exchange, tolerance, scale_to_distances);
    }
};

}  // namespace geometric
