// VanishingPointOutput: the answer of every vanishing-point search, from the solvers on text,
// margin and blob lines to the decision between two page edges.
//
// Registrations turn these answers into the found and parallel flags of their
// vanishing-point records.
#pragma once

#include <cstdint>

namespace geometric {

enum VanishingPointOutput : std::int32_t {
    // Too few lines, no robust line, too few inliers, or a test failed.
    VANISHING_POINT_NONE = 0,
    // Found; its coordinates were written.
    VANISHING_POINT_FOUND = 1,
    // Exactly two lines (or two inliers) that do not meet.
    VANISHING_POINT_PARALLEL_LINES = 2,
    // The previous point stands: the record receiving this answer is not changed.
    VANISHING_POINT_PREVIOUS_KEPT = 3,
    // No usable intersection: the lines are taken as parallel.
    VANISHING_POINT_TAKEN_AS_PARALLEL = 4,
    // Internal to the solvers: more than two lines, the search goes on; never returned.
    VANISHING_POINT_SEARCH_GOES_ON = 5,
};

}  // namespace geometric
