// Measures and probes of whole images for the page-analysis, quality and edge code: the
// background noise level, the central patch, border text, blank pages, the mean byte, the
// coordinates of black pixels and a saturating difference.
//
// Grey images are indexed as unpadded rows (row(y) = buffer + width * y). Operations that
// need a layout throw Geometricexception on an image without it.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API ImageOperator {
public:
    // Noise level of the page background: the deviations of six square patches of side
    // max(7, min(h, w) / 100) (no more than the image's shorter side) at the top-left,
    // top-right, middle of the left and right sides, bottom-left and bottom-right, sorted
    // ascending; returns the third, and smallest (when not null) receives the first. Sums in
    // single precision. 0 (and smallest 0) for an image without pixels.
    // Throws Geometricexception("the image must be grey or colour") on other types.
    static float calculate_background_std(const common::BasicImage& grey, float* smallest);
    // Resets patch to the central part of the image covering about area_ratio of its area:
    // margins mx = trunc((w - w sqrt(r)) / 2) and my likewise; columns mx to w - mx and rows
    // my to h - my, both included and clamped to the image; grey, 300 x 300 dpi. A grey input
    // gives its bytes, a colour input the raw interleaved bytes from byte 3 mx of each row (one
    // a patch pixel), a binary input 0 for black and 255 for white. patch may be the input.
    // Throws Geometricexception("the image must be binary, grey or colour") on other types,
    // and the image class's reset message when the patch cannot be allocated.
    static void fetch_image_patch_central(const common::BasicImage& grey, double area_ratio, common::BasicImage& patch);
    // A black pixel in the first or last row or column of a binary image; false when empty.
    static bool image_border_contains_text(const common::BasicImage& binary);
    // Every byte of the height x bytes_per_line bytes is 0 (binary: no black pixel, padding
    // clean); true for an image without bytes.
    static bool is_complete_background(const common::BasicImage& image);
    // Mean of the buffer's bytes, summed in double; 0 for an image without bytes.
    static float mean(const common::BasicImage& image);
    // Appends x to xs and y to ys for every black pixel of a binary image, rows top to bottom
    // and pixels left to right; what the lists held stays in front. A list whose capacity is
    // below 1% of the pixels is first enlarged to that.
    static void obtain_object_coordinates(const common::BasicImage& binary, std::vector<int>& xs, std::vector<int>& ys);
    // Byte by byte, second = first - second where first >= second, else 0, over the bytes both
    // buffers hold; bytes of second beyond first's buffer are left as they were.
    static void substract(const common::BasicImage& first, common::BasicImage& second);
};

}  // namespace geometric
