// Byte tables for packed binary rows (most significant bit first, a set bit black): single-bit
// masks, masks of leading and trailing bits, the popcount of every byte and the grey expansion
// of every byte, plus a walk over a bit range of a row a byte at a time.
//
// Shared by the image conversions and counts and by the binary row operators, so that whole
// bytes are handled at once and only the partial first and last bytes are masked.
#pragma once

#include <cstring>

#include "common/image/kernel_path.h"
#include "common/image/threshold_packing_internal.h"

namespace common {
namespace bits {

// 0x80 >> i: pixel i of a byte; kClearMask[i] is its complement.
inline constexpr unsigned char kSetMask[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
inline constexpr unsigned char kClearMask[8] = {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE};
// 0xFF >> s: the bits from position s on, s = 0..8.
inline constexpr unsigned char kFromBit[9] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0x00};
// The first n bits of a byte, n = 0..8.
inline constexpr unsigned char kLeadingBits[9] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

struct ByteTables {
    unsigned char popcount[256];
    // For bit 7 down to bit 0 of the byte: 0 where the bit is set (black), 255 where clear.
    unsigned char grey[256][8];
    // The byte with its bit order reversed: turns a comparison mask (pixel 0 in bit 0) into a
    // binary byte (pixel 0 in the most significant bit).
    unsigned char reversed[256];
};

constexpr ByteTables make_byte_tables() {
    ByteTables tables{};
    for (int b = 0; b < 256; ++b) {
        int count = 0;
        for (int i = 0; i < 8; ++i) {
            const bool set = (b & kSetMask[i]) != 0;
            count += set ? 1 : 0;
            tables.grey[b][i] = set ? 0 : 255;
        }
        tables.popcount[b] = static_cast<unsigned char>(count);
        int reversed = 0;
        for (int i = 0; i < 8; ++i) reversed |= ((b >> i) & 1) << (7 - i);
        tables.reversed[b] = static_cast<unsigned char>(reversed);
    }
    return tables;
}

inline constexpr ByteTables kByteTables = make_byte_tables();

// Packs width grey bytes into ceil(width / 8) bytes of a binary row: a pixel is set (black)
// where is_black(byte). The bits of a partial last byte past the width are cleared; bytes
// after it are not touched. is_black must be a pure function of the byte: the fastest path
// evaluates it once on every byte value (for rows of 64 pixels and more) and, where black is
// exactly the bytes at most or at least a threshold, packs sixty-four pixels at a time; the
// plain path evaluates it on each pixel. Both give the same bytes.
template <class IsBlack>
inline void pack_row(const unsigned char* source, int width, unsigned char* target, IsBlack is_black,
                     KernelPath path = KernelPath::fastest) {
#if defined(__SSE2__)
    if (path == KernelPath::fastest && width >= threshold_packing::kMinWidth) {
        namespace tp = threshold_packing;
        const tp::ThresholdShape shape = tp::threshold_shape(is_black);
        int done = 0;
        switch (shape.shape) {
            case tp::Shape::none: std::memset(target, 0, (static_cast<unsigned>(width) + 7) / 8); return;
            case tp::Shape::at_most: done = tp::pack_at_threshold<false>(source, width, target, shape.limit); break;
            case tp::Shape::at_least: done = tp::pack_at_threshold<true>(source, width, target, shape.limit); break;
            case tp::Shape::other: break;
        }
        source += done;
        target += done >> 3;
        width -= done;
    }
#else
    static_cast<void>(path);
#endif
    int x = 0;
    for (; x + 8 <= width; x += 8, source += 8) {
        unsigned byte = 0;
        for (int i = 0; i < 8; ++i) byte |= is_black(source[i]) ? kSetMask[i] : 0u;
        *target++ = static_cast<unsigned char>(byte);
    }
    if (x < width) {
        unsigned byte = 0;
        for (int i = 0; i < width - x; ++i) byte |= is_black(source[i]) ? kSetMask[i] : 0u;
        *target = static_cast<unsigned char>(byte);
    }
}

// Calls visit(byte) for the bytes covering bits [first_bit, first_bit + count) of row, each
// masked to the bits inside the range, until visit returns true. Returns whether one did;
// false for count <= 0. first_bit >= 0.
template <class Visitor>
inline bool visit_bit_range(const unsigned char* row, int first_bit, int count, Visitor visit) {
    if (count <= 0) return false;
    const unsigned char* p = row + first_bit / 8;
    const int start = first_bit % 8;
    const long long end = static_cast<long long>(start) + count;
    if (end <= 8) return visit(static_cast<unsigned char>(*p & kFromBit[start] & kLeadingBits[end]));
    if (visit(static_cast<unsigned char>(*p & kFromBit[start]))) return true;
    ++p;
    long long remaining = end - 8;
    for (; remaining >= 8; remaining -= 8, ++p)
        if (visit(*p)) return true;
    return remaining > 0 && visit(static_cast<unsigned char>(*p & kLeadingBits[remaining]));
}

// Set bits among bits [first_bit, first_bit + count) of row.
inline int count_set_bits(const unsigned char* row, int first_bit, int count) {
    int total = 0;
    visit_bit_range(row, first_bit, count, [&total](unsigned char b) {
        total += kByteTables.popcount[b];
        return false;
    });
    return total;
}

// Whether any of bits [first_bit, first_bit + count) of row is set.
inline bool any_set_bit(const unsigned char* row, int first_bit, int count) {
    return visit_bit_range(row, first_bit, count, [](unsigned char b) { return b != 0; });
}

}  // namespace bits
}  // namespace common
