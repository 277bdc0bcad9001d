// Indices of the k best values of a list under a chosen order, and the two orders on
// doubles that the line rankings use.
//
// The priority selector takes its strongest lines here; the line-segment corner detector
// orders side candidates by their position with it.
#pragma once

#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

using DoubleComparator = bool (*)(double, double);

// a before b when a > b.
OVELIN_API bool descending_comparator(double a, double b);
// a before b when a < b.
OVELIN_API bool ascending_comparator(double a, double b);

// Appends the indices of the first min(n, k) values in comparator order; equal values keep
// their index order. A k of 0 or below appends nothing.
OVELIN_API void obtain_top_k_indices(const std::vector<double>& values, std::vector<int>& indices, int k,
                                     DoubleComparator comparator);

// As obtain_top_k_indices, also appending the values in that order to sorted_values; returns
// the number of entries appended to each list.
OVELIN_API int obtain_top_k_values_and_indices(const std::vector<double>& values, std::vector<double>& sorted_values,
                                               std::vector<int>& indices, int k, DoubleComparator comparator);

}  // namespace geometric
