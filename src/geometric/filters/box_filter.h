// The box filter by running column sums: over a buffer already extended at its borders
// (box_filter_core), and over a grey image extended by mirroring, read row by row.
//
// AverageFiltering::use_opencv_algorithm, the form the corner search's smoothing calls,
// runs the second. The cost per pixel does not grow with the window. Both take a kernel
// path: the plain form or the fastest (AVX2 lanes where the processor has them), which write
// the same bytes.
#pragma once

#include "common/image/image.h"
#include "common/image/kernel_path.h"

namespace geometric {

// Box filter of a kw x kh window over src (src_width x src_height bytes, rows contiguous):
// output row j, column x is the rounded mean of source rows j..j+kh-1, columns x..x+kw-1.
// Output rows start at dst + src_width * y_offset + x_offset and follow each other every
// dst_width + 2 * x_offset bytes. Writes min(dst_height, src_height - kh + 1) rows of
// min(dst_width, src_width - kw + 1) pixels, so an even window never writes past the output;
// nothing when a window size is below 1 or beyond the source.
void box_filter_core(const unsigned char* src, int src_width, int src_height, unsigned char* dst, int dst_width,
                     int dst_height, int kw, int kh, int x_offset, int y_offset,
                     common::KernelPath path = common::KernelPath::fastest);

// The same filter over the whole grey image extended by mirroring (window at most
// 2 * side - 1, as AverageFiltering clamps it), read row by row instead of from a padded copy:
// dst (width x height bytes) receives the rounded window means, the window covering columns
// x - kw/2 .. x - kw/2 + kw - 1 and rows likewise. dst must not share the image's pixels.
void box_filter_mirrored(const common::Image& grey, unsigned char* dst, int kw, int kh,
                         common::KernelPath path = common::KernelPath::fastest);

}  // namespace geometric
