// Comparisons of two images: exact, tolerant and proportional equality, bit-level counts of
// differing and uncovered black pixels, and the mismatch score weighted by the distance to the
// nearest black pixel. Library binary images are compared a word of pixels at a time.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/image/image.h"
#include "common/imageutils/imageutils_internal.h"
#include "common/imageutils/packed_bits.h"

namespace common {

using namespace imageutils_internal;

namespace {

// Counts are kept in 64 bits and capped here: 50000 x 50000 differing pixels make 2500000000,
// which is reported as INT_MAX instead of wrapping to a negative number.
int saturated_int(long long count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count); }

// Whether both images can be read as row bytes laid out alike: the same type, rows served,
// binary rows at bit 0.
bool rows_alike(const Image& a, const Image& b) {
    // Testing the type of a alone is enough for has_rows, because both types are equal by then. A
    // pair refused here is compared through get_pixel instead.
    if (a.image_type() != b.image_type() || !has_rows(a.image_type())) return false;
    return a.image_type() != IMAGE_BINARY || (a.bit_offset() == 0 && b.bit_offset() == 0);
}

// Expects a pair that passed rows_alike and has equal sizes, since the width, height and type are
// taken from a alone.
bool rows_equal(const Image& a, const Image& b) {
    const int w = a.width();
    const bool binary = a.image_type() == IMAGE_BINARY;
    // A binary row of 19 pixels gives 2 whole bytes for memcmp and leaves 3 pixels for the tail
    // mask. Bits after the last pixel are left out, so padding can't make equal images differ.
    const std::size_t bytes =
        binary ? static_cast<std::size_t>(w / 8) : static_cast<std::size_t>(w) * (a.image_type() == IMAGE_RGB ? 3 : 1);
    const unsigned char tail = binary ? bits::kLeadingBits[w % 8] : 0;
    for (int y = 0; y < a.height(); ++y) {
        const unsigned char* ra = a.row(y);
        const unsigned char* rb = b.row(y);
        if (std::memcmp(ra, rb, bytes) != 0) return false;
        // The test of tail comes first so that the byte after the whole ones is read only when
        // pixels are left over in it.
        if (tail != 0 && ((ra[bytes] ^ rb[bytes]) & tail) != 0) return false;
    }
    return true;
}

// Both images must have the same size. Pairs that are not both binary with rows at bit 0 are
// compared by their get_pixel values, with no conversion between types.
long long count_differing(const Image& a, const Image& b) {
    long long count = 0;
    if (packed_at_bit_zero(a) && packed_at_bit_zero(b)) {
        for (int y = 0; y < a.height(); ++y) count += packed::count_bits(a.row(y), b.row(y), a.width(), packed::Xor{});
        return count;
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.get_pixel(x, y) != b.get_pixel(x, y) ? 1 : 0;
    return count;
}

// The first image is checked for its type only, as the callers pass the BasicImage they run on.
// The second may be any Image, so its bit offset is checked too, and it must cover the first
// because its rows are read over the first one's width and height.
void require_packed_pair(const Image& image, const Image& other) {
    require_binary(image);
    if (!packed_at_bit_zero(other)) throw geometric::Geometricexception(imageutils_messages::kNotBinary);
    require_covering(image, other);
}

// Largest difference of one channel between two colour values.
int channel_difference(unsigned int a, unsigned int b) {
    // For 0x0A1405 and 0x0C0A05 the channels differ by 0, 10 and 2, so the result is 10.
    int largest = 0;
    for (int shift = 0; shift < 24; shift += 8)
        largest =
            std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

}  // namespace

namespace imageutils_internal {

long long count_black(const Image& image) {
    long long count = 0;
    if (image.image_type() == IMAGE_BINARY) {
        for (int y = 0; y < image.height(); ++y)
            count += bits::count_set_bits(image.row(y), image.bit_offset(), image.width());
    } else if (image.image_type() == IMAGE_GRAY) {
        // Black has opposite values in the two types: a set bit in a binary image, a zero byte in
        // a grey one.
        for (int y = 0; y < image.height(); ++y) {
            const unsigned char* r = image.row(y);
            for (int x = 0; x < image.width(); ++x) count += r[x] == 0 ? 1 : 0;
        }
    }
    return count;
}

// Does no checks of its own; the caller must have established the type, the bit offset and the
// covering size.
long long count_uncovered_packed(const Image& image, const Image& other) {
    long long count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += packed::count_bits(image.row(y), other.row(y), image.width(), packed::AndNot{});
    return count;
}

}  // namespace imageutils_internal

bool BasicImage::equals(const Image& other) const {
    if (width() != other.width() || height() != other.height()) return false;
    if (rows_alike(*this, other)) return rows_equal(*this, other);
    for (int y = 0; y < image_height; ++y)
        for (int x = 0; x < image_width; ++x)
            if (get_pixel(x, y) != other.get_pixel(x, y)) return false;
    return true;
}

bool BasicImage::equals_with_tolerance(const Image& other, int tolerance) const {
    if (width() != other.width() || height() != other.height()) return false;
    // Channels are compared separately only when both images are colour. Otherwise the whole pixel
    // values are subtracted, even if one of them is a packed colour.
    const bool colour = pixel_type == IMAGE_RGB && other.image_type() == IMAGE_RGB;
    for (int y = 0; y < image_height; ++y)
        for (int x = 0; x < image_width; ++x) {
            const unsigned int a = get_pixel(x, y), b = other.get_pixel(x, y);
            // The subtraction is done in 64 bits because unsigned values would wrap: 3 - 5 would
            // become 4294967294. A difference equal to the tolerance passes.
            const long long difference = colour ? channel_difference(a, b) : std::llabs(static_cast<long long>(a) - b);
            if (difference > tolerance) return false;
        }
    return true;
}

bool BasicImage::equals_within_percentage(const Image& other, double percent) const {
    if (width() != other.width() || height() != other.height()) return false;
    const long long pixels = static_cast<long long>(image_width) * image_height;
    // Two empty images of one size match whatever the percentage. Without this return the ratio
    // would be 0 / 0, a NaN, and the comparison would fail.
    if (pixels == 0) return true;
    const long long count = count_differing(*this, other);
    // The limit is inclusive: 50 differing pixels of 200 give 0.25 and pass at 25 percent.
    return static_cast<double>(count) / static_cast<double>(pixels) <= percent / 100.0;
}

// The other image may be larger; its pixels beyond this image's width and height are not counted.
int BasicImage::count_differing_pixels(const Image& other) const {
    require_packed_pair(*this, other);
    long long count = 0;
    for (int y = 0; y < image_height; ++y)
        count += packed::count_bits(row(y), other.row(y), image_width, packed::Xor{});
    return saturated_int(count);
}

int BasicImage::count_uncovered_black_pixels(const Image& other) const {
    require_packed_pair(*this, other);
    return saturated_int(count_uncovered_packed(*this, other));
}

// Unlike the packed count, this accepts any pixel type and compares the literal values 1 here and
// 0 there, so other values add nothing.
int BasicImage::count_uncovered_black_pixels_by_pixel(const Image& other) const {
    require_covering(*this, other);
    long long count = 0;
    for (int y = 0; y < image_height; ++y)
        for (int x = 0; x < image_width; ++x) count += get_pixel(x, y) == 1 && other.get_pixel(x, y) == 0 ? 1 : 0;
    return saturated_int(count);
}

// Adds the squared distance for each differing pixel. A black pixel whose nearest black in the
// other image is 3 rings away adds 9; with none within 10 rings it adds 100.
double BasicImage::mismatch_distance_score(const Image& other) const {
    require_covering(*this, other);
    constexpr int kLimit = 10;
    double sum = 0.0;
    // The search runs in the image that lacks black at this position, since searching the other
    // one would give 0 at once. The covering check keeps (x, y) inside both.
    auto add = [&](int x, int y) {
        const bool black_here = get_pixel(x, y) == 1;
        const int d =
            black_here ? ring_distance_to_black(other, x, y, kLimit) : ring_distance_to_black(*this, x, y, kLimit);
        sum += static_cast<double>(d) * d;
    };
    if (packed_at_bit_zero(*this) && packed_at_bit_zero(other)) {
        // Only the bytes where the rows differ are looked at bit by bit.
        const int bytes = (image_width + 7) / 8;
        for (int y = 0; y < image_height; ++y) {
            const unsigned char* a = row(y);
            const unsigned char* b = other.row(y);
            for (int i = 0; i < bytes; ++i) {
                const unsigned differ = static_cast<unsigned>(a[i] ^ b[i]);
                if (differ == 0) continue;
                // The width bound drops padding bits: with 19 pixels the third byte is examined
                // only for its bits 0 to 2.
                for (int bit = 0; bit < 8 && 8 * i + bit < image_width; ++bit)
                    if (differ & bits::kSetMask[bit]) add(8 * i + bit, y);
            }
        }
        return sum;
    }
    for (int y = 0; y < image_height; ++y)
        for (int x = 0; x < image_width; ++x)
            if (get_pixel(x, y) != other.get_pixel(x, y)) add(x, y);
    return sum;
}

}  // namespace common
