/*
 * Ranks pairs of lines by the product of their weights and their distance. The natural ranking
 * picks the top_k heaviest lines and scores their pairs. The uniform ranking first thins the lines
 * by position, runs the natural ranking on that subset, and translates the resulting indices back
 * to the caller's. Both append to pairs, so entries already there stay in front.
 */
#include "geometric/lines/priority_selector.h"

#include <algorithm>
#include <cmath>

#include "common/image/geometricexception.h"
#include "geometric/lines/balanced_point_distributor.h"
#include "geometric/lines/lines_messages.h"
#include "geometric/lines/top_k_indices.h"

namespace geometric {

namespace {

// Indices taken from weights are also used on positions without a bounds check, so the lengths
// must agree.
void check_lengths(const std::vector<double>& weights, const std::vector<double>& positions) {
    if (weights.size() != positions.size()) throw Geometricexception(lines_messages::kWeightsAndPositionsDiffer);
}

struct WeightedLinePair {
    double score;
    int first;
    int second;
};

}  // namespace

void PrioritySelector::obtain_priority_based_on_weighting(const std::vector<double>& weights,
                                                          const std::vector<int>& selected,
                                                          const std::vector<double>& positions,
                                                          std::vector<std::pair<int, int>>& pairs) const {
    std::vector<WeightedLinePair> ranked;
    for (std::size_t a = 0; a < selected.size(); ++a) {
        // Starting b after a forms each pair once: 10 selected lines give 45 pairs.
        for (std::size_t b = a + 1; b < selected.size(); ++b) {
            const int i = selected[a];
            const int j = selected[b];
            // Weights 3 and 2 at positions 10 and 40 score 3 * 2 * 30 = 180; two lines at the same
            // position score 0.
            ranked.push_back({weights[i] * weights[j] * std::fabs(positions[i] - positions[j]), i, j});
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const WeightedLinePair& x, const WeightedLinePair& y) { return x.score > y.score; });
    pairs.reserve(pairs.size() + ranked.size());
    for (const WeightedLinePair& p : ranked) pairs.emplace_back(p.first, p.second);
}

void PrioritySelector::obtain_natural_priority_array(const std::vector<double>& weights,
                                                     const std::vector<double>& positions,
                                                     std::vector<std::pair<int, int>>& pairs) const {
    check_lengths(weights, positions);
    std::vector<int> selected;
    obtain_top_k_indices(weights, selected, top_k, descending_comparator);
    obtain_priority_based_on_weighting(weights, selected, positions, pairs);
}

void PrioritySelector::obtain_uniform_priority_array(const std::vector<double>& weights,
                                                     const std::vector<double>& positions,
                                                     std::vector<std::pair<int, int>>& pairs) const {
    check_lengths(weights, positions);
    // The sum is formed in long long so that a very large top_k cannot overflow.
    if (static_cast<long long>(weights.size()) <= static_cast<long long>(top_k) + 2) {
        obtain_natural_priority_array(weights, positions, pairs);
        return;
    }

    std::vector<double> sorted_positions;
    std::vector<int> order;
    // Asking for all positions makes order a full permutation: order[k] is the original index of
    // the k-th smallest position.
    obtain_top_k_values_and_indices(positions, sorted_positions, order, static_cast<int>(positions.size()),
                                    ascending_comparator);

    BalancedPointDistributor distributor(2 * top_k);
    std::vector<int> chosen;
    // The search runs before the count is tested, so there are at most 10 searches with 9
    // reductions of the gap between them, and chosen holds the outcome of the last one.
    for (int tries = 1; !distributor.perform_path_searching(sorted_positions, chosen) && tries < MAXIMUM_GAP_TRIES;
         ++tries) {
        distributor.target_gap /= 5.0;
    }

    std::vector<int> lines;
    std::vector<double> sub_weights;
    std::vector<double> sub_positions;
    for (int k : chosen) {
        // chosen holds ranks in the sorted positions, which order turns back into line indices.
        const int line = order[k];
        lines.push_back(line);
        sub_weights.push_back(weights[line]);
        sub_positions.push_back(positions[line]);
    }
    // Only pairs appended from here on hold subset indices; remapping earlier entries would
    // corrupt them.
    const std::size_t first_new = pairs.size();
    obtain_natural_priority_array(sub_weights, sub_positions, pairs);
    for (std::size_t p = first_new; p < pairs.size(); ++p) {
        // If lines is {4, 9, 15}, the subset pair (2, 0) becomes (15, 4).
        pairs[p].first = lines[pairs[p].first];
        pairs[p].second = lines[pairs[p].second];
    }
}

}  // namespace geometric
