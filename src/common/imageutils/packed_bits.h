// Word and byte kernels over packed binary rows (most significant bit first, a set bit black)
// shared by the toolkit's binary operations: combining a bit range of one row into another at
// any alignment, filling a bit range, counting the set bits of a combination of two rows, and
// big-endian word loads whose bit order is the pixel order. Internal to the toolkit.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/image/bit_tables.h"

namespace common {
namespace packed {

// The eight bytes from p as one word, pixel 0 of p[0] in the most significant bit.
inline std::uint64_t load_be64(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return __builtin_bswap64(word);
}

inline void store_be64(unsigned char* p, std::uint64_t word) {
    word = __builtin_bswap64(word);
    std::memcpy(p, &word, 8);
}

// Word j of a row's first width pixels (pixel 64j in the most significant bit), the bits
// after the width cleared. Reads only the ceil(width / 8) bytes that hold pixels.
inline std::uint64_t pixel_word(const unsigned char* row, int j, int width) {
    const long long first = 8LL * j;
    const long long bytes = (width + 7LL) / 8;
    std::uint64_t word = 0;
    if (first + 8 <= bytes) {
        word = load_be64(row + first);
    } else {
        for (int k = 0; k < 8; ++k) word = (word << 8) | (first + k < bytes ? row[first + k] : 0u);
    }
    const long long remaining = width - 64LL * j;
    if (remaining < 64) word &= ~0ull << (64 - remaining);
    return word;
}

// Words of pixel_word that cover a row of width pixels.
inline int pixel_words(int width) { return width <= 0 ? 0 : (width + 63) / 64; }

// Calls visit(column) for each set bit of word j of a row, left to right.
template <class Visitor>
inline void for_each_set_bit(std::uint64_t word, int j, Visitor visit) {
    const int base = 64 * j;
    while (word != 0) {
        const int lead = __builtin_clzll(word);
        visit(base + lead);
        word &= ~(0x8000000000000000ull >> lead);
    }
}

// Set bits of a word (the target is plain x86-64, without a popcount instruction).
inline int popcount64(std::uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}

// Byte operators for combine_bits and count_bits: the new destination byte from the
// destination byte d and the source byte s (count_bits: the bits to count).
struct Copy {
    template <class T>
    T operator()(T, T s) const {
        return s;
    }
};
struct Or {
    template <class T>
    T operator()(T d, T s) const {
        return d | s;
    }
};
struct And {
    template <class T>
    T operator()(T d, T s) const {
        return d & s;
    }
};
struct AndNot {
    template <class T>
    T operator()(T d, T s) const {
        return d & ~s;
    }
};
struct Xor {
    template <class T>
    T operator()(T d, T s) const {
        return d ^ s;
    }
};

// Combines the count bits of src from bit src_bit with the count bits of dst from bit dst_bit:
// each destination bit of the range becomes op(destination, source); every other bit of dst is
// kept. Whole bytes are combined; the source is realigned with two shifts a byte when the two
// ranges start at different bit positions. Only bytes holding bits of the two ranges are read.
// dst and src must not overlap.
template <class Op>
void combine_bits(unsigned char* dst, long long dst_bit, const unsigned char* src, long long src_bit, long long count,
                  Op op) {
    if (count <= 0) return;
    dst += dst_bit >> 3;
    src += src_bit >> 3;
    const int d0 = static_cast<int>(dst_bit & 7);
    const int s0 = static_cast<int>(src_bit & 7);
    const long long end = d0 + count;       // one past the range, in bits from dst[0]
    const long long last = (end - 1) >> 3;  // last destination byte of the range
    const long long src_last = (s0 + count - 1) >> 3;
    const int delta = s0 - d0;  // source bit of destination bit 0, -7..7
    const int shift = delta & 7;
    const long long offset = delta < 0 ? -1 : 0;  // source byte of destination byte k: k + offset

    // The source bits that line up with destination byte k; bytes outside the source range
    // read as 0 (used for the two edge bytes only).
    auto guarded = [&](long long k) -> unsigned char {
        const long long i = k + offset;
        const unsigned hi = (i >= 0 && i <= src_last) ? src[i] : 0u;
        if (shift == 0) return static_cast<unsigned char>(hi);
        const unsigned lo = (i + 1 >= 0 && i + 1 <= src_last) ? src[i + 1] : 0u;
        return static_cast<unsigned char>((hi << shift) | (lo >> (8 - shift)));
    };
    auto edge = [&](long long k, unsigned char mask) {
        const unsigned char d = dst[k];
        const unsigned char r = op(d, guarded(k));
        dst[k] = static_cast<unsigned char>((d & ~mask) | (r & mask));
    };

    if (last == 0) {
        edge(0, static_cast<unsigned char>(bits::kFromBit[d0] & bits::kLeadingBits[end]));
        return;
    }
    edge(0, bits::kFromBit[d0]);
    const unsigned char* s = src + offset;
    if (shift == 0) {
        for (long long k = 1; k < last; ++k) dst[k] = op(dst[k], s[k]);
    } else {
        const int back = 8 - shift;
        for (long long k = 1; k < last; ++k)
            dst[k] = op(dst[k], static_cast<unsigned char>((s[k] << shift) | (s[k + 1] >> back)));
    }
    edge(last, bits::kLeadingBits[end - 8 * last]);
}

// Sets (black) or clears the count bits of row from bit first; other bits are kept.
inline void fill_bits(unsigned char* row, long long first, long long count, bool black) {
    if (count <= 0) return;
    row += first >> 3;
    const int b0 = static_cast<int>(first & 7);
    const long long end = b0 + count;
    const long long last = (end - 1) >> 3;
    const unsigned char value = black ? 0xFF : 0x00;
    auto edge = [&](long long k, unsigned char mask) {
        row[k] = static_cast<unsigned char>((row[k] & ~mask) | (value & mask));
    };
    if (last == 0) {
        edge(0, static_cast<unsigned char>(bits::kFromBit[b0] & bits::kLeadingBits[end]));
        return;
    }
    edge(0, bits::kFromBit[b0]);
    if (last > 1) std::memset(row + 1, value, static_cast<std::size_t>(last - 1));
    edge(last, bits::kLeadingBits[end - 8 * last]);
}

// Set bits of op(a, b) over the first width bits of two rows (bit 0 of each is pixel 0),
// eight bytes at a time; bits after the width are not counted.
template <class Op>
long long count_bits(const unsigned char* a, const unsigned char* b, int width, Op op) {
    if (width <= 0) return 0;
    const int full = width >> 3;
    long long total = 0;
    int i = 0;
    for (; i + 8 <= full; i += 8) {
        std::uint64_t wa, wb;
        std::memcpy(&wa, a + i, 8);
        std::memcpy(&wb, b + i, 8);
        total += popcount64(op(wa, wb));
    }
    for (; i < full; ++i) total += bits::kByteTables.popcount[static_cast<unsigned char>(op(a[i], b[i]))];
    if (width & 7) {
        const unsigned char tail = static_cast<unsigned char>(op(a[full], b[full]) & bits::kLeadingBits[width & 7]);
        total += bits::kByteTables.popcount[tail];
    }
    return total;
}

}  // namespace packed
}  // namespace common
