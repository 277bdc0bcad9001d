/*
 * Serves rows of a mirrored region, pointing straight into the image when the columns lie inside
 * it and assembling them in scratch otherwise.
 */
#include "geometric/filters/mirrored_rows.h"

#include <algorithm>
#include <cstring>

namespace geometric {

MirroredRows::MirroredRows(const common::Image& grey, int x0, int y0, int width)
    : grey_(grey), x0_(x0), y0_(y0), width_(width) {}

const unsigned char* MirroredRows::row(int j, unsigned char* scratch) const {
    const int image_width = grey_.width();
    const unsigned char* line = grey_.row(mirrored(y0_ + j, grey_.height()));
    if (x0_ >= 0 && x0_ + width_ <= image_width) return line + x0_;
    const int inner_begin = std::max(x0_, 0);
    const int inner_end = std::min(x0_ + width_, image_width);
    // With x0 = -2 and width 5, this writes columns 2 and 1, and the copy adds 0, 1, 2; the min
    // bound stops at the region's end.
    for (int x = x0_; x < std::min(inner_begin, x0_ + width_); ++x) scratch[x - x0_] = line[mirrored(x, image_width)];
    if (inner_end > inner_begin)
        std::memcpy(scratch + (inner_begin - x0_), line + inner_begin,
                    static_cast<std::size_t>(inner_end - inner_begin));
    for (int x = std::max(inner_end, x0_); x < x0_ + width_; ++x) scratch[x - x0_] = line[mirrored(x, image_width)];
    return scratch;
}

}  // namespace geometric
