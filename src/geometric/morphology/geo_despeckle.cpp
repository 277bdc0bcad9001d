#include "geometric/morphology/geo_despeckle.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometric/morphology/binary_output.h"

namespace geometric {
namespace {

// Pixels of the middle byte c that have a black neighbour to their left or right, taking
// the neighbours of the byte's first and last pixel from the bytes l and r beside it.
inline unsigned side_neighbours(unsigned l, unsigned c, unsigned r) {
    return ((c >> 1) | (l << 7) | (c << 1) | (r >> 7)) & 0xFFu;
}

}  // namespace

bool GeoDespeckle::removeIsolatedPixel(unsigned char* source, int height, int /*width*/, int stride,
                                       unsigned char* destination) {
    if (height <= 0 || stride <= 0) return true;
    const std::size_t row_bytes = static_cast<std::size_t>(stride);
    if (destination != source) std::memcpy(destination, source, row_bytes);
    if (height == 1) return true;

    for (int r = 1; r + 1 < height; ++r) {
        const unsigned char* up = source + (r - 1) * row_bytes;
        const unsigned char* mid = up + row_bytes;
        const unsigned char* down = mid + row_bytes;
        unsigned char* out = destination + r * row_bytes;
        out[0] = mid[0];
        // A pixel removed in place had no black neighbour, so no other pixel's test reads it
        // as black: in place and out of place give the same result.
        for (int b = 1; b + 1 < stride; ++b) {
            // Runs of white bytes are passed eight at a time.
            if (b + 9 <= stride) {
                std::uint64_t word;
                std::memcpy(&word, mid + b, sizeof word);
                if (word == 0) {
                    if (out != mid) std::memset(out + b, 0, sizeof word);
                    b += 7;
                    continue;
                }
            }
            const unsigned c = mid[b];
            if (c == 0) {
                out[b] = 0;
                continue;
            }
            const unsigned neighbours = up[b] | down[b] | side_neighbours(up[b - 1], up[b], up[b + 1]) |
                                        side_neighbours(mid[b - 1], c, mid[b + 1]) |
                                        side_neighbours(down[b - 1], down[b], down[b + 1]);
            out[b] = static_cast<unsigned char>(c & neighbours);
        }
        out[stride - 1] = mid[stride - 1];
    }

    const std::size_t last = static_cast<std::size_t>(height - 1) * row_bytes;
    if (destination != source) std::memcpy(destination + last, source + last, row_bytes);
    return true;
}

bool GeoDespeckle::removeIsolatedPixel(const common::BasicImage& input, common::BasicImage& output) {
    prepare_binary_output(input, output);
    unsigned char* source = const_cast<unsigned char*>(input.data());
    if (source == nullptr) return true;
    return removeIsolatedPixel(source, input.height(), input.width(), input.bytes_per_line(), output.data());
}

}  // namespace geometric
