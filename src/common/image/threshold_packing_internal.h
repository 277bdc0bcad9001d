// The fast form of bits::pack_row (bit_tables.h): how a predicate on bytes falls over the 256
// byte values, and rows packed at a threshold sixty-four pixels at a time with SSE2.
//
// Internal to the image core and the stages that pack rows; no public header includes it.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace common {
namespace bits {
namespace threshold_packing {

// Rows from this width on take the fast form: shorter ones do not pay for the 256 evaluations.
constexpr int kMinWidth = 64;

enum class Shape {
    none,      // no byte black
    at_most,   // black exactly where v <= limit (all bytes for limit 255)
    at_least,  // black exactly where v >= limit, limit 1..255
    other,
};

struct ThresholdShape {
    Shape shape;
    unsigned char limit;
};

#if defined(__SSE2__)
// Moves bit i of each byte to bit 7 - i: a comparison mask (pixel 0 in bit 0) becomes packed
// bytes (pixel 0 in the most significant bit).
inline std::uint64_t reverse_bits_of_bytes(std::uint64_t m) {
    m = ((m >> 1) & 0x5555555555555555ull) | ((m & 0x5555555555555555ull) << 1);
    m = ((m >> 2) & 0x3333333333333333ull) | ((m & 0x3333333333333333ull) << 2);
    return ((m >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((m & 0x0F0F0F0F0F0F0F0Full) << 4);
}

// How many of the 256 bits (bit v in words[v / 64]) are set from bit 0 on, the rest clear;
// -1 where the set bits are not such a run (0 for no set bit).
inline int leading_run(const std::uint64_t (&words)[4]) {
    int k = 0;
    while (k < 4 && words[k] == ~0ull) ++k;
    if (k == 4) return 256;
    const std::uint64_t word = words[k];
    if ((word & (word + 1)) != 0) return -1;
    for (int j = k + 1; j < 4; ++j)
        if (words[j] != 0) return -1;
    return 64 * k + __builtin_ctzll(~word);
}

// Evaluates is_black once on every byte value and names its shape.
template <class IsBlack>
inline ThresholdShape threshold_shape(IsBlack& is_black) {
    alignas(16) unsigned char black[256];
    unsigned char v = 0;  // a byte-wide count, which the compiler evaluates sixteen values a step
    for (int i = 0; i < 256; ++i, ++v) black[i] = is_black(v) ? 1 : 0;
    // Bit v of the words is black[v]: each 0 or 1 shifted into its byte's high bit.
    std::uint64_t words[4];
    for (int w = 0; w < 4; ++w) {
        std::uint64_t word = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(black + 64 * w + 16 * k));
            const auto high_bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(lanes, 7)));
            word |= static_cast<std::uint64_t>(high_bits) << (16 * k);
        }
        words[w] = word;
    }
    const int black_run = leading_run(words);
    if (black_run == 0) return {Shape::none, 0};
    if (black_run > 0) return {Shape::at_most, static_cast<unsigned char>(black_run - 1)};
    for (std::uint64_t& word : words) word = ~word;
    const int white_run = leading_run(words);
    if (white_run > 0) return {Shape::at_least, static_cast<unsigned char>(white_run)};
    return {Shape::other, 0};
}

// How far ahead of the pixels in hand a row's source is fetched into the cache: a few rows
// of a page, so that the rows packed next arrive from memory meanwhile.
constexpr std::uintptr_t kFetchAhead = 16384;

// Sixty-four pixels from source into eight bytes at target. v <= limit exactly where v minus
// limit saturates to 0, v >= limit where limit minus v does.
template <bool kAtLeast>
inline void pack_64(const unsigned char* source, unsigned char* target, __m128i limit) {
    const __m128i zero = _mm_setzero_si128();
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16 * k));
        const __m128i excess = kAtLeast ? _mm_subs_epu8(limit, v) : _mm_subs_epu8(v, limit);
        const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(excess, zero)));
        mask |= static_cast<std::uint64_t>(lanes) << (16 * k);
    }
    mask = reverse_bits_of_bytes(mask);  // x86-64 is little-endian: byte 0 holds pixels 0..7
    std::memcpy(target, &mask, sizeof mask);
}

// Packs the whole bytes of a row of width >= 64 at the threshold; the last block of 64 ends
// at the last whole byte and may overlap the one before it. Each block also fetches the
// source kFetchAhead bytes further on into the cache, the row's end notwithstanding (a fetch
// never faults and is not a read). Returns the pixels done, width rounded down to a multiple
// of 8.
template <bool kAtLeast>
inline int pack_at_threshold(const unsigned char* source, int width, unsigned char* target, unsigned char limit) {
    const __m128i bound = _mm_set1_epi8(static_cast<char>(limit));
    const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(source) + kFetchAhead;
    int x = 0;
    for (; x + 64 <= width; x += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(ahead + static_cast<std::uintptr_t>(x)), _MM_HINT_T0);
        pack_64<kAtLeast>(source + x, target + (x >> 3), bound);
    }
    const int whole = width & ~7;
    if (x < whole) pack_64<kAtLeast>(source + whole - 64, target + ((whole - 64) >> 3), bound);
    return whole;
}
#endif

}  // namespace threshold_packing
}  // namespace bits
}  // namespace common
