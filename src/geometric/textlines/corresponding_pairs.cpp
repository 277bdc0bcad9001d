/*
 * Joins left and right margin groups through the text lines both list: the right groups become a
 * map from line to group, and each line of a left group is looked up in it.
 */
#include "geometric/textlines/corresponding_pairs.h"

namespace geometric {

void CorrespondingPairs::search_corresponding_margins(const std::vector<std::vector<int>>& left,
                                                      const std::vector<std::vector<int>>& right,
                                                      std::vector<std::pair<int, int>>& pairs) const {
    // Earlier entries of pairs stay, since the results are appended without clearing.
    for (const std::vector<int>& pair : find_corresponding_margins(left, right)) pairs.emplace_back(pair[0], pair[1]);
}

std::map<int, int> CorrespondingPairs::build_map(const std::vector<std::vector<int>>& right) const {
    std::map<int, int> right_of_line;
    // emplace keeps an existing entry, so the lowest group index wins: {{4}, {4, 7}} maps 4 to 0
    // and 7 to 1.
    for (std::size_t group = 0; group < right.size(); ++group)
        for (const int line : right[group]) right_of_line.emplace(line, static_cast<int>(group));
    return right_of_line;
}

std::set<std::vector<int>> CorrespondingPairs::find_correponding(const std::vector<std::vector<int>>& left,
                                                                 const std::map<int, int>& right_of_line) const {
    // The set drops repeats when two groups share several lines, and its lexicographic order makes
    // the output ascending.
    std::set<std::vector<int>> pairs;
    for (std::size_t group = 0; group < left.size(); ++group)
        for (const int line : left[group]) {
            const auto found = right_of_line.find(line);
            if (found != right_of_line.end()) pairs.insert({static_cast<int>(group), found->second});
        }
    return pairs;
}

std::set<std::vector<int>> CorrespondingPairs::find_corresponding_margins(
    const std::vector<std::vector<int>>& left, const std::vector<std::vector<int>>& right) const {
    return find_correponding(left, build_map(right));
}

}  // namespace geometric
