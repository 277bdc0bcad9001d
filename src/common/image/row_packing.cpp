#include "common/image/row_packing.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/image/bit_tables.h"

namespace common {

void pack_row_at_most(const unsigned char* source, int width, unsigned char* target, int threshold, KernelPath path) {
    if (threshold < 0) threshold = -1;
    if (threshold > 255) threshold = 255;
    int x = 0;
#if defined(__SSE2__)
    // v <= t exactly where min(v, t) is v; the comparison mask has pixel 0 in bit 0.
    if (path == KernelPath::fastest && threshold >= 0) {
        const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold));
        for (; x + 16 <= width; x += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v)));
            target[x >> 3] = bits::kByteTables.reversed[mask & 0xFF];
            target[(x >> 3) + 1] = bits::kByteTables.reversed[mask >> 8];
        }
    }
#endif
    const auto limit = static_cast<unsigned char>(threshold < 0 ? 0 : threshold);
    const bool none = threshold < 0;
    bits::pack_row(source + x, width - x, target + (x >> 3),
                   [limit, none](unsigned char v) { return !none && v <= limit; });
}

}  // namespace common
