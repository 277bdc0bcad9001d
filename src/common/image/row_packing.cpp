#include "common/image/row_packing.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define OVELIN_PACKING_AVX2 1
#endif

#include "common/image/bit_tables.h"

namespace common {
namespace {

#if defined(OVELIN_PACKING_AVX2)
// How far ahead of the pixels in hand the copying pass fetches the source and the copy: a few
// rows of a page, so that both streams arrive from memory while the row in hand is packed.
constexpr std::size_t kFetchAhead = 8192;

// Thirty-two pixels a step: each group of eight bytes is reversed before the comparison mask
// is taken, so that the mask's bytes are the packed bytes, pixel 0 in the high bit.
inline __attribute__((target("avx2"))) void pack_32_at_most(const unsigned char* source, unsigned char* copy,
                                                            unsigned char* target, __m256i limit, bool copies) {
    const __m256i reverse_eights = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3,
                                                    2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    if (copies) _mm256_storeu_si256(reinterpret_cast<__m256i*>(copy), pixels);
    const __m256i v = _mm256_shuffle_epi8(pixels, reverse_eights);
    const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(v, limit), v)));
    std::memcpy(target, &mask, sizeof mask);
}

// The row thirty-two pixels a step; the bytes loaded go to copy as well when there is one,
// and then each 64 bytes of the row also fetch the source and copy bytes kFetchAhead further
// on, as far as following bytes past the row allow. Returns the pixels done (a multiple of 32).
template <bool kCopies>
__attribute__((target("avx2"))) int pack_at_most_avx2(const unsigned char* source, int width, unsigned char* copy,
                                                      unsigned char* target, unsigned char threshold,
                                                      std::size_t following) {
    const __m256i limit = _mm256_set1_epi8(static_cast<char>(threshold));
    int x = 0;
    if (kCopies) {
        const std::size_t end = static_cast<std::size_t>(width) + following;
        for (; x + 64 <= width; x += 64) {
            if (x + kFetchAhead < end) {
                _mm_prefetch(reinterpret_cast<const char*>(source + x + kFetchAhead), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(copy + x + kFetchAhead), _MM_HINT_T0);
            }
            pack_32_at_most(source + x, copy + x, target + (x >> 3), limit, true);
            pack_32_at_most(source + x + 32, copy + x + 32, target + (x >> 3) + 4, limit, true);
        }
    }
    for (; x + 32 <= width; x += 32)
        pack_32_at_most(source + x, kCopies ? copy + x : nullptr, target + (x >> 3), limit, kCopies);
    return x;
}
#endif

template <bool kCopies>
void pack_at_most(const unsigned char* source, int width, unsigned char* copy, unsigned char* target, int threshold,
                  KernelPath path, std::size_t following) {
    if (threshold < 0) threshold = -1;
    if (threshold > 255) threshold = 255;
    int x = 0;
#if defined(OVELIN_PACKING_AVX2)
    if (path == KernelPath::fastest && threshold >= 0 && has_avx2())
        x = pack_at_most_avx2<kCopies>(source, width, copy, target, static_cast<unsigned char>(threshold), following);
#else
    static_cast<void>(following);
#endif
#if defined(__SSE2__)
    // v <= t exactly where min(v, t) is v; the comparison mask has pixel 0 in bit 0.
    if (path == KernelPath::fastest && threshold >= 0) {
        const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold));
        for (; x + 16 <= width; x += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
            if (kCopies) _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + x), v);
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v)));
            target[x >> 3] = bits::kByteTables.reversed[mask & 0xFF];
            target[(x >> 3) + 1] = bits::kByteTables.reversed[mask >> 8];
        }
    }
#endif
    if (kCopies && x < width) std::memcpy(copy + x, source + x, static_cast<std::size_t>(width - x));
    const auto limit = static_cast<unsigned char>(threshold < 0 ? 0 : threshold);
    const bool none = threshold < 0;
    bits::pack_row(
        source + x, width - x, target + (x >> 3), [limit, none](unsigned char v) { return !none && v <= limit; }, path);
}

}  // namespace

void pack_row_at_most(const unsigned char* source, int width, unsigned char* target, int threshold, KernelPath path) {
    pack_at_most<false>(source, width, nullptr, target, threshold, path, 0);
}

void copy_and_pack_row_at_most(const unsigned char* source, int width, unsigned char* copy, unsigned char* target,
                               int threshold, KernelPath path, std::size_t following) {
    pack_at_most<true>(source, width, copy, target, threshold, path, following);
}

}  // namespace common
