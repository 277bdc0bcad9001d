// Probes of packed binary rows given by a pointer: single pixels, runs, contour membership
// and the background level around a pixel.
//
// Used by the component, contour and page-analysis code that already walks a binary image row
// by row, so that no virtual call is made per pixel. Rows are packed most significant bit
// first, a set bit black; a row pointer points at the first byte of the row (bit offset 0).
// Coordinates are the caller's to keep inside the image.
#pragma once

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API BinaryImageOperator {
public:
    // Bit x of the row is clear (white). Inline: the probes below call it per pixel.
    static bool is_background_pixel(int x, const unsigned char* row) { return (row[x >> 3] & (0x80u >> (x & 7))) == 0; }
    // Any of the count bits from bit x on is set; false for count <= 0. A byte at a time.
    static bool check_black_run(const unsigned char* row, int x, int count);
    // Whether the pixel at (x, y), whose row is given, touches the background: a white
    // neighbour among left, right, then above (x, x - 1, x + 1), then below (same order);
    // neighbours outside the height x width image are skipped. Rows are stride bytes apart.
    // The pixel itself is not tested.
    static bool in_the_blob_contour(const unsigned char* row, int x, int y, int height, int width, int stride);
    // Mean grey value, in integer division, of the pixels on the border of the window of the
    // given radius around (x, y), clipped to the image, whose binary bit is clear; -1 when
    // there is none. Both row pointers point at row y; grey rows are width bytes apart,
    // binary rows binary_stride bytes apart. Each border pixel is visited once, also for a
    // window one row or one column wide.
    static int calculate_background_average(const unsigned char* binary_row, const unsigned char* grey_row, int x,
                                            int y, int height, int width, int binary_stride, int radius);
};

}  // namespace geometric
