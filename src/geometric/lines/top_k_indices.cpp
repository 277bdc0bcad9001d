/*
 * Sorts values paired with their indices and appends the leading k to the caller's lists. The
 * index-only form runs the same code and drops the values.
 */
#include "geometric/lines/top_k_indices.h"

#include <algorithm>
#include <utility>

namespace geometric {

// Both comparators are strict, as the sort requires; equal values compare false either way, which
// lets the stable sort keep their index order. NaN has no place in such an order and must not be
// passed.
bool descending_comparator(double a, double b) { return a > b; }

bool ascending_comparator(double a, double b) { return a < b; }

int obtain_top_k_values_and_indices(const std::vector<double>& values, std::vector<double>& sorted_values,
                                    std::vector<int>& indices, int k, DoubleComparator comparator) {
    std::vector<std::pair<double, int>> ranked;
    ranked.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) ranked.emplace_back(values[i], static_cast<int>(i));
    std::stable_sort(ranked.begin(), ranked.end(),
                     [comparator](const std::pair<double, int>& a, const std::pair<double, int>& b) {
        return comparator(a.first, b.first);
    });
    // Clamps to the available range: 3 values with k = 10 give 3, and k = -1 gives 0.
    const int count = std::max(0, std::min(static_cast<int>(ranked.size()), k));
    for (int i = 0; i < count; ++i) {
        sorted_values.push_back(ranked[i].first);
        indices.push_back(ranked[i].second);
    }
    return count;
}

void obtain_top_k_indices(const std::vector<double>& values, std::vector<int>& indices, int k,
                          DoubleComparator comparator) {
    std::vector<double> sorted_values;
    obtain_top_k_values_and_indices(values, sorted_values, indices, k, comparator);
}

}  // namespace geometric
