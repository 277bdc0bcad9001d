// GeneralLineParamEstimator: the straight-line model of the RANSAC driver. Parameters are
// the coefficients (a, b, c) of a*x + b*y + c = 0, fitted by least squares from the point
// moments; an entry agrees when its distance to the line is below the agreement distance.
//
// Only the double instantiation exists; the vanishing-point solvers fit dual points with it.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/registration/parameter_estimator.h"

namespace geometric {

template <typename T>
class OVELIN_API GeneralLineParamEstimator : public ParameterEstimator<Geocoordinate<T>, T> {
public:
    // delta: the agreement distance; its square is kept.
    explicit GeneralLineParamEstimator(T delta);
    GeneralLineParamEstimator(const GeneralLineParamEstimator&) = default;
    GeneralLineParamEstimator& operator=(const GeneralLineParamEstimator&) = default;
    ~GeneralLineParamEstimator() override = default;

    // With at least two entries: the least-squares line through them, (a, b, c) or the
    // vertical (1, 0, -mean x) when the x variance is below FLT_EPSILON (two equal entries
    // give the vertical line through them). Fewer entries leave parameters empty.
    void estimate(std::vector<Geocoordinate<T>*>& data, std::vector<T>& parameters) override;
    // The same least-squares line through all entries (any number).
    void leastSquaresEstimate(std::vector<Geocoordinate<T>*>& data, std::vector<T>& parameters) override;
    // True when the squared agreement distance exceeds the squared distance of data to the
    // line (a, b, c) of the first three parameters; false with fewer than three.
    bool agree(std::vector<T>& parameters, Geocoordinate<T>& data) override;

    // The last line produced or examined.
    const GeolineBase& line() const { return line_; }
    T squared_delta() const { return deltaSquared_; }

private:
    void fit(const std::vector<Geocoordinate<T>*>& data, std::vector<T>& parameters);

    GeolineBase line_;
    T deltaSquared_;
};

extern template class GeneralLineParamEstimator<double>;

}  // namespace geometric
