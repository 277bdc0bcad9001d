// ParameterEstimator: the model a RANSAC driver fits, given as three operations on subsets
// of the data: an exact estimate from a minimal subset, a least-squares estimate from a
// consensus set, and whether one entry agrees with a set of parameters.
//
// The vanishing-point solvers fit lines through dual points with GeneralLineParamEstimator.
#pragma once

#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

template <typename T, typename S>
class OVELIN_API ParameterEstimator {
public:
    explicit ParameterEstimator(unsigned int count) : numForEstimate_(count) {}
    ParameterEstimator(const ParameterEstimator&) = default;
    ParameterEstimator(ParameterEstimator&&) = default;
    ParameterEstimator& operator=(const ParameterEstimator&) = default;
    ParameterEstimator& operator=(ParameterEstimator&&) = default;
    virtual ~ParameterEstimator() = default;

    // Exact estimate from a subset; parameters is cleared first and left empty when the
    // subset cannot give one.
    virtual void estimate(std::vector<T*>& data, std::vector<S>& parameters) = 0;
    // Estimate from a consensus set; parameters is cleared first.
    virtual void leastSquaresEstimate(std::vector<T*>& data, std::vector<S>& parameters) = 0;
    // Whether one entry agrees with the parameters.
    virtual bool agree(std::vector<S>& parameters, T& data) = 0;

    // Entries one exact estimate needs.
    unsigned int numForEstimate() const { return numForEstimate_; }

protected:
    unsigned int numForEstimate_;
};

}  // namespace geometric
