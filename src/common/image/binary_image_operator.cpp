/*
 * Examines packed binary rows in place, reaching other rows by stepping the given row pointer by a
 * multiple of the stride. The methods keep no state and write nothing, so calls are independent of
 * each other.
 */
#include "common/image/binary_image_operator.h"

#include <algorithm>
#include <cstddef>

#include "common/image/bit_tables.h"

namespace geometric {

bool BinaryImageOperator::check_black_run(const unsigned char* row, int x, int count) {
    return common::bits::any_set_bit(row, x, count);
}

bool BinaryImageOperator::in_the_blob_contour(const unsigned char* row, int x, int y, int height, int width,
                                              int stride) {
    const bool has_left = x > 0, has_right = x < width - 1;
    if (has_left && is_background_pixel(x - 1, row)) return true;
    if (has_right && is_background_pixel(x + 1, row)) return true;
    const auto touches = [&](const unsigned char* r) {
        return is_background_pixel(x, r) || (has_left && is_background_pixel(x - 1, r)) ||
               (has_right && is_background_pixel(x + 1, r));
    };
    // The height tests come first so that the pointer is never stepped to a row outside the image.
    if (y > 0 && touches(row - stride)) return true;
    return y < height - 1 && touches(row + stride);
}

int BinaryImageOperator::calculate_background_average(const unsigned char* binary_row, const unsigned char* grey_row,
                                                      int x, int y, int height, int width, int binary_stride,
                                                      int radius) {
    const int x0 = std::max(x - radius, 0), x1 = std::min(x + radius + 1, width);
    const int y0 = std::max(y - radius, 0), y1 = std::min(y + radius + 1, height);
    // Empty after clipping, for example with a negative radius or a centre far outside the image.
    if (x1 <= x0 || y1 <= y0) return -1;
    int sum = 0, count = 0;
    const auto visit = [&](int yy, int xx) {
        const std::ptrdiff_t dy = yy - y;
        if (!is_background_pixel(xx, binary_row + dy * binary_stride)) return;
        sum += grey_row[dy * width + xx];
        ++count;
    };
    // The border is walked as top row, side columns, bottom row. Radius 2 away from the edges
    // gives 5 + 3 * 2 + 5 = 16 pixels; radius 1 at (0, 0) is clipped to 2 x 2 and gives 4.
    const int last_row = y1 - 1, last_column = x1 - 1;
    for (int xx = x0; xx <= last_column; ++xx) visit(y0, xx);
    for (int yy = y0 + 1; yy < last_row; ++yy) {
        visit(yy, x0);
        if (last_column > x0) visit(yy, last_column);
    }
    if (last_row > y0)
        for (int xx = x0; xx <= last_column; ++xx) visit(last_row, xx);
    return count == 0 ? -1 : sum / count;
}

}  // namespace geometric
