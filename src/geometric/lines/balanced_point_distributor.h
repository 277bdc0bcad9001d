// BalancedPointDistributor: picks points spread evenly along a sorted list of positions, as
// a path from the first to the last point whose steps stay close to a target gap.
//
// The priority selector's uniform ranking uses it to pre-select lines spread across the
// page before pairing the strongest of them.
#pragma once

#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API BalancedPointDistributor {
public:
    double target_gap;
    int min_count;

    // target_gap = 1 / n, min_count = n / 4.
    explicit BalancedPointDistributor(int n);
    BalancedPointDistributor(const BalancedPointDistributor&) = default;
    BalancedPointDistributor& operator=(const BalancedPointDistributor&) = default;

    // positions (sorted ascending) are rescaled in place so the first is 0 and the last 1
    // (all 0 when first and last are equal). The cheapest path from the first to the last
    // point, a step costing |gap - target_gap|, is appended to chosen, which is then sorted
    // and freed of repeated indices; it always holds the first and the last point. True when
    // chosen holds at least min_count indices.
    bool perform_path_searching(std::vector<double>& positions, std::vector<int>& chosen);
};

}  // namespace geometric
