// BasicImage byte operations and statistics: thresholding, saturation, inversion, fills,
// combining with masks, black-pixel counts, extreme values and the sequential row readers.
// Straight byte loops over whole rows; binary counts go through the popcount table.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "common/image/bit_tables.h"
#include "common/image/image.h"
#include "common/image/image_internal.h"

namespace common {
namespace {

// Rows and bytes a row that this image and the others all have; 0 rows when one of them has
// no addressable rows.
struct Overlap {
    int rows;
    std::size_t bytes;
};

// Takes the smallest row count and row length of the images, so callers can index them all without
// further checks: 100 rows of 13 bytes against 80 rows of 20 gives 80 rows of 13.
Overlap overlap_of(const BasicImage& self, std::initializer_list<const Image*> others) {
    int rows = self.height();
    int bytes = self.bytes_per_line();
    if (self.data() == nullptr || self.row(0) == nullptr) rows = 0;
    for (const Image* other : others) {
        rows = std::min(rows, other->height());
        bytes = std::min(bytes, other->bytes_per_line());
        if (other->row(0) == nullptr) rows = 0;
    }
    // Negative sizes become 0 before the cast, since a negative int turned into size_t would be a
    // huge loop bound.
    return {std::max(rows, 0), static_cast<std::size_t>(std::max(bytes, 0))};
}

}  // namespace

void BasicImage::threshold_in_place(unsigned char threshold, bool inverse) {
    if (buffer == nullptr || image_height <= 0 || image_width <= 0) return;
    // Widened before multiplying, as 70000 x 70000 pixels already exceeds 32 bits.
    const std::uint64_t pixels = static_cast<std::uint64_t>(image_height) * static_cast<std::uint64_t>(image_width);
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(pixels, buffer_size));
    const unsigned char below = inverse ? 255 : 0;
    const unsigned char other = inverse ? 0 : 255;
    // The threshold itself belongs to the upper side: at 128, 127 becomes 0 and 128 becomes 255,
    // or the reverse when inverse. Threshold 0 puts every byte on the upper side.
    for (std::size_t i = 0; i < count; ++i) buffer[i] = buffer[i] < threshold ? below : other;
    clear_padding_bits();
}

void BasicImage::add_saturated(unsigned char value) {
    const Overlap all = overlap_of(*this, {});
    for (int y = 0; y < all.rows; ++y) {
        unsigned char* r = row(y);
        // The addition is done in int, so 250 + 10 is 260 and clamps to 255 instead of wrapping to
        // 4.
        for (std::size_t i = 0; i < all.bytes; ++i) r[i] = static_cast<unsigned char>(std::min(r[i] + value, 255));
    }
    clear_padding_bits();
}

void BasicImage::invert_buffer() {
    if (buffer == nullptr) return;
    for (std::uint32_t i = 0; i < buffer_size; ++i) buffer[i] = static_cast<unsigned char>(~buffer[i]);
    // Inverting turns clear padding bits into set ones, which later byte-wise readers would take
    // for black pixels.
    clear_padding_bits();
}

// Compares raw bytes, so a colour image yields its largest single channel and a binary one its
// largest packed byte. Without addressable rows the result is 0.
unsigned char BasicImage::maximum_value() const {
    const Overlap all = overlap_of(*this, {});
    unsigned char best = 0;
    for (int y = 0; y < all.rows; ++y) {
        const unsigned char* r = row(y);
        for (std::size_t i = 0; i < all.bytes; ++i) {
            best = std::max(best, r[i]);
            if (best == 255) return best;
        }
    }
    return best;
}

std::array<unsigned char, 3> BasicImage::brightest_rgb_pixel() const {
    image_internal::require_type(*this, IMAGE_RGB);
    std::array<unsigned char, 3> brightest = {0, 0, 0};
    if (buffer == nullptr) return brightest;
    unsigned best = 0;
    for (int y = 0; y < image_height; ++y) {
        const unsigned char* p = row(y);
        for (int x = 0; x < image_width; ++x, p += 3) {
            const unsigned luminance = weighted_grey(p[0], p[1], p[2]);
            // The strict comparison keeps the first of equally bright pixels. A pixel whose
            // luminance truncates to 0, such as (0, 0, 5), never replaces the initial black.
            if (luminance <= best) continue;
            best = luminance;
            brightest = {p[0], p[1], p[2]};
            if (best == 255) return brightest;
        }
    }
    return brightest;
}

// Black in the mask selects other, white keeps this image. Black is a set bit in binary but 0 in
// grey, hence the two mirrored formulas: grey 200 with other 30 becomes 30 under mask 0 and stays
// 200 under mask 255. Grey mask values in between mix the bits of both. Bytes outside the common
// area keep their values, apart from cleared padding.
void BasicImage::combine_with_mask(const Image& other, const Image& mask) {
    if (pixel_type != IMAGE_BINARY && pixel_type != IMAGE_GRAY) return;
    const Overlap all = overlap_of(*this, {&other, &mask});
    for (int y = 0; y < all.rows; ++y) {
        unsigned char* r = row(y);
        const unsigned char* o = other.row(y);
        const unsigned char* m = mask.row(y);
        if (pixel_type == IMAGE_BINARY) {
            for (std::size_t i = 0; i < all.bytes; ++i)
                r[i] = static_cast<unsigned char>((r[i] & ~m[i]) | (o[i] & m[i]));
        } else {
            for (std::size_t i = 0; i < all.bytes; ++i)
                r[i] = static_cast<unsigned char>((o[i] & ~m[i]) | (r[i] & m[i]));
        }
    }
    // A wider other image can bring its pixels into this image's padding bits.
    clear_padding_bits();
}

// A pixel stays black only where both images are black: AND on set bits for binary, OR for grey,
// where 0 | 0 is 0 and 0 | 255 is 255. AND cannot set a clear bit, so clean padding stays clean
// without another pass.
void BasicImage::intersect_black(const Image& other) {
    if (pixel_type != IMAGE_BINARY && pixel_type != IMAGE_GRAY) return;
    const Overlap all = overlap_of(*this, {&other});
    for (int y = 0; y < all.rows; ++y) {
        unsigned char* r = row(y);
        const unsigned char* o = other.row(y);
        if (pixel_type == IMAGE_BINARY) {
            for (std::size_t i = 0; i < all.bytes; ++i) r[i] &= o[i];
        } else {
            for (std::size_t i = 0; i < all.bytes; ++i) r[i] |= o[i];
        }
    }
}

void BasicImage::fill_black() {
    if (buffer == nullptr) return;
    if (pixel_type == IMAGE_BINARY) {
        std::memset(buffer, 0xFF, buffer_size);
        // The fill sets padding bits too, so they are cleared again; fill_white writes zeros and
        // needs no such step.
        clear_padding_bits();
    } else if (pixel_type == IMAGE_GRAY || pixel_type == IMAGE_RGB) {
        std::memset(buffer, 0, buffer_size);
    }
}

void BasicImage::fill_white() {
    if (buffer == nullptr) return;
    if (pixel_type == IMAGE_BINARY) std::memset(buffer, 0, buffer_size);
    else if (pixel_type == IMAGE_GRAY || pixel_type == IMAGE_RGB) std::memset(buffer, 0xFF, buffer_size);
}

int BasicImage::count_black_pixels() const {
    const Overlap all = overlap_of(*this, {});
    int total = 0;
    if (pixel_type == IMAGE_BINARY) {
        const int offset = bit_offset();
        // Counting is bounded by the pixel width from the row's starting bit, so padding is not
        // counted here, unlike in row_black_counts.
        for (int y = 0; y < all.rows; ++y) total += bits::count_set_bits(row(y), offset, image_width);
    } else if (pixel_type == IMAGE_GRAY) {
        for (int y = 0; y < all.rows; ++y) {
            const unsigned char* r = row(y);
            total += static_cast<int>(std::count(r, r + all.bytes, static_cast<unsigned char>(0)));
        }
    }
    return total;
}

// Gets its count through get_pixel one column at a time, so it stops at the image width. Types
// other than binary and grey give 0.
int BasicImage::count_black_pixels_by_pixel() const {
    if (pixel_type != IMAGE_BINARY && pixel_type != IMAGE_GRAY) return 0;
    const unsigned int black = pixel_type == IMAGE_BINARY ? 1u : 0u;
    const Overlap all = overlap_of(*this, {});
    int total = 0;
    for (int y = 0; y < all.rows; ++y)
        for (int x = 0; x < image_width; ++x) total += get_pixel(x, y) == black ? 1 : 0;
    return total;
}

// Sums set bits over the full stride without checking the type, so the counts mean black pixels
// only for a binary image whose padding is clear.
void BasicImage::row_black_counts(std::vector<int>& counts) const {
    counts.assign(static_cast<std::size_t>(std::max(image_height, 0)), 0);
    if (buffer == nullptr || stride <= 0) return;
    const std::size_t row_bytes = static_cast<std::size_t>(stride);
    // Only rows the buffer holds completely are read; the counts of further rows stay 0. The
    // stride check above also protects this division.
    const std::size_t rows = std::min<std::size_t>(counts.size(), buffer_size / row_bytes);
    for (std::size_t y = 0; y < rows; ++y) {
        const unsigned char* r = buffer + y * row_bytes;
        int total = 0;
        for (std::size_t i = 0; i < row_bytes; ++i) total += bits::kByteTables.popcount[r[i]];
        counts[y] = total;
    }
}

// Zeroes what lies after the last pixel of each binary row, and does nothing for other types.
// Operations that write whole bytes call it last, because row_black_counts and
// ImageOperator::is_complete_background read padding as well.
void BasicImage::clear_padding_bits() {
    if (pixel_type != IMAGE_BINARY || buffer == nullptr || stride <= 0 || image_width < 0) return;
    const std::size_t row_bytes = static_cast<std::size_t>(stride);
    const std::size_t height = static_cast<std::size_t>(std::max(image_height, 0));
    const std::size_t rows = std::min<std::size_t>(height, buffer_size / row_bytes);
    const std::size_t whole = static_cast<std::size_t>(image_width / 8);
    const int partial = image_width % 8;
    for (std::size_t y = 0; y < rows; ++y) {
        unsigned char* r = buffer + y * row_bytes;
        std::size_t first_clear = whole;
        // For width 19 and stride 4, byte 2 keeps its top three bits and byte 3 is zeroed. The
        // increment moves past the masked byte so that the memset does not erase its pixels.
        if (partial != 0 && whole < row_bytes) r[first_clear++] &= bits::kLeadingBits[partial];
        if (first_clear < row_bytes) std::memset(r + first_clear, 0, row_bytes - first_clear);
    }
}

// Zero marks a type or width the sequential readers do not serve, and makes both of them return
// false.
std::size_t BasicImage::reader_row_bytes() const {
    if (image_width <= 0) return 0;
    if (pixel_type == IMAGE_GRAY) return static_cast<std::size_t>(image_width);
    if (pixel_type == IMAGE_RGB) return 3 * static_cast<std::size_t>(image_width);
    return 0;
}

bool BasicImage::read_first_row(unsigned char* destination) {
    // The cursor is set before the checks, so it is rewound even when the call returns false. The
    // destination needs room for reader_row_bytes() bytes.
    current_row = buffer;
    const std::size_t length = reader_row_bytes();
    if (buffer == nullptr || length == 0 || image_height <= 0 || length > buffer_size) return false;
    std::memcpy(destination, buffer, length);
    return true;
}

// Advances the cursor first and then copies, so it points at the row delivered last. A null
// cursor, as assign_gray_from_binary leaves it, gives false until read_first_row is called.
bool BasicImage::read_next_row(unsigned char* destination) {
    const std::size_t length = reader_row_bytes();
    if (buffer == nullptr || current_row == nullptr || length == 0) return false;
    // Rows follow one another `length` bytes apart; the last one starts at (height - 1) x length.
    const std::size_t height = static_cast<std::size_t>(std::max(image_height, 0));
    const std::size_t end = std::min<std::size_t>(buffer_size, length * height);
    // Addresses are compared as integers because ordering pointers into different buffers is not
    // defined; a cursor outside the current buffer is refused.
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(current_row);
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(buffer);
    if (at < start || at - start >= end) return false;
    const std::size_t next = static_cast<std::size_t>(at - start) + length;
    // With grey rows of 100 bytes and height 3, end is 300; from offset 200 the next row would end
    // at 400, so the call fails. The cursor does not move, and repeated calls keep returning
    // false.
    if (next + length > end) return false;
    current_row = buffer + next;
    std::memcpy(destination, current_row, length);
    return true;
}

}  // namespace common
