// RANSAC: the robust fitting driver over a ParameterEstimator. It draws minimal subsets
// (or takes given index pairs first), lets every entry vote, keeps the largest consensus
// set and refits the model to it by least squares.
//
// Deterministic: the draws come from a RandomGenerator re-created with seed 0 at every
// call, so equal inputs always give equal inliers and parameters. The vanishing-point
// solvers reach it through GeoRansacLine.
#pragma once

#include <utility>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/registration/parameter_estimator.h"

namespace geometric {

template <typename T, typename S>
class OVELIN_API RANSAC {
public:
    RANSAC() = default;
    RANSAC& operator=(const RANSAC&) { return *this; }
    RANSAC& operator=(RANSAC&&) { return *this; }

    // Share of the data (0 to 1) in the best consensus set. parameters then holds the
    // estimator's least-squares estimate over that set and inliers its indices, ascending.
    // No estimator, fewer entries than it needs, or probability outside (0, 1): 0, no tries,
    // inliers empty and parameters untouched. When no subset finds a vote both stay empty.
    // With use_given_pairs the first tries take their two entries from given_pairs, in
    // order (a pair naming an entry outside the data ends its try); then subsets are drawn
    // and the adaptive number of tries is offset by the number of pairs. Repeated subsets
    // count as tries without an estimate.
    // The number of tries follows the probability rule on the share of the best consensus
    // so far, never taking a share below 5 %: at most the tries that find a 5 % consensus
    // with the given probability (1840 for two entries at 0.99, with the pairs' offset once
    // they are used up), and never more than the distinct subsets. The result is that of
    // the unbounded rule whenever it asks for no more tries than that: for two entries and
    // 0.99 always up to 61 entries, and whenever a 5 % consensus turns up within the first
    // 1840 tries.
    static double compute(std::vector<S>& parameters, ParameterEstimator<T, S>* estimator, std::vector<T>& data,
                          double probability, std::vector<int>& inliers, bool use_given_pairs,
                          const std::vector<std::pair<int, int>>& given_pairs);

    // Number of k-subsets of n entries, 4294967295 when that does not fit in 32 bits; 0
    // when k > n.
    static unsigned int choose(unsigned int n, unsigned int k);
};

extern template class RANSAC<Geocoordinate<double>, double>;

}  // namespace geometric
