/*
 * Fits a line directly or, for steep point sets, with x and y exchanged, and converts the
 * exchanged result back to the caller's axes.
 */
#include "geometric/textlines/eignpoint_line_fitting.h"

#include <cfloat>
#include <cmath>

namespace geometric {

void fit_adaptive_line_with_transpose(GeolineBase& line, const std::vector<Geocoordinate<float>>& points,
                                      bool transpose, double tolerance, bool scale_to_distances) {
    if (!transpose) {
        fit_adaptive_line(line, points, scale_to_distances, tolerance);
        return;
    }
    std::vector<Geocoordinate<float>> exchanged;
    exchanged.reserve(points.size());
    for (const Geocoordinate<float>& p : points) exchanged.emplace_back(p.y, p.x);
    GeolineBase fit;
    fit_adaptive_line(fit, exchanged, scale_to_distances, tolerance);
    if (std::fabs(fit.a) < DBL_EPSILON) {
        line = GeolineBase(1.0, 0.0, fit.c / fit.b);
    } else {
        // The fit satisfies a y + b x + c = 0, solved here for y: (0.5, -1, 3), meaning x = 0.5 y
        // + 3, becomes slope 2 and intercept -6.
        line = GeolineBase(fit.b / -fit.a, -1.0, fit.c / -fit.a);
    }
}

}  // namespace geometric
