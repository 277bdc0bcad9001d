#include "geometric/filters/window_sums.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace geometric {

namespace {

#if defined(__SSE2__)
// Columns c = 0, 16, 32 ... of the row, sixteen bytes at a time: running sums within 16-bit
// lanes by shifted adds, widened, then carried on from the previous block. Answers the
// columns done; running holds their total.
int add_byte_blocks(const unsigned char* __restrict line, int count, const std::uint32_t* __restrict above,
                    std::uint32_t* __restrict current, std::uint32_t& running) {
    const __m128i zero = _mm_setzero_si128();
    __m128i carry = _mm_setzero_si128();
    auto within_lanes = [](__m128i v) {
        v = _mm_add_epi16(v, _mm_slli_si128(v, 2));
        v = _mm_add_epi16(v, _mm_slli_si128(v, 4));
        return _mm_add_epi16(v, _mm_slli_si128(v, 8));
    };
    int c = 0;
    for (; c + 16 <= count; c += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + c));
        const __m128i low = within_lanes(_mm_unpacklo_epi8(bytes, zero));
        const __m128i high = within_lanes(_mm_unpacklo_epi8(_mm_srli_si128(bytes, 8), zero));
        // The first eight bytes' total joins the second eight.
        const __m128i low_total = _mm_unpackhi_epi16(_mm_shufflehi_epi16(low, 0xFF), zero);
        __m128i sums[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero), _mm_unpacklo_epi16(high, zero),
                           _mm_unpackhi_epi16(high, zero)};
        sums[2] = _mm_add_epi32(sums[2], low_total);
        sums[3] = _mm_add_epi32(sums[3], low_total);
        for (int k = 0; k < 4; ++k) {
            const __m128i s = _mm_add_epi32(sums[k], carry);
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + c + 1 + 4 * k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(current + c + 1 + 4 * k), _mm_add_epi32(a, s));
            if (k == 3) carry = _mm_shuffle_epi32(s, 0xFF);
        }
    }
    running = static_cast<std::uint32_t>(_mm_cvtsi128_si32(carry));
    return c;
}

// The same for the squares, eight bytes at a time: squared in 16-bit lanes (65025 fits),
// widened, running sums within each four lanes by shifted adds, carried on.
int add_square_blocks(const unsigned char* __restrict line, int count, const std::uint32_t* __restrict above,
                      std::uint32_t* __restrict current, std::uint32_t& running) {
    const __m128i zero = _mm_setzero_si128();
    __m128i carry = _mm_setzero_si128();
    int c = 0;
    for (; c + 8 <= count; c += 8) {
        const __m128i words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + c)), zero);
        const __m128i squares = _mm_mullo_epi16(words, words);
        const __m128i halves[2] = {_mm_unpacklo_epi16(squares, zero), _mm_unpackhi_epi16(squares, zero)};
        for (int k = 0; k < 2; ++k) {
            __m128i s = _mm_add_epi32(halves[k], _mm_slli_si128(halves[k], 4));
            s = _mm_add_epi32(s, _mm_slli_si128(s, 8));
            s = _mm_add_epi32(s, carry);
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + c + 1 + 4 * k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(current + c + 1 + 4 * k), _mm_add_epi32(a, s));
            carry = _mm_shuffle_epi32(s, 0xFF);
        }
    }
    running = static_cast<std::uint32_t>(_mm_cvtsi128_si32(carry));
    return c;
}
#endif

// current[c + 1] = above[c + 1] + the running sum of the bytes (or their squares) through c.
template <bool Squares>
void add_running(const unsigned char* __restrict line, int count, const std::uint32_t* __restrict above,
                 std::uint32_t* __restrict current, common::KernelPath path) {
    current[0] = 0;
    std::uint32_t running = 0;
    int c = 0;
#if defined(__SSE2__)
    if (path == common::KernelPath::fastest) {
        c = Squares ? add_square_blocks(line, count, above, current, running)
                    : add_byte_blocks(line, count, above, current, running);
    }
#endif
    for (; c < count; ++c) {
        const std::uint32_t value = line[c];
        running += Squares ? value * value : value;
        current[c + 1] = above[c + 1] + running;
    }
}

}  // namespace

void add_running_sums(const unsigned char* line, int count, const std::uint32_t* above, std::uint32_t* current,
                      common::KernelPath path) {
    add_running<false>(line, count, above, current, path);
}

void add_running_square_sums(const unsigned char* line, int count, const std::uint32_t* above, std::uint32_t* current,
                             common::KernelPath path) {
    add_running<true>(line, count, above, current, path);
}

void running_sums(const std::uint32_t* __restrict values, int count, std::uint32_t* __restrict running,
                  common::KernelPath path) {
    running[0] = 0;
    std::uint32_t total = 0;
    int c = 0;
#if defined(__SSE2__)
    if (path == common::KernelPath::fastest) {
        __m128i carry = _mm_setzero_si128();
        for (; c + 4 <= count; c += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + c));
            v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
            v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
            v = _mm_add_epi32(v, carry);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(running + c + 1), v);
            carry = _mm_shuffle_epi32(v, 0xFF);
        }
        total = static_cast<std::uint32_t>(_mm_cvtsi128_si32(carry));
    }
#endif
    for (; c < count; ++c) {
        total += values[c];
        running[c + 1] = total;
    }
}

// clang 14 emits no resolver for clones of a member function, so clang builds keep one form.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void RoundedMean::write_differences(int length, const std::uint32_t* __restrict running, int window,
                                    unsigned char* __restrict out) const {
    write(length, out, [running, window](int x) { return running[x + window] - running[x]; });
}

RoundedMean::RoundedMean(std::int64_t count)
    : n_(count),
      count_(static_cast<double>(count)),
      reciprocal_(1.0 / (2.0 * static_cast<double>(count))),
      count_single_(static_cast<float>(count)),
      reciprocal_single_(1.0f / (2.0f * static_cast<float>(count))) {}

}  // namespace geometric
