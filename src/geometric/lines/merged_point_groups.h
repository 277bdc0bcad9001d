// Joining point groups: each set of linked group indices becomes one group holding the
// points of all its members.
//
// The feature stage's line creators merge text-line and margin clusters here before they
// fit lines to them.
#pragma once

#include <set>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

// merged is cleared, then filled in member order: a member in no set is copied alone; the
// first set holding a member gives one group, the concatenation of its members' points in
// increasing index order, and its members are not visited again. A member already used by
// an earlier set still adds its points to a later set that holds it. Indices of a set that
// name no member are ignored.
OVELIN_API void obtain_merged_point_groups(const std::vector<std::set<int>>& groups,
                                           const std::vector<std::vector<Geocoordinate<float>>>& members,
                                           std::vector<std::vector<Geocoordinate<float>>>& merged);

}  // namespace geometric
