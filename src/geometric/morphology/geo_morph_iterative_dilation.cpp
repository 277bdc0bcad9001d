/*
 * Dilates a page in place by writing each round into a working buffer and copying it back. It can
 * then clear the two columns just past the width, which dilation may have blackened because it
 * treats padding bits as pixels.
 */
#include "geometric/morphology/geo_morph_iterative_dilation.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "common/image/bit_tables.h"
#include "geometric/morphology/geo_morphological.h"

namespace geometric {

GeoMorphIterativeDilation::GeoMorphIterativeDilation(int iterations, bool clear_padding)
    : iterations_(iterations), clearPadding_(clear_padding) {}

void GeoMorphIterativeDilation::dilate_image_iterative(const common::BasicImage& image) {
    unsigned char* pixels = const_cast<unsigned char*>(image.data());
    const int height = image.height();
    const int stride = image.bytes_per_line();
    if (pixels == nullptr || height <= 0 || stride <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(height) * static_cast<std::size_t>(stride);

    // The working page takes the image's own stride, so that a wrapped image of a wider
    // stride is not written past the working buffer.
    std::vector<unsigned char> work(bytes, 0);
    for (int i = 0; i < iterations_; ++i) {
        // dilate_xy ORs into work, which must not be cleared between rounds: that is how later
        // rounds keep the earlier pixels. Away from the edges, a lone pixel becomes a ring of 8,
        // then a full 5 x 5 square.
        GeoMorphological::dilate_xy(pixels, work.data(), height, stride);
        std::memcpy(pixels, work.data(), bytes);
    }

    if (!clearPadding_) return;
    const int width = image.width();
    for (const int column : {width, width + 1}) {
        // With a stride of 2 bytes, width 14 clears columns 14 and 15, width 15 only column 15,
        // and width 16 none.
        if (column < 0 || column / 8 >= stride) break;
        for (int y = 0; y < height; ++y)
            pixels[static_cast<std::size_t>(y) * stride + column / 8] &= common::bits::kClearMask[column % 8];
    }
}

}  // namespace geometric
