/*
 * Fits a line to a set of points for the RANSAC driver and votes on single points. Both estimating
 * calls clear the output and then share fit, while agree rebuilds the line from the parameters it
 * is given. The fitted or tested line stays in line_, so line() reflects whichever of these calls
 * last set it.
 */
#include "geometric/registration/general_line_param_estimator.h"

#include "geometric/primitives/line_fitting.h"

namespace geometric {

template <typename T>
GeneralLineParamEstimator<T>::GeneralLineParamEstimator(T delta)
    : ParameterEstimator<Geocoordinate<T>, T>(2), deltaSquared_(delta * delta) {}

// Appends the three coefficients without clearing, so callers must empty parameters first;
// otherwise agree would go on reading the older leading values.
template <typename T>
void GeneralLineParamEstimator<T>::fit(const std::vector<Geocoordinate<T>*>& data, std::vector<T>& parameters) {
    std::vector<Geocoordinate<double>> points;
    points.reserve(data.size());
    for (const Geocoordinate<T>* p : data) points.emplace_back(p->x, p->y);
    fit_line_to_points(points, line_);
    parameters.push_back(line_.a);
    parameters.push_back(line_.b);
    parameters.push_back(line_.c);
}

template <typename T>
void GeneralLineParamEstimator<T>::estimate(std::vector<Geocoordinate<T>*>& data, std::vector<T>& parameters) {
    parameters.clear();
    if (data.size() < this->numForEstimate_) return;
    fit(data, parameters);
}

template <typename T>
void GeneralLineParamEstimator<T>::leastSquaresEstimate(std::vector<Geocoordinate<T>*>& data,
                                                        std::vector<T>& parameters) {
    parameters.clear();
    fit(data, parameters);
}

template <typename T>
bool GeneralLineParamEstimator<T>::agree(std::vector<T>& parameters, Geocoordinate<T>& data) {
    if (parameters.size() < 3) return false;
    line_ = GeolineBase(parameters[0], parameters[1], parameters[2]);
    const double d = line_.distance_to_point(data.x, data.y);
    // Strict comparison: with a delta of 2, a point at distance 2 gives 4 > 4 and does not agree.
    return deltaSquared_ > d * d;
}

template class GeneralLineParamEstimator<double>;

}  // namespace geometric
