#include "geometric/filters/box_filter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "geometric/filters/mirrored_rows.h"
#include "geometric/filters/window_sums.h"

namespace geometric {
namespace {

template <typename Sum>
void add_row(const unsigned char* __restrict line, int count, Sum* __restrict column) {
    for (int c = 0; c < count; ++c) column[c] += line[c];
}

template <typename Sum>
void replace_row(const unsigned char* __restrict entering, const unsigned char* __restrict leaving, int count,
                 Sum* __restrict column) {
    for (int c = 0; c < count; ++c) column[c] += static_cast<Sum>(entering[c]) - static_cast<Sum>(leaving[c]);
}

// The 32-bit form, compiled also for AVX2 and chosen at run time.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void replace_row(const unsigned char* __restrict entering, const unsigned char* __restrict leaving, int count,
                 std::uint32_t* __restrict column) {
    for (int c = 0; c < count; ++c) column[c] += static_cast<std::uint32_t>(entering[c]) - leaving[c];
}

#if defined(__x86_64__) && defined(__GNUC__)
#define OVELIN_AVX2_COLUMNS 1
// The 16-bit form sixteen columns at a time, for column sums below 2^16; the fastest path
// runs it only where the processor has AVX2.
__attribute__((target("avx2"))) void replace_row_avx2(const unsigned char* __restrict entering,
                                                      const unsigned char* __restrict leaving, int count,
                                                      std::uint16_t* __restrict column) {
    int c = 0;
    for (; c + 16 <= count; c += 16) {
        const __m256i in = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entering + c)));
        const __m256i out = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(leaving + c)));
        __m256i* sums = reinterpret_cast<__m256i*>(column + c);
        _mm256_storeu_si256(sums, _mm256_add_epi16(_mm256_loadu_si256(sums), _mm256_sub_epi16(in, out)));
    }
    replace_row(entering + c, leaving + c, count - c, column + c);
}
#endif

#if defined(OVELIN_AVX2_COLUMNS)
// Windows of up to kRowSumsWindow pixels on each side over pages at least 16 pixels wide,
// where the processor has AVX2: each row's window sums along the row first, then their sums
// down the columns, in one pass over the row. The row sums (below 2^15) are 16-bit, sixteen
// windows a step by sums within the register carried on from the window before; they wait
// in a ring of kh rows until they leave the column window, and the column sums are carried
// as RoundedMean's single-precision numerators 4 s + 2 n + 1, in 32-bit lanes. Each step
// takes sixteen columns from each half of the row (the halves overlap on odd widths, whose
// shared columns are written twice with the same bytes), so every lane stays within its
// 128-bit half of the register.
constexpr int kRowSumsWindow = 128;
// Rows of windows this narrow sum their column sums directly (RoundedMean::write_window_means),
// which costs less.
constexpr int kNarrowWindow = 5;
// How many rows ahead the image rows are fetched.
constexpr int kPrefetchRows = 8;

bool fits_row_sums(int width, int kw, int kh) {
    return width >= 16 && kw > kNarrowWindow && kw <= kRowSumsWindow && kh <= kRowSumsWindow &&
           static_cast<std::int64_t>(kw) * kh <= RoundedMean::kSinglePrecisionLimit;
}

__attribute__((target("avx2"))) inline __m256i load_halves(const unsigned char* low, const unsigned char* high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// Running sums of the 16-bit lanes within each 128-bit half.
__attribute__((target("avx2"))) inline __m256i sums_within_halves(__m256i d) {
    d = _mm256_add_epi16(d, _mm256_slli_si256(d, 2));
    d = _mm256_add_epi16(d, _mm256_slli_si256(d, 4));
    return _mm256_add_epi16(d, _mm256_slli_si256(d, 8));
}

// Four times the signed 16-bit value in the low (high) half of each 32-bit lane, as int32:
// a multiply-add, which keeps the lanes off the shift unit.
__attribute__((target("avx2"))) inline __m256i four_times_low_words(__m256i v) {
    return _mm256_madd_epi16(v, _mm256_set1_epi32(4));
}
__attribute__((target("avx2"))) inline __m256i four_times_high_words(__m256i v) {
    return _mm256_madd_epi16(v, _mm256_set1_epi32(4 << 16));
}

// The sum of count bytes, sixteen at a time.
unsigned sum_of_bytes(const unsigned char* bytes, int count) {
    __m128i sums = _mm_setzero_si128();
    int c = 0;
    for (; c + 16 <= count; c += 16)
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + c)),
                                                _mm_setzero_si128()));
    unsigned total = static_cast<unsigned>(_mm_cvtsi128_si32(sums)) +
                     static_cast<unsigned>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    for (; c < count; ++c) total += bytes[c];
    return total;
}

// Rows extended by mirroring for their row sums, two at a time: byte i is the row's column
// i - 1 - hx mirrored, byte 0 is zero (the row sum of column -1 starts there), W + kw bytes in
// all. A row is made while the one before it is read (the steps along that row copy the
// next one's columns), so that no read waits on the writes of the same bytes.
class ExtendedRows {
public:
    ExtendedRows(int width, int kw)
        : width_(width), hx_(kw / 2), size_(width + kw), bytes_(2 * static_cast<std::size_t>(size_)) {}

    // The mirrored ends of the row, byte 0 included.
    void make_ends(const unsigned char* __restrict line, int which) {
        unsigned char* __restrict to = writable(which);
        to[0] = 0;
        for (int i = 0; i < hx_; ++i) to[1 + i] = line[hx_ - i];
        unsigned char* const after = to + 1 + hx_ + width_;
        for (int i = 0; i < size_ - 1 - hx_ - width_; ++i) after[i] = line[width_ - 2 - i];
    }

    // The whole row.
    void make(const unsigned char* __restrict line, int which) {
        make_ends(line, which);
        std::memcpy(inner(which), line, static_cast<std::size_t>(width_));
    }

    const unsigned char* row(int which) const { return bytes_.data() + static_cast<std::size_t>(which) * size_; }
    // Where column 0 of the row lies.
    unsigned char* inner(int which) { return writable(which) + 1 + hx_; }

private:
    unsigned char* writable(int which) { return bytes_.data() + static_cast<std::size_t>(which) * size_; }

    int width_, hx_, size_;
    std::vector<unsigned char> bytes_;
};

// One step along a row: columns x .. x + 15 of each half, from the extended row's bytes
// entering (at x + kw) and leaving (at x) the row sums of those columns. The lanes keep the
// even and the odd columns apart, so that the bytes widen and narrow again by masks and
// shifts: the running sums go over pairs of neighbouring steps, the odd columns' row sums
// are theirs and the even columns' are one step short of them.
struct RowSumsStep {
    __m256i carry;  // the row sum of the column before each half's first, in every lane of it
    std::uint16_t* slot;
    std::int32_t* numerators;
    unsigned char* out;
    int second;
    // The next row and where its columns go in its extended row; null after the last row.
    const unsigned char* next_line;
    unsigned char* next_inner;

    __attribute__((target("avx2"), always_inline)) inline void operator()(int x, const unsigned char* entering_first,
                                                                          const unsigned char* entering_second,
                                                                          const unsigned char* leaving_first,
                                                                          const unsigned char* leaving_second,
                                                                          __m256 half_reciprocal) {
        const __m256i low_bytes = _mm256_set1_epi16(0x00FF);
        const __m256i last_word = _mm256_set1_epi16(0x0F0E);
        const __m256i entering = load_halves(entering_first, entering_second);
        const __m256i leaving = load_halves(leaving_first, leaving_second);
        if (next_line != nullptr) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(next_inner + x),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(next_line + x)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(next_inner + second + x),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(next_line + second + x)));
        }
        const __m256i even_steps =
            _mm256_sub_epi16(_mm256_and_si256(entering, low_bytes), _mm256_and_si256(leaving, low_bytes));
        const __m256i odd_steps = _mm256_sub_epi16(_mm256_srli_epi16(entering, 8), _mm256_srli_epi16(leaving, 8));
        const __m256i pairs = sums_within_halves(_mm256_add_epi16(even_steps, odd_steps));
        const __m256i odd_sums = _mm256_add_epi16(pairs, carry);
        const __m256i even_sums = _mm256_sub_epi16(odd_sums, odd_steps);
        carry = _mm256_add_epi16(carry, _mm256_shuffle_epi8(pairs, last_word));

        // The row sums that leave the column window wait in the slot the entering ones take.
        __m256i* const kept = reinterpret_cast<__m256i*>(slot + 2 * x);
        const __m256i even_change = _mm256_sub_epi16(even_sums, _mm256_loadu_si256(kept));
        const __m256i odd_change = _mm256_sub_epi16(odd_sums, _mm256_loadu_si256(kept + 1));
        _mm256_storeu_si256(kept, even_sums);
        _mm256_storeu_si256(kept + 1, odd_sums);

        // Lane k of change k' holds column 4 k + k' of its half.
        __m256i* const carried = reinterpret_cast<__m256i*>(numerators + 2 * x);
        const __m256i changes[4] = {four_times_low_words(even_change), four_times_low_words(odd_change),
                                    four_times_high_words(even_change), four_times_high_words(odd_change)};
        __m256i bytes = _mm256_setzero_si256();
        for (int k = 0; k < 4; ++k) {
            const __m256i n = _mm256_add_epi32(_mm256_loadu_si256(carried + k), changes[k]);
            _mm256_storeu_si256(carried + k, n);
            const __m256i mean = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(n), half_reciprocal));
            bytes = _mm256_or_si256(bytes, k == 0 ? mean : _mm256_slli_epi32(mean, 8 * k));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + second + x), _mm256_extracti128_si256(bytes, 1));
    }
};

__attribute__((target("avx2"))) void filter_by_row_sums_avx2(const common::Image& grey, unsigned char* dst, int kw,
                                                             int kh) {
    const int width = grey.width();
    const int height = grey.height();
    const int hy = kh / 2;
    const RoundedMean mean(static_cast<std::int64_t>(kw) * kh);
    // The first half is columns 0 .. half - 1, the second second .. width - 1.
    const int half = ((width + 1) / 2 + 15) / 16 * 16;
    const int second = width - half;
    const std::size_t lanes = 2 * static_cast<std::size_t>(half);
    // The row sum of column x is the sum of the extended row's bytes x + 1 .. x + kw.
    ExtendedRows extended(width, kw);
    // The numerators and the ring start on cache lines, so that no 32-byte access splits one.
    const std::size_t ring_size = static_cast<std::size_t>(kh) * lanes;
    std::vector<unsigned char> storage(lanes * sizeof(std::int32_t) + ring_size * sizeof(std::uint16_t) + 64);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(storage.data());
    std::int32_t* const numerators = reinterpret_cast<std::int32_t*>(storage.data() + (64 - address % 64) % 64);
    std::uint16_t* const ring = reinterpret_cast<std::uint16_t*>(numerators + lanes);
    std::fill(numerators, numerators + lanes, static_cast<std::int32_t>(2 * kw * kh + 1));
    std::fill(ring, ring + ring_size, std::uint16_t{0});
    std::vector<unsigned char> unused(static_cast<std::size_t>(width));
    const __m256 half_reciprocal = _mm256_set1_ps(mean.half_single_reciprocal());
    // Row t of the column windows' sequence is image row t - hy mirrored; output row t - kh + 1
    // is complete once row t has entered.
    const int rows = height + kh - 1;
    auto image_row = [&](int t) { return grey.row(MirroredRows::mirrored(t - hy, height)); };
    extended.make(image_row(0), 0);
    for (int t = 0; t < rows; ++t) {
        const unsigned char* const next_line = t + 1 < rows ? image_row(t + 1) : nullptr;
        if (next_line != nullptr) extended.make_ends(next_line, (t + 1) % 2);
        // The page is far larger than the caches: the image row a few rows ahead is fetched early.
        if (t + kPrefetchRows < rows) {
            const unsigned char* const ahead = image_row(t + kPrefetchRows);
            for (int c = 0; c < width; c += 64) _mm_prefetch(reinterpret_cast<const char*>(ahead + c), _MM_HINT_T0);
        }
        const unsigned char* const e = extended.row(t % 2);
        const __m256i carry = _mm256_setr_m128i(_mm_set1_epi16(static_cast<short>(sum_of_bytes(e, kw))),
                                                _mm_set1_epi16(static_cast<short>(sum_of_bytes(e + second, kw))));
        std::uint16_t* const slot = ring + static_cast<std::size_t>(t % kh) * lanes;
        unsigned char* const out = t >= kh - 1 ? dst + static_cast<std::ptrdiff_t>(t - kh + 1) * width : unused.data();
        RowSumsStep step{carry, slot, numerators, out, second, next_line, extended.inner((t + 1) % 2)};
        for (int x = 0; x < half; x += 16)
            step(x, e + kw + x, e + kw + second + x, e + x, e + second + x, half_reciprocal);
    }
}
#endif

// How a row's window means are made from its column sums.
enum class RowMeans {
    running_sums,  // running sums of the 32-bit column sums, then write_differences
    sliding,       // one 64-bit sum slid along the row (windows beyond the 32-bit range)
    windows,       // RoundedMean::write_window_means on the path given
};

// Column is the type of the column sums, Sum that of the window sums. Sum is uint32 when
// every window sum stays below 2^31 (the common case: window sums are exact differences of
// the running sums, which may wrap), int64 otherwise; Column is uint16 when the column sums
// stay below 2^16. Rows is a row source (mirrored_rows.h); `margin` columns beyond each side
// of it are mirrored, which needs no more than copying column sums, a column's mirror having
// the same window.
template <typename Column, typename Sum, RowMeans Means, typename Rows>
void filter_by_column_sums(const Rows& rows, int margin, unsigned char* first_row, std::ptrdiff_t stride,
                           int output_rows, int columns, int kw, int kh, common::KernelPath path) {
    const RoundedMean mean(static_cast<std::int64_t>(kw) * kh);
    const int inner = rows.width();
    const int used_columns = columns + kw - 1;
    std::vector<Column> column_sums(static_cast<std::size_t>(inner) + 2 * static_cast<std::size_t>(margin), 0);
    std::vector<Sum> running(Means == RowMeans::running_sums ? static_cast<std::size_t>(used_columns) + 1 : 0);
    std::vector<unsigned char> scratch(2 * static_cast<std::size_t>(inner));
    unsigned char* const entering_scratch = scratch.data();
    unsigned char* const leaving_scratch = scratch.data() + inner;
    Column* padded = column_sums.data();
    Column* column = padded + margin;
    for (int y = 0; y < kh; ++y) add_row(rows.row(y, entering_scratch), inner, column);
    for (int j = 0; j < output_rows; ++j) {
        if (j > 0) {
            const unsigned char* entering = rows.row(j + kh - 1, entering_scratch);
            const unsigned char* leaving = rows.row(j - 1, leaving_scratch);
#if defined(OVELIN_AVX2_COLUMNS)
            if constexpr (sizeof(Column) == 2) {
                if (path == common::KernelPath::fastest && common::has_avx2()) {
                    replace_row_avx2(entering, leaving, inner, column);
                } else {
                    replace_row(entering, leaving, inner, column);
                }
            } else
#endif
            {
                replace_row(entering, leaving, inner, column);
            }
        }
        for (int k = 0; k < margin; ++k) {
            column[-1 - k] = column[1 + k];
            column[inner + k] = column[inner - 2 - k];
        }
        unsigned char* out = first_row + j * stride;
        if constexpr (Means == RowMeans::windows) {
            mean.write_window_means(columns, padded, kw, out, path);
        } else if constexpr (Means == RowMeans::running_sums) {
            running_sums(padded, used_columns, running.data());
            mean.write_differences(columns, running.data(), kw, out);
        } else {
            Sum s = 0;
            for (int c = 0; c < kw; ++c) s += padded[c];
            out[0] = mean(s);
            for (int x = 1; x < columns; ++x) {
                s += padded[x + kw - 1] - padded[x - 1];
                out[x] = mean(s);
            }
        }
    }
}

// The plain path keeps 32-bit column sums and their running sums (64-bit sums beyond them);
// the fastest, on processors with AVX2, takes the window means of windows up to 8192 pixels
// straight from the column sums, which are 16-bit where they fit.
template <typename Rows>
void filter(const Rows& rows, int margin, unsigned char* first_row, std::ptrdiff_t stride, int output_rows, int columns,
            int kw, int kh, common::KernelPath path) {
    const std::int64_t n = static_cast<std::int64_t>(kw) * kh;
    if (path == common::KernelPath::fastest && common::has_avx2() && n <= RoundedMean::kSinglePrecisionLimit) {
        if (255 * kh <= UINT16_MAX)
            filter_by_column_sums<std::uint16_t, std::uint32_t, RowMeans::windows>(rows, margin, first_row, stride,
                                                                                   output_rows, columns, kw, kh, path);
        else
            filter_by_column_sums<std::uint32_t, std::uint32_t, RowMeans::windows>(rows, margin, first_row, stride,
                                                                                   output_rows, columns, kw, kh, path);
    } else if (255 * n <= INT32_MAX) {
        filter_by_column_sums<std::uint32_t, std::uint32_t, RowMeans::running_sums>(rows, margin, first_row, stride,
                                                                                    output_rows, columns, kw, kh, path);
    } else {
        filter_by_column_sums<std::int64_t, std::int64_t, RowMeans::sliding>(rows, margin, first_row, stride,
                                                                             output_rows, columns, kw, kh, path);
    }
}

}  // namespace

void box_filter_core(const unsigned char* src, int src_width, int src_height, unsigned char* dst, int dst_width,
                     int dst_height, int kw, int kh, int x_offset, int y_offset, common::KernelPath path) {
    if (src == nullptr || dst == nullptr || kw < 1 || kh < 1 || kw > src_width || kh > src_height) return;
    const int rows = std::min(dst_height, src_height - kh + 1);
    const int columns = std::min(dst_width, src_width - kw + 1);
    if (rows <= 0 || columns <= 0) return;
    unsigned char* first_row = dst + static_cast<std::ptrdiff_t>(src_width) * y_offset + x_offset;
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(dst_width) + 2 * static_cast<std::ptrdiff_t>(x_offset);
    filter(BufferRows(src, src_width), 0, first_row, stride, rows, columns, kw, kh, path);
}

void box_filter_mirrored(const common::Image& grey, unsigned char* dst, int kw, int kh, common::KernelPath path) {
    const int width = grey.width();
    const int height = grey.height();
    if (dst == nullptr || width <= 0 || height <= 0 || kw < 1 || kh < 1 || kw > 2 * width - 1 || kh > 2 * height - 1)
        return;
#if defined(OVELIN_AVX2_COLUMNS)
    if (path == common::KernelPath::fastest && common::has_avx2() && fits_row_sums(width, kw, kh)) {
        filter_by_row_sums_avx2(grey, dst, kw, kh);
        return;
    }
#endif
    const MirroredRows rows(grey, 0, -(kh / 2), width);
    filter(rows, kw / 2, dst, width, height, width, kw, kh, path);
}

}  // namespace geometric
