/*
 * Builds index sets by linear search: a list goes into the first set it touches, so one that
 * bridges two sets leaves them overlapping until the merge loop has run.
 */
#include "geometric/textlines/index_set_union.h"

#include <algorithm>

namespace geometric {

namespace {

bool shares_an_index(const std::set<int>& set, const std::vector<int>& list) {
    return std::any_of(list.begin(), list.end(), [&set](int index) { return set.count(index) != 0; });
}

bool shares_an_index(const std::set<int>& first, const std::set<int>& second) {
    return std::any_of(first.begin(), first.end(), [&second](int index) { return second.count(index) != 0; });
}

}  // namespace

void unite_overlapping_index_groups(const std::vector<std::vector<int>>& lists, std::vector<std::set<int>>& sets) {
    bool joined = false;
    for (const std::vector<int>& list : lists) {
        auto target = std::find_if(sets.begin(), sets.end(),
                                   [&list](const std::set<int>& set) { return shares_an_index(set, list); });
        if (target == sets.end()) {
            sets.emplace_back(list.begin(), list.end());
        } else {
            target->insert(list.begin(), list.end());
            joined = true;
        }
    }
    // With lists {0,1}, {2,3} and {1,2}, the third turns the first set into {0,1,2}, and one merge
    // leaves {0,1,2,3}. Each merge removes a set, so the loop ends.
    if (joined) {
        while (merge_one_overlapping_pair(sets)) {}
    }
}

bool merge_one_overlapping_pair(std::vector<std::set<int>>& sets) {
    for (std::size_t i = 0; i < sets.size(); ++i) {
        for (std::size_t j = i + 1; j < sets.size(); ++j) {
            if (!shares_an_index(sets[i], sets[j])) continue;
            sets[j].insert(sets[i].begin(), sets[i].end());
            // Erasing shifts the later sets, so the search returns here and starts afresh on the
            // next call.
            sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

}  // namespace geometric
