// Joining lists of linked indices into disjoint index sets: the text-line merging joins its
// pairs of continued point groups here, the margin-line merging its links.
#pragma once

#include <set>
#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

// Each list in order: the first set of sets holding any of its indices receives all of them,
// otherwise a new set of them is appended (sets is not emptied first). When any list joined
// a set, merge_one_overlapping_pair runs until it answers false, so that no two sets share
// an index.
OVELIN_API void unite_overlapping_index_groups(const std::vector<std::vector<int>>& lists,
                                               std::vector<std::set<int>>& sets);

// The first pair of sets i < j (by i, then j) with a common index: set j becomes their
// union and set i is removed, the others keeping their order; true. False when no two sets
// share an index.
OVELIN_API bool merge_one_overlapping_pair(std::vector<std::set<int>>& sets);

// unite_overlapping_index_groups under the name the margin-line merging uses.
inline void merge_index_sets(const std::vector<std::vector<int>>& links, std::vector<std::set<int>>& sets) {
    unite_overlapping_index_groups(links, sets);
}

}  // namespace geometric
