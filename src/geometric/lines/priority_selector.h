// PrioritySelector: orders pairs of candidate lines, strongest and farthest apart first.
//
// The feature stage takes the two lines that fix a vanishing point (or show two sides
// parallel) from the head of this order: text lines by their natural ranking, margin and
// slim-blob lines by the uniform ranking that first spreads the candidates across the page.
#pragma once

#include <utility>
#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API PrioritySelector {
public:
    // The uniform ranking shrinks its target gap this many times at most.
    static constexpr int MAXIMUM_GAP_TRIES = 10;

    // Number of lines that take part in the pairing.
    int top_k;

    explicit PrioritySelector(int top_k_value = 10) : top_k(top_k_value) {}
    PrioritySelector(const PrioritySelector&) = default;
    PrioritySelector& operator=(const PrioritySelector&) = default;
    ~PrioritySelector() = default;

    // weights and positions hold one entry per line. Appends the pairs (i, j) of the top_k
    // heaviest lines (i the heavier, ties in index order), ordered by weight i x weight j x
    // |position i - position j|, highest first.
    // Throws Geometricexception("the weights and positions differ in length").
    void obtain_natural_priority_array(const std::vector<double>& weights, const std::vector<double>& positions,
                                       std::vector<std::pair<int, int>>& pairs) const;

    // As the natural ranking, but over lines first chosen evenly along their positions by a
    // BalancedPointDistributor(2 x top_k) whose target gap is divided by 5 until it chooses
    // enough lines (MAXIMUM_GAP_TRIES tries at most; then the lines chosen so far are used).
    // With at most top_k + 2 lines it is the natural ranking.
    void obtain_uniform_priority_array(const std::vector<double>& weights, const std::vector<double>& positions,
                                       std::vector<std::pair<int, int>>& pairs) const;

private:
    void obtain_priority_based_on_weighting(const std::vector<double>& weights, const std::vector<int>& selected,
                                            const std::vector<double>& positions,
                                            std::vector<std::pair<int, int>>& pairs) const;
};

}  // namespace geometric
