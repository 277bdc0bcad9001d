/*
 * Runs one RANSAC line search with the settings in ransac_ and copies the coefficients into the
 * inherited a, b and c.
 */
#include "geometric/registration/geo_ransac_line.h"

#include "geometric/registration/general_line_param_estimator.h"
#include "geometric/registration/ransac.h"

namespace geometric {

bool GeoRansacLine::perform_ransac_fitting(const std::vector<Geocoordinate<double>>& points,
                                           std::vector<int>& inliers) {
    GeneralLineParamEstimator<double> estimator(ransac_.delta_);
    std::vector<double> parameters;
    // Neither the driver nor the line estimator writes to the data.
    auto& data = const_cast<std::vector<Geocoordinate<double>>&>(points);
    RANSAC<Geocoordinate<double>, double>::compute(parameters, &estimator, data, ransac_.probability_, inliers,
                                                   ransac_.useGivenPairs_, ransac_.givenPairs_);
    // The parameter count is the sign of success. Returning before the assignments keeps the
    // previous line whole when the search finds none.
    if (parameters.size() != 3) return false;
    a = parameters[0];
    b = parameters[1];
    c = parameters[2];
    return true;
}

}  // namespace geometric
