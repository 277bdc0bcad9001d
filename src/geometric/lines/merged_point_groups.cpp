/*
 * Walks the members by index and emits either a lone member's points or the joined points of the
 * first set that holds it, marking joined members so they start no further group.
 */
#include "geometric/lines/merged_point_groups.h"

#include <utility>

namespace geometric {

void obtain_merged_point_groups(const std::vector<std::set<int>>& groups,
                                const std::vector<std::vector<Geocoordinate<float>>>& members,
                                std::vector<std::vector<Geocoordinate<float>>>& merged) {
    merged.clear();
    const int count = static_cast<int>(members.size());
    std::vector<bool> marked(members.size(), false);
    for (int i = 0; i < count; ++i) {
        if (marked[i]) continue;
        const std::set<int>* holder = nullptr;
        for (const std::set<int>& group : groups) {
            if (group.count(i) != 0) {
                holder = &group;
                break;
            }
        }
        if (holder == nullptr) {
            merged.push_back(members[i]);
            continue;
        }
        std::vector<Geocoordinate<float>> joined;
        // With four members and the sets {0, 2} and {2, 3}, the output is 0 + 2, then 1, then 2 +
        // 3: marks stop a member from starting a group, not from being joined again.
        for (int member : *holder) {
            if (member < 0 || member >= count) continue;
            marked[member] = true;
            joined.insert(joined.end(), members[member].begin(), members[member].end());
        }
        merged.push_back(std::move(joined));
    }
}

}  // namespace geometric
