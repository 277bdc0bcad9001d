/*
 * Moves each source pixel to the position with its coordinates exchanged, tile by tile, with the
 * pixel size fixed at compile time. The entry point checks the type, secures the source pixels and
 * reshapes the output before the copy starts.
 */
#include "geometric/filters/transpose.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "common/image/geometricexception.h"
#include "geometric/filters/filters_messages.h"

namespace geometric {
namespace {

// Square tiles keep both the rows read and the rows written in cache.
constexpr int kTile = 32;

template <int Bytes>
void transpose_pixels(const common::Image& in, common::BasicImage& out) {
    const int width = in.width();
    const int height = in.height();
    unsigned char* const first = out.data();
    // A source column becomes an output row, so output rows lie height pixels apart.
    const std::ptrdiff_t out_stride = static_cast<std::ptrdiff_t>(height) * Bytes;
    for (int y0 = 0; y0 < height; y0 += kTile) {
        const int y1 = std::min(y0 + kTile, height);
        for (int x0 = 0; x0 < width; x0 += kTile) {
            // The last tile is cut short: a side of 70 gives tiles of 32, 32 and 6.
            const int x1 = std::min(x0 + kTile, width);
            for (int y = y0; y < y1; ++y) {
                const unsigned char* line = in.row(y);
                for (int x = x0; x < x1; ++x) {
                    // On a grey page of height 3, pixel x = 4, y = 1 lands at byte 4 * 3 + 1 = 13.
                    unsigned char* target = first + x * out_stride + static_cast<std::ptrdiff_t>(y) * Bytes;
                    for (int b = 0; b < Bytes; ++b) target[b] = line[static_cast<std::ptrdiff_t>(x) * Bytes + b];
                }
            }
        }
    }
}

}  // namespace

void Transpose::perform_transpose(const common::Image& in, common::BasicImage& out) {
    const common::ImageType type = in.image_type();
    if (type != common::IMAGE_GRAY && type != common::IMAGE_RGB)
        throw Geometricexception(filters_messages::kTransposeNeedsGreyOrColour);
    std::unique_ptr<common::BasicImage> copy;
    // The reset below would disturb pixels still to be read if both images share a buffer.
    if (out.data() != nullptr && out.data() == in.row(0)) copy.reset(new common::BasicImage(in));
    const common::Image& source = copy ? *copy : in;
    const int width = std::max(source.width(), 0);
    const int height = std::max(source.height(), 0);
    out.reset(width, height, type, source.y_resolution(), source.x_resolution());
    if (type == common::IMAGE_GRAY) transpose_pixels<1>(source, out);
    else transpose_pixels<3>(source, out);
}

}  // namespace geometric
