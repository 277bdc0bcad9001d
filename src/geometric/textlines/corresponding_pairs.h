// CorrespondingPairs: pairs of a left and a right margin group that share a text line (the
// line's left end joined the one, its right end the other), for the comparison of paired
// margins.
//
// MarginLineCreator asks for them once its end points are grouped.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API CorrespondingPairs {
public:
    CorrespondingPairs() = default;
    CorrespondingPairs(const CorrespondingPairs&) = default;
    CorrespondingPairs& operator=(const CorrespondingPairs&) = default;
    ~CorrespondingPairs() = default;

    // left and right list, per margin group, the indices of the text lines whose end joined
    // it. Appends each pair (left group, right group) sharing a text line once, in ascending
    // order; a text line listed by several right groups pairs with the first of them.
    void search_corresponding_margins(const std::vector<std::vector<int>>& left,
                                      const std::vector<std::vector<int>>& right,
                                      std::vector<std::pair<int, int>>& pairs) const;

private:
    // Text line -> the first right group listing it.
    std::map<int, int> build_map(const std::vector<std::vector<int>>& right) const;
    std::set<std::vector<int>> find_correponding(const std::vector<std::vector<int>>& left,
                                                 const std::map<int, int>& right_of_line) const;
    std::set<std::vector<int>> find_corresponding_margins(const std::vector<std::vector<int>>& left,
                                                          const std::vector<std::vector<int>>& right) const;
};

}  // namespace geometric
