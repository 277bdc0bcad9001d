/*
 * Compares row addresses to choose between the image's own memory and a packed copy.
 */
#include "geometric/filters/grey_pixels.h"

#include <cstddef>
#include <cstring>

namespace geometric {

GreyPixels::GreyPixels(const common::Image& grey) : data_(grey.row(0)) {
    const int width = grey.width();
    const int height = grey.height();
    bool contiguous = true;
    // With width 5, row 2 must start 10 bytes after row 0; padded or reversed rows end the loop,
    // and a single row passes unchecked.
    for (int y = 1; y < height && contiguous; ++y)
        contiguous = grey.row(y) == data_ + static_cast<std::ptrdiff_t>(y) * width;
    if (contiguous) return;
    copy_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(copy_.data() + static_cast<std::size_t>(y) * width, grey.row(y), static_cast<std::size_t>(width));
    data_ = copy_.data();
}

}  // namespace geometric
