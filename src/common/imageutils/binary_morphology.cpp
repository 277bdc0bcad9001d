// Bit-parallel 3 x 3 dilation and erosion of packed binary images, eight pixels a byte: the
// three rows of a neighbourhood are combined byte by byte, then each byte with itself shifted
// one pixel either way, taking the bit that crosses over from the neighbouring byte. The rows
// the result needs are kept aside two at a time, so the image is rewritten in place.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "common/image/bit_tables.h"
#include "common/image/image.h"
#include "common/imageutils/imageutils_internal.h"

namespace common {

using namespace imageutils_internal;

namespace {

using Byte = unsigned char;

// out[i] = v[i] combined (op) with its neighbours one pixel to the left and to the right, the
// pixels beyond the n bytes reading as 0.
template <bool Dilate>
void combine_across(const Byte* v, Byte* out, std::size_t n) {
    auto left_of = [v](std::size_t i, Byte carry) { return static_cast<Byte>((v[i] >> 1) | (carry << 7)); };
    auto right_of = [v](std::size_t i, Byte carry) { return static_cast<Byte>((v[i] << 1) | (carry >> 7)); };
    auto put = [&](std::size_t i, Byte before, Byte after) {
        const Byte l = left_of(i, before), r = right_of(i, after);
        out[i] = Dilate ? static_cast<Byte>(v[i] | l | r) : static_cast<Byte>(v[i] & l & r);
    };
    if (n == 1) {
        put(0, 0, 0);
        return;
    }
    put(0, 0, v[1]);
    for (std::size_t i = 1; i + 1 < n; ++i) put(i, v[i - 1], v[i + 1]);
    put(n - 1, v[n - 2], 0);
}

}  // namespace

void BasicImage::dilate_3x3() {
    require_binary(*this);
    if (image_width <= 0 || image_height <= 0) return;
    const std::size_t n = static_cast<std::size_t>(stride);
    // above holds row y - 1 as it was (white above the first row), here row y as it was.
    std::vector<Byte> above(n, 0), here(n), vertical(n), white(n, 0);
    // Nothing past the last column may spread into it: the first padding bit is left out.
    const std::size_t padding_byte = static_cast<std::size_t>(image_width / 8);
    for (int y = 0; y < image_height; ++y) {
        Byte* out = row(y);
        std::memcpy(here.data(), out, n);
        const Byte* below = y + 1 < image_height ? row(y + 1) : white.data();
        for (std::size_t i = 0; i < n; ++i) vertical[i] = static_cast<Byte>(above[i] | here[i] | below[i]);
        if (padding_byte < n) vertical[padding_byte] &= bits::kClearMask[image_width % 8];
        combine_across<true>(vertical.data(), out, n);
        above.swap(here);
    }
}

void BasicImage::dilate_with_border() {
    require_binary(*this);
    BasicImage grown(image_height + 2, image_width + 2, IMAGE_BINARY, x_dpi, y_dpi);
    const double at[2] = {1.0, 1.0};
    grown.paste(*this, at);
    grown.dilate_3x3();
    swap(grown);
}

void BasicImage::erode_3x3() {
    require_binary(*this);
    if (image_width <= 0 || image_height <= 0) return;
    const std::size_t n = static_cast<std::size_t>(stride);
    // The pixel bits of a row; padding bits read as white.
    std::vector<Byte> pixels(n, 0);
    const std::size_t whole = std::min(n, static_cast<std::size_t>(image_width / 8));
    std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(whole), Byte{0xFF});
    if (whole < n) pixels[whole] = bits::kLeadingBits[image_width % 8];

    std::vector<Byte> above(row(0), row(0) + n), here(n), vertical(n);
    std::memset(row(0), 0, n);
    for (int y = 1; y + 1 < image_height; ++y) {
        Byte* out = row(y);
        std::memcpy(here.data(), out, n);
        const Byte* below = row(y + 1);
        for (std::size_t i = 0; i < n; ++i) vertical[i] = static_cast<Byte>(above[i] & here[i] & below[i] & pixels[i]);
        combine_across<false>(vertical.data(), out, n);
        above.swap(here);
    }
    std::memset(row(image_height - 1), 0, n);
}

int BasicImage::count_mismatch_after_dilation(const Image& other, const Image* substitute_for_this,
                                              const Image* substitute_for_other) const {
    const Image& behind_this = substitute_for_this != nullptr ? *substitute_for_this : *this;
    const Image& behind_other = substitute_for_other != nullptr ? *substitute_for_other : other;
    for (const Image* image : {static_cast<const Image*>(this), &other, &behind_this, &behind_other}) {
        require_binary(*image);
        require_same_size(*this, *image);
    }
    BasicImage grown_this, grown_other;
    grown_this.assign(behind_this);
    grown_this.dilate_with_border();
    grown_other.assign(behind_other);
    grown_other.dilate_with_border();
    // The counts read rows at bit 0.
    const BasicImage other_at_zero = other.bit_offset() == 0 ? BasicImage() : BasicImage(other);
    const Image& other_rows = other.bit_offset() == 0 ? other : other_at_zero;
    const long long count = count_uncovered_packed(other_rows, grown_this) + count_uncovered_packed(*this, grown_other);
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

}  // namespace common
