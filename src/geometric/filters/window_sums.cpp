/*
 * Builds rows of running sums over bytes, squared bytes or 32-bit values, and turns sums over
 * sliding windows into rounded byte means. Sum rows start with a zero entry, so a window's sum is
 * the difference of two entries. The vector loops handle whole blocks and hand their position and
 * running total to scalar loops that finish the row. The kernel path, and for the means also the
 * processor, decides whether the vector forms run.
 */
#include "geometric/filters/window_sums.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define OVELIN_AVX2_WINDOWS 1
// Compiles a single function for AVX2 while the rest of the file keeps the build's baseline, so
// such functions may be entered only after has_avx2() has answered true.
#define OVELIN_AVX2 __attribute__((target("avx2")))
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
    // Adds the lanes one, two and four places lower in turn: eight ones become 1, 2, 2, 2 ...,
    // then 1, 2, 3, 4, 4 ..., then 1 to 8. The largest total, 8 * 255 = 2040, fits 16 bits.
    auto within_lanes = [](__m128i v) {
        v = _mm_add_epi16(v, _mm_slli_si128(v, 2));
        v = _mm_add_epi16(v, _mm_slli_si128(v, 4));
        return _mm_add_epi16(v, _mm_slli_si128(v, 8));
    };
    int c = 0;
    for (; c + 16 <= count; c += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + c));
        const __m128i low = within_lanes(_mm_unpacklo_epi8(bytes, zero));
        // These sums restart at zero with the ninth byte, which is why low_total is added to
        // sums[2] and sums[3] below.
        const __m128i high = within_lanes(_mm_unpacklo_epi8(_mm_srli_si128(bytes, 8), zero));
        // The first eight bytes' total joins the second eight.
        const __m128i low_total = _mm_unpackhi_epi16(_mm_shufflehi_epi16(low, 0xFF), zero);
        __m128i sums[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero), _mm_unpacklo_epi16(high, zero),
                           _mm_unpackhi_epi16(high, zero)};
        sums[2] = _mm_add_epi32(sums[2], low_total);
        sums[3] = _mm_add_epi32(sums[3], low_total);
        for (int k = 0; k < 4; ++k) {
            const __m128i s = _mm_add_epi32(sums[k], carry);
            // The offset of 1 skips the leading zero entry: column c is stored at index c + 1.
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + c + 1 + 4 * k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(current + c + 1 + 4 * k), _mm_add_epi32(a, s));
            // The last lane now holds the row's total through column c + 15; it is spread over all
            // four lanes as the start of the next block.
            if (k == 3) carry = _mm_shuffle_epi32(s, 0xFF);
        }
    }
    // With fewer than sixteen bytes no block runs, so the total is zero and the scalar loop does
    // the whole row.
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
        // A square such as 65025 uses the top bit of its 16-bit lane, so the lanes are widened
        // with zeros; sign extension would make it negative.
        const __m128i halves[2] = {_mm_unpacklo_epi16(squares, zero), _mm_unpackhi_epi16(squares, zero)};
        for (int k = 0; k < 2; ++k) {
            // Two shifted adds suffice for four lanes: a, b, c, d becomes a, a+b, b+c, c+d and
            // then the full running sums.
            __m128i s = _mm_add_epi32(halves[k], _mm_slli_si128(halves[k], 4));
            s = _mm_add_epi32(s, _mm_slli_si128(s, 8));
            s = _mm_add_epi32(s, carry);
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + c + 1 + 4 * k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(current + c + 1 + 4 * k), _mm_add_epi32(a, s));
            // Unlike the byte form, the carry is renewed after each four lanes, since the two
            // halves are not joined beforehand.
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
    // Finishes the row from where the blocks stopped, or does all of it on the other path. With
    // bytes 3, 5 and above 0, 10, 20, current becomes 0, 13, 28; with squares it becomes 0, 19,
    // 54.
    for (; c < count; ++c) {
        const std::uint32_t value = line[c];
        running += Squares ? value * value : value;
        current[c + 1] = above[c + 1] + running;
    }
}

// The plain window means: one sum slid along the row, each mean as write() takes it.
template <typename Value>
void slide_window_means(const RoundedMean& mean, int length, const Value* values, int window, unsigned char* out) {
    // Without this return an empty row would still read a first window and write one byte.
    if (length <= 0) return;
    std::uint32_t sum = 0;
    for (int c = 0; c < window; ++c) sum += values[c];
    mean.write(1, out, [sum](int) { return sum; });
    for (int x = 1; x < length; ++x) {
        // The difference may wrap below zero, but adding it modulo 2^32 still gives the right sum.
        // For values 4, 6, 8, 1 and a window of 3, the sum goes from 18 to 18 + 1 - 4 = 15.
        sum += static_cast<std::uint32_t>(values[x + window - 1]) - values[x - 1];
        mean.write(1, out + x, [sum](int) { return sum; });
    }
}

#if defined(OVELIN_AVX2_WINDOWS)
// The two overloads let the templates below take 16-bit or 32-bit values; both yield eight 32-bit
// lanes.
OVELIN_AVX2 inline __m256i load_values(const std::uint16_t* p) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
OVELIN_AVX2 inline __m256i load_values(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The window means from numerators u = 4 s + 2 n + 1 (exact in float below 2^24) as bytes.
OVELIN_AVX2 inline __m256i means_of(__m256i numerators, __m256 half_reciprocal) {
    // The factor is 1 / (4n), so the result is s / n + 1/2 + 1 / (4n) truncated, which rounds
    // halves up. For n = 9, s = 40 gives 179 / 36 = 4.97, hence 4, and s = 41 gives 183 / 36 =
    // 5.08, hence 5. Sums of n bytes keep u below 2^24 up to n = 16416.
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(numerators), half_reciprocal));
}

// Eight numerators from the carried one before them: the differences of the entering and
// leaving values, times 4, summed up within the register (shifts within each 128-bit half,
// then the low half's total into the high half) and added to the carry. The carry gains the
// eight's total apart, so the chain from one step to the next is a single addition.
template <typename Value>
OVELIN_AVX2 inline __m256i next_numerators(const Value* entering, const Value* leaving, __m256i& carry) {
    __m256i d = _mm256_slli_epi32(_mm256_sub_epi32(load_values(entering), load_values(leaving)), 2);
    d = _mm256_add_epi32(d, _mm256_slli_si256(d, 4));
    d = _mm256_add_epi32(d, _mm256_slli_si256(d, 8));
    // The permute clears the low half and moves the low half's sums into the high one; the shuffle
    // then repeats their last lane, so only the upper four lanes gain it.
    d = _mm256_add_epi32(d, _mm256_shuffle_epi32(_mm256_permute2x128_si256(d, d, 0x08), 0xFF));
    const __m256i numerators = _mm256_add_epi32(d, carry);
    // Lane 7 holds the change over all eight steps. If each window grows by 1, d is 4, 8 ... 32
    // and the carry rises by 32.
    carry = _mm256_add_epi32(carry, _mm256_permutevar8x32_epi32(d, _mm256_set1_epi32(7)));
    return numerators;
}

// Numerators of eight windows of a few values summed directly.
template <typename Value>
OVELIN_AVX2 inline __m256i direct_numerators(const Value* first, int window, __m256i offset) {
    __m256i sum = load_values(first);
    // Lane i gathers values i to i + window - 1, because each load starts one value further on.
    for (int k = 1; k < window; ++k) sum = _mm256_add_epi32(sum, load_values(first + k));
    return _mm256_add_epi32(_mm256_slli_epi32(sum, 2), offset);
}

// Thirty-two means as bytes in order.
OVELIN_AVX2 inline void store_means(__m256i a, __m256i b, __m256i c, __m256i d, unsigned char* out) {
    // The packs work within 128-bit halves, leaving groups of four means in the order a, b, c, d
    // for the low halves, then a, b, c, d for the high halves. The permutation below pairs each
    // low group with its high group.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(a, b), _mm256_packus_epi32(c, d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
}

// Eight means as bytes in order.
OVELIN_AVX2 inline void store_means(__m256i a, unsigned char* out) {
    const __m256i words = _mm256_packus_epi32(a, a);
    const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    // The packed groups are 0-3, 0-3, 4-7, 4-7; the shuffle brings the first and third together in
    // the eight bytes stored.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi32(bytes, 0x08));
}

// Uses the same single-precision product and truncation as means_of, so a pixel in the tail is
// rounded like one in a vector lane.
inline unsigned char mean_of(std::uint32_t numerator, float half_reciprocal) {
    return static_cast<unsigned char>(static_cast<int>(static_cast<float>(numerator) * half_reciprocal));
}

// Windows of up to kDirectWindow values are summed directly; wider ones carry their sums.
constexpr int kDirectWindow = 5;

// Sums each window afresh, so no step waits for the one before. The values must number length +
// window - 1, as the last window starts at length - 1.
template <typename Value>
OVELIN_AVX2 void avx2_direct_window_means(int length, const Value* __restrict values, int window, std::uint32_t count,
                                          float half_reciprocal, unsigned char* __restrict out) {
    const __m256 half = _mm256_set1_ps(half_reciprocal);
    const __m256i offset = _mm256_set1_epi32(static_cast<int>(2 * count + 1));
    int x = 0;
    for (; x + 32 <= length; x += 32) {
        store_means(means_of(direct_numerators(values + x, window, offset), half),
                    means_of(direct_numerators(values + x + 8, window, offset), half),
                    means_of(direct_numerators(values + x + 16, window, offset), half),
                    means_of(direct_numerators(values + x + 24, window, offset), half), out + x);
    }
    for (; x + 8 <= length; x += 8) store_means(means_of(direct_numerators(values + x, window, offset), half), out + x);
    for (; x < length; ++x) {
        std::uint32_t sum = 0;
        for (int k = 0; k < window; ++k) sum += values[x + k];
        out[x] = mean_of(4 * sum + 2 * count + 1, half_reciprocal);
    }
}

// The first window is summed in full; after that only the change from window to window is added.
// The numerator 4 s + 2 n + 1 itself is carried, so the rounding offset is put in once and the
// changes are multiplied by 4.
template <typename Value>
OVELIN_AVX2 void avx2_window_means(int length, const Value* __restrict values, int window, std::uint32_t count,
                                   float half_reciprocal, unsigned char* __restrict out) {
    if (length <= 0) return;
    if (window <= kDirectWindow) {
        avx2_direct_window_means(length, values, window, count, half_reciprocal, out);
        return;
    }
    std::uint32_t sum = 0;
    for (int c = 0; c < window; ++c) sum += values[c];
    std::uint32_t numerator = 4 * sum + 2 * count + 1;
    out[0] = mean_of(numerator, half_reciprocal);
    const __m256 half = _mm256_set1_ps(half_reciprocal);
    // All lanes start from the numerator of window 0, the one just before the first eight computed
    // in the loop.
    __m256i carry = _mm256_set1_epi32(static_cast<int>(numerator));
    // Window x adds values[x + window - 1] and drops values[x - 1].
    const Value* entering = values + window - 1;
    const Value* leaving = values - 1;
    int x = 1;
    for (; x + 32 <= length; x += 32) {
        // Each call advances carry for the next, so these four must stay in ascending order of x.
        const __m256i a = means_of(next_numerators(entering + x, leaving + x, carry), half);
        const __m256i b = means_of(next_numerators(entering + x + 8, leaving + x + 8, carry), half);
        const __m256i c = means_of(next_numerators(entering + x + 16, leaving + x + 16, carry), half);
        const __m256i d = means_of(next_numerators(entering + x + 24, leaving + x + 24, carry), half);
        store_means(a, b, c, d, out + x);
    }
    for (; x + 8 <= length; x += 8)
        store_means(means_of(next_numerators(entering + x, leaving + x, carry), half), out + x);
    // All lanes of carry are equal, so the lowest is enough; if no block ran, it is still the
    // numerator of window 0.
    numerator = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(carry));
    for (; x < length; ++x) {
        numerator += 4 * (static_cast<std::uint32_t>(entering[x]) - leaving[x]);
        out[x] = mean_of(numerator, half_reciprocal);
    }
}
#endif

}  // namespace

// Extends a summed-area table by one row: above and current each hold count + 1 entries. An
// all-zero above gives the plain running sums of the line.
void add_running_sums(const unsigned char* line, int count, const std::uint32_t* above, std::uint32_t* current,
                      common::KernelPath path) {
    add_running<false>(line, count, above, current, path);
}

void add_running_square_sums(const unsigned char* line, int count, const std::uint32_t* above, std::uint32_t* current,
                             common::KernelPath path) {
    add_running<true>(line, count, above, current, path);
}

// Writes count + 1 entries: values 2, 7, 1 give 0, 2, 9, 10, so the window of two starting at
// index 1 sums to 10 - 2 = 8. The two arrays must not overlap.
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
    // Reads running up to index length + window - 1, one entry more than the values summed.
    // Wrapped totals cancel in the subtraction as long as a window's own sum fits 32 bits.
    write(length, out, [running, window](int x) { return running[x + window] - running[x]; });
}

template <typename Value>
void RoundedMean::window_means(int length, const Value* values, int window, unsigned char* out,
                               common::KernelPath path) const {
#if defined(OVELIN_AVX2_WINDOWS)
    if (path == common::KernelPath::fastest && common::has_avx2()) {
        // Halving 1 / (2n) gives the 1 / (4n) that matches numerators of 4 s + 2 n + 1.
        avx2_window_means(length, values, window, static_cast<std::uint32_t>(n_), 0.5f * reciprocal_single_, out);
        return;
    }
#endif
    slide_window_means(*this, length, values, window, out);
}

void RoundedMean::write_window_means(int length, const std::uint16_t* values, int window, unsigned char* out,
                                     common::KernelPath path) const {
    window_means(length, values, window, out, path);
}

void RoundedMean::write_window_means(int length, const std::uint32_t* values, int window, unsigned char* out,
                                     common::KernelPath path) const {
    window_means(length, values, window, out, path);
}

// The count is the divisor of the mean and must not be zero. The reciprocals are of twice the
// count, 1 / 18 for a count of 9, and are computed once here so that a mean costs a
// multiplication.
RoundedMean::RoundedMean(std::int64_t count)
    : n_(count),
      count_(static_cast<double>(count)),
      reciprocal_(1.0 / (2.0 * static_cast<double>(count))),
      count_single_(static_cast<float>(count)),
      reciprocal_single_(1.0f / (2.0f * static_cast<float>(count))) {}

}  // namespace geometric
