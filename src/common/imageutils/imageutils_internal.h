// Checks and small pieces shared by the source files of the image toolkit: the refusals of
// images of the wrong type or size, the access to packed rows at bit 0, and the ring search
// for the nearest black pixel. Internal to the toolkit.
#pragma once

#include "common/image/geometricexception.h"
#include "common/image/image.h"
#include "common/image/image_messages.h"
#include "common/imageutils/imageutils_messages.h"

namespace common {
namespace imageutils_internal {

inline void require_binary(const Image& image) {
    if (image.image_type() != IMAGE_BINARY) throw geometric::Geometricexception(imageutils_messages::kNotBinary);
}

inline void require_grey(const Image& image) {
    if (image.image_type() != IMAGE_GRAY) throw geometric::Geometricexception(imageutils_messages::kNotGrey);
}

// Binary, grey or colour: the types whose rows the image class serves.
inline bool has_rows(ImageType type) { return type == IMAGE_BINARY || type == IMAGE_GRAY || type == IMAGE_RGB; }

inline void require_rows(const Image& image) {
    if (!has_rows(image.image_type())) throw geometric::Geometricexception(image_messages::kNotBinaryGreyOrColour);
}

// Throws unless other has at least image's rows and columns.
inline void require_covering(const Image& image, const Image& other) {
    if (other.width() < image.width() || other.height() < image.height())
        throw geometric::Geometricexception(imageutils_messages::kTooSmall);
}

inline void require_same_size(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height())
        throw geometric::Geometricexception(imageutils_messages::kSizeMismatch);
}

// A binary image whose rows begin at bit 0, so that its bytes line up with a library image's.
inline bool packed_at_bit_zero(const Image& image) {
    return image.image_type() == IMAGE_BINARY && image.bit_offset() == 0;
}

// Chebyshev distance from (x, y) to the nearest pixel whose get_pixel is 1: 0 at such a pixel,
// else the first d in 1..limit whose square ring, clipped to the image, holds one (searched
// top row, bottom row, left column, right column), else limit. (x, y) inside the image.
int ring_distance_to_black(const Image& image, int x, int y, int limit);

// Pixels black in image and white in other at the same position, over image's width and
// height; both binary with rows at bit 0, other at least as large.
long long count_uncovered_packed(const Image& image, const Image& other);

// Black pixels of an image in 64 bits: set bits of a binary image (from its bit offset), zero
// bytes of a grey one, 0 for other types.
long long count_black(const Image& image);

// The four moment statistics from the sums over n black pixels: means sum / n and deviations
// sqrt((sum of squares - sum * sum / n) / n) + 0.25, in double; all four 0 when n is 0 or
// either variance comes out negative.
void finish_black_moments(unsigned long long n, unsigned long long sum_x, unsigned long long sum_y,
                          unsigned long long sum_x_squared, unsigned long long sum_y_squared, double& mean_x,
                          double& mean_y, double& deviation_x, double& deviation_y);

// Copies every row of a grey image into the grey image out (of its size), then calls
// f(above, here, below, out_row) for each row between the first and the last.
template <class F>
void for_inner_grey_rows(const Image& image, BasicImage& out, F f) {
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        const unsigned char* here = image.row(y);
        unsigned char* row = out.row(y);
        for (int x = 0; x < image.width(); ++x) row[x] = here[x];
        if (y > 0 && y + 1 < h) f(image.row(y - 1), here, image.row(y + 1), row);
    }
}

}  // namespace imageutils_internal
}  // namespace common
