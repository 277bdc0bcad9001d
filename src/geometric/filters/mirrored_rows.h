// Row sources for the box filters: the rows of a plain buffer, and the rows of a region of a
// grey image extended by mirroring about its border pixels (column -1 is column 1, column W
// is column W - 2, rows likewise), made one at a time instead of as a padded copy.
//
// Both answer row(j, scratch): a pointer to the width() bytes of row j, either into the
// source itself or into `scratch` (at least width() bytes), valid until the next call with
// the same scratch.
#pragma once

#include <cstddef>

#include "common/image/image.h"

namespace geometric {

class BufferRows {
public:
    BufferRows(const unsigned char* pixels, int width) : pixels_(pixels), width_(width) {}
    const unsigned char* row(int j, unsigned char*) const { return pixels_ + static_cast<std::ptrdiff_t>(j) * width_; }
    int width() const { return width_; }

private:
    const unsigned char* pixels_;
    int width_;
};

class MirroredRows {
public:
    // The region's top-left corner is (x0, y0) in image coordinates and it is `width` pixels
    // wide; it may reach at most size - 1 pixels beyond each border.
    MirroredRows(const common::Image& grey, int x0, int y0, int width);
    const unsigned char* row(int j, unsigned char* scratch) const;
    int width() const { return width_; }

    // Column or row i of the extension of a side of that size.
    static int mirrored(int i, int size) {
        if (i < 0) return -i;
        if (i >= size) return 2 * size - 2 - i;
        return i;
    }

private:
    const common::Image& grey_;
    int x0_, y0_, width_;
};

}  // namespace geometric
