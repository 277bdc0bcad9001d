#include "geometric/filters/box_filter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
    const MirroredRows rows(grey, 0, -(kh / 2), width);
    filter(rows, kw / 2, dst, width, height, width, kw, kh, path);
}

}  // namespace geometric
