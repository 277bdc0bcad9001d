// Grey rows packed into binary rows at a threshold (most significant bit first, a set bit
// black), sixteen pixels at a time where SSE2 serves.
//
// The global thresholds (Otsu, the fixed-threshold conversions) write their rows through it.
#pragma once

#include <cstddef>

#include "common/image/kernel_path.h"

namespace common {

// Packs width grey bytes into ceil(width / 8) bytes of a binary row: a pixel is set where its
// byte is at most threshold (none for a threshold below 0, all from 255 on). The bits of a
// partial last byte past the width are cleared; bytes after it are not touched. Both kernel
// paths give the same bytes.
void pack_row_at_most(const unsigned char* source, int width, unsigned char* target, int threshold,
                      KernelPath path = KernelPath::fastest);

// As pack_row_at_most, and the width source bytes are copied to copy (which does not overlap
// source) in the same pass. following: how many bytes after the row, in source and in copy
// alike, belong to the rows packed next (rows one after another); the fastest path fetches
// them into the cache ahead of use and never touches them otherwise.
void copy_and_pack_row_at_most(const unsigned char* source, int width, unsigned char* copy, unsigned char* target,
                               int threshold, KernelPath path = KernelPath::fastest, std::size_t following = 0);

}  // namespace common
