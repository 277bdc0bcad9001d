// The 256-bin histogram of a run of grey bytes, the first pass of the global thresholds
// (Otsu's method).
//
// The fastest form counts neighbouring pairs of bytes, one counter update for every two
// pixels, and folds the pair counts into the bins; the plain form counts byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/image/kernel_path.h"

namespace geometric {

// histogram[v] = the number of bytes equal to v among the count bytes from pixels; every bin
// is written. Both kernel paths give the same counts. The fastest path works in a table of
// 65536 counters it allocates (std::bad_alloc when that fails).
void count_grey_levels(const unsigned char* pixels, std::size_t count, std::uint32_t (&histogram)[256],
                       common::KernelPath path = common::KernelPath::fastest);

}  // namespace geometric
