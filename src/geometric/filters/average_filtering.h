// The box (mean) filter of grey images over a kw x kh window, with mirrored borders.
//
// The corner search smooths noisy pages with it before edge detection and subtracts it for
// its adaptive binarization. Three image-level forms give the same result: running column
// sums (use_opencv_algorithm, the one the engine calls), a rolling summed-area table, and
// band-wise tiling; none costs more per pixel as the window grows.
//
// Output pixel (x, y) is the mean, rounded half up, of the input over columns
// x - kw/2 .. x - kw/2 + kw - 1 and rows y - kh/2 .. y - kh/2 + kh - 1 (centred for odd sizes;
// one more column or row before the pixel than after it for even ones). Beyond the image the
// input is mirrored about the border pixel without repeating it (column -1 is column 1).
// Windows are clamped to 1 .. 2 * side - 1, the largest whose half stays within the image.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API AverageFiltering {
public:
    // Each filters the grey image `in` into `out`, which becomes a grey image of the same size
    // at 300 x 300 dpi whatever it held (a wrapped buffer of that byte count is written in
    // place; `out` may be `in`). Throws Geometricexception when `in` is not grey.
    static void use_opencv_algorithm(const common::Image& in, common::BasicImage& out, int kw, int kh);
    static void use_summed_area_table(const common::Image& in, common::BasicImage& out, int kw, int kh);
    static void use_native(const common::Image& in, common::BasicImage& out, int kw, int kh);

    // Buffer-level forms over src (src_width x src_height bytes, rows contiguous), writing
    // dst[(r + kh/2 - y_offset) * dst_width + x - x_offset] for every source row r + kh/2 and
    // column x whose whole window lies in the source; positions outside dst_width x
    // dst_height are skipped. perform_averaging rolls a summed-area table of kh + 1 rows;
    // sum_area_table sums each window directly and rounds sum / n + 0.5 in double.
    static void perform_averaging(const unsigned char* src, int src_width, int src_height, unsigned char* dst,
                                  int dst_width, int dst_height, int kw, int kh, int x_offset, int y_offset);
    static void sum_area_table(const unsigned char* src, int src_width, int src_height, unsigned char* dst,
                               int dst_width, int dst_height, int kw, int kh, int x_offset, int y_offset);
};

}  // namespace geometric
