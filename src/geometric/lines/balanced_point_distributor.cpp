/*
 * Rescales the positions, finds the cheapest chain of forward steps between the two ends by
 * dynamic programming over all earlier points, and walks the predecessors back to collect the
 * indices. The work grows with the square of the number of positions. Indices already in chosen
 * take part in the sort and in the final count.
 */
#include "geometric/lines/balanced_point_distributor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace geometric {

BalancedPointDistributor::BalancedPointDistributor(int n) : target_gap(1.0 / n), min_count(n / 4) {}

bool BalancedPointDistributor::perform_path_searching(std::vector<double>& positions, std::vector<int>& chosen) {
    const std::size_t n = positions.size();
    if (n > 0) {
        const double first = positions.front();
        const double range = positions.back() - first;
        for (double& p : positions) p = range == 0.0 ? 0.0 : (p - first) / range;

        // Every point starts with the first as predecessor, so the walk back ends at point 0
        // even where no cost was finite.
        std::vector<double> cost(n, DBL_MAX);
        std::vector<std::size_t> predecessor(n, 0);
        cost[0] = 0.0;
        for (std::size_t j = 1; j < n; ++j) {
            for (std::size_t i = j; i-- > 0;) {
                const double candidate = cost[i] + std::fabs((positions[j] - positions[i]) - target_gap);
                // The comparison is strict and i runs downwards, so among equal costs the nearest
                // predecessor wins.
                if (candidate < cost[j]) {
                    cost[j] = candidate;
                    predecessor[j] = i;
                }
            }
        }
        for (std::size_t k = n - 1; k != 0; k = predecessor[k]) chosen.push_back(static_cast<int>(k));
        chosen.push_back(0);
    }
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return static_cast<int>(chosen.size()) >= min_count;
}

}  // namespace geometric
