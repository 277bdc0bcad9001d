// BasicImage conversions between binary, grey and colour pixels, the binarizing conversions,
// and the grey images made from tables of numbers. Rows are converted whole: binary bytes
// expand through the grey table, grey bytes pack eight at a time through the bit masks.
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define OVELIN_AVX2_ROWS 1
#endif

#include "common/image/bit_tables.h"
#include "common/image/image.h"
#include "common/image/image_internal.h"
#include "common/image/image_messages.h"
#include "common/image/row_packing.h"

namespace common {
namespace {

using image_internal::require_type;

// The colour rows' loads of three interleaved channels vectorize only from AVX2 on; the
// loader picks that clone where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
#define OVELIN_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define OVELIN_VECTOR_CLONES
#endif

OVELIN_VECTOR_CLONES
void plain_weighted_grey_row(const unsigned char* __restrict source, unsigned char* __restrict target, int width) {
    for (int x = 0; x < width; ++x)
        target[x] = static_cast<unsigned char>(weighted_grey(source[3 * x], source[3 * x + 1], source[3 * x + 2]));
}

#if defined(OVELIN_AVX2_ROWS)
#define OVELIN_AVX2 __attribute__((target("avx2")))

// 299 R + 587 G + 114 B of the four pixels in bytes 0..11 of each 128-bit lane, divided by 8
// (exact in the truncating chain: (s / 8) / 125 = s / 1000), as 32-bit lanes.
OVELIN_AVX2 inline __m256i eighth_weighted_sums(__m256i pixels) {
    const __m256i red_green = _mm256_setr_epi8(0, -1, 1, -1, 3, -1, 4, -1, 6, -1, 7, -1, 9, -1, 10, -1,  //
                                               0, -1, 1, -1, 3, -1, 4, -1, 6, -1, 7, -1, 9, -1, 10, -1);
    const __m256i blue = _mm256_setr_epi8(2, -1, -1, -1, 5, -1, -1, -1, 8, -1, -1, -1, 11, -1, -1, -1,  //
                                          2, -1, -1, -1, 5, -1, -1, -1, 8, -1, -1, -1, 11, -1, -1, -1);
    const __m256i sums = _mm256_add_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(pixels, red_green),
                                                            _mm256_set1_epi32((587 << 16) | 299)),
                                          _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, blue), _mm256_set1_epi32(114)));
    return _mm256_srli_epi32(sums, 3);
}

// Bytes p[0..15] in the low lane, p[48..63] in the high one.
OVELIN_AVX2 inline __m256i lane_pair(const unsigned char* p) {
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 48), reinterpret_cast<const __m128i*>(p));
}

// Thirty-two pixels a step, sixteen in each 128-bit lane: the lane's four groups of four
// pixels are brought to bytes 0..11, weighted in 32-bit lanes, then s / 8 (at most 31875)
// is divided by 125 as (s * 33555) >> 22 in 16-bit lanes, which is exact below 2^15.
OVELIN_AVX2 void avx2_weighted_grey_row(const unsigned char* __restrict source, unsigned char* __restrict target,
                                        int width) {
    const __m256i by_125 = _mm256_set1_epi16(static_cast<short>(33555));
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const unsigned char* p = source + 3 * x;
        const __m256i v0 = lane_pair(p), v1 = lane_pair(p + 16), v2 = lane_pair(p + 32);
        const __m256i a = eighth_weighted_sums(v0);
        const __m256i b = eighth_weighted_sums(_mm256_alignr_epi8(v1, v0, 12));
        const __m256i c = eighth_weighted_sums(_mm256_alignr_epi8(v2, v1, 8));
        const __m256i d = eighth_weighted_sums(_mm256_srli_si256(v2, 4));
        const __m256i low = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_packs_epi32(a, b), by_125), 6);
        const __m256i high = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_packs_epi32(c, d), by_125), 6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x), _mm256_packus_epi16(low, high));
    }
    plain_weighted_grey_row(source + 3 * x, target + x, width - x);
}

#endif

void fastest_weighted_grey_row(const unsigned char* source, unsigned char* target, int width, int) {
    image_internal::weighted_grey_row(source, target, width, KernelPath::fastest);
}

OVELIN_VECTOR_CLONES
void average_grey_row(const unsigned char* __restrict source, unsigned char* __restrict target, int width, int) {
    for (int x = 0; x < width; ++x)
        target[x] = static_cast<unsigned char>((source[3 * x] + source[3 * x + 1] + source[3 * x + 2]) / 3u);
}

void colour_from_grey_row(const unsigned char* source, unsigned char* target, int width, int) {
    for (int x = 0; x < width; ++x, target += 3) target[0] = target[1] = target[2] = source[x];
}

// Pixels [0, width) of a binary row whose pixel 0 is bit `bit_offset`: black 0, white 255.
void grey_from_binary_row(const unsigned char* source, unsigned char* target, int width, int bit_offset) {
    const auto& expansion = bits::kByteTables.grey;
    source += bit_offset / 8;
    const int start = bit_offset % 8;
    int x = 0;
    if (start != 0) {
        const int first = std::min(8 - start, width);
        for (; x < first; ++x) target[x] = (*source & bits::kSetMask[start + x]) != 0 ? 0 : 255;
        ++source;
    }
    for (; x + 8 <= width; x += 8) std::memcpy(target + x, expansion[*source++], 8);
    if (x < width) std::memcpy(target + x, expansion[*source], static_cast<std::size_t>(width - x));
}

// Packs the grey rows of `grey` into the zero-filled binary image `binary` of the same size:
// a pixel is set (black) where is_black(byte). Bits after the last pixel stay 0.
template <class IsBlack>
void pack_rows(const BasicImage& grey, BasicImage& binary, IsBlack is_black) {
    for (int y = 0; y < grey.height(); ++y) bits::pack_row(grey.row(y), grey.width(), binary.row(y), is_black);
}

template <class T>
int matrix_width(const std::vector<std::vector<T>>& rows) {
    if (rows.empty()) return 0;
    const std::size_t width = rows.front().size();
    for (const auto& row : rows)
        if (row.size() < width) throw image_messages::kShortRowMessage;
    return static_cast<int>(width);
}

// trunc(v) for v in [0, 256); 0 for anything else (NaN included).
unsigned char truncate_to_byte(double v) { return v >= 0.0 && v < 256.0 ? static_cast<unsigned char>(v) : 0; }

}  // namespace

void image_internal::weighted_grey_row(const unsigned char* source, unsigned char* target, int width, KernelPath path) {
#if defined(OVELIN_AVX2_ROWS)
    if (path == KernelPath::fastest && common::has_avx2()) {
        avx2_weighted_grey_row(source, target, width);
        return;
    }
#endif
    plain_weighted_grey_row(source, target, width);
}

// ---- Conversions that assign from a source ----------------------------------------------

void BasicImage::adopt_buffer(unsigned char* fresh, int height, int width, ImageType type) {
    if (fresh != buffer) {
        release();
        buffer = fresh;
        owns_buffer = 1;
    }
    pixel_type = type;
    image_height = height;
    image_width = width;
    stride = bytes_per_line_of(type, width);
    buffer_size = static_cast<std::uint32_t>(byte_count(stride, height));
}

void BasicImage::assign_converted(const Image& source, ImageType source_type, ImageType target_type,
                                  RowConverter convert, const char* message) {
    require_type(source, source_type);
    const int height = source.height(), width = source.width(), offset = source.bit_offset();
    const int target_stride = bytes_per_line_of(target_type, width);
    const std::uint64_t bytes = byte_count(target_stride, height);
    // A buffer of its own of the very size is written again, unless the source's rows lie in it.
    const auto first = reinterpret_cast<std::uintptr_t>(buffer);
    const auto source_first = height > 0 ? reinterpret_cast<std::uintptr_t>(source.row(0)) : 0;
    const auto source_end = height > 0 ? reinterpret_cast<std::uintptr_t>(source.row(height - 1)) +
                                             static_cast<std::uintptr_t>(source.bytes_per_line())
                                       : 0;
    const bool apart = source_end <= first || source_first >= first + buffer_size;
    unsigned char* fresh =
        owns_buffer && buffer != nullptr && bytes == buffer_size && apart ? buffer : allocate_buffer(bytes, message);
    for (int y = 0; y < height; ++y)
        convert(source.row(y), fresh + static_cast<std::ptrdiff_t>(target_stride) * y, width, offset);
    adopt_buffer(fresh, height, width, target_type);
}

void BasicImage::assign_gray_from_binary(const Image& source) {
    assign_converted(source, IMAGE_BINARY, IMAGE_GRAY, grey_from_binary_row, image_messages::kCopyConstructMessage);
    // The old buffer may be gone; a cursor into it must not survive.
    current_row = nullptr;
}

void BasicImage::assign_gray_from_rgb_average(const Image& source) {
    assign_converted(source, IMAGE_RGB, IMAGE_GRAY, average_grey_row, image_messages::kAllocateMessage);
    current_row = buffer;
}

void BasicImage::assign_gray_from_rgb(const Image& source) {
    assign_converted(source, IMAGE_RGB, IMAGE_GRAY, fastest_weighted_grey_row, image_messages::kAllocateMessage);
    current_row = buffer;
}

void BasicImage::assign_rgb_from_gray(const Image& source) {
    assign_converted(source, IMAGE_GRAY, IMAGE_RGB, colour_from_grey_row, image_messages::kAllocateMessage);
    current_row = buffer;
}

// ---- Conversions in place ---------------------------------------------------------------

void BasicImage::convert_binary_to_gray() {
    BasicImage converted;
    converted.assign_gray_from_binary(*this);
    swap(converted);
}

void BasicImage::convert_rgb_to_gray(bool weighted) {
    BasicImage converted;
    if (weighted) converted.assign_gray_from_rgb(*this);
    else converted.assign_gray_from_rgb_average(*this);
    swap(converted);
}

void BasicImage::convert_gray_to_rgb() {
    BasicImage converted;
    converted.assign_rgb_from_gray(*this);
    swap(converted);
}

void BasicImage::convert_mask_to_binary() {
    require_type(*this, IMAGE_GRAY);
    BasicImage binary(image_height, image_width, IMAGE_BINARY, x_dpi, y_dpi);
    pack_rows(*this, binary, [](unsigned char v) { return v != 0; });
    swap(binary);
}

void BasicImage::threshold_to_binary(int threshold) {
    require_type(*this, IMAGE_GRAY);
    BasicImage binary(image_height, image_width, IMAGE_BINARY, x_dpi, y_dpi);
    for (int y = 0; y < image_height; ++y) pack_row_at_most(row(y), image_width, binary.row(y), threshold);
    swap(binary);
}

// ---- Grey images from numbers -----------------------------------------------------------

BasicImage::BasicImage(const std::vector<std::vector<int>>& rows)
    : BasicImage(static_cast<int>(rows.size()), matrix_width(rows), IMAGE_GRAY) {
    if (buffer_size == 0) return;
    long long low = rows[0][0], high = low;
    for (int y = 0; y < image_height; ++y)
        for (int x = 0; x < image_width; ++x) {
            low = std::min<long long>(low, rows[y][x]);
            high = std::max<long long>(high, rows[y][x]);
        }
    // 64-bit: (v - min) * 255 overflows 32 bits for value ranges wider than about 8.4 million.
    const long long range = high > low ? high - low : 1;
    for (int y = 0; y < image_height; ++y) {
        unsigned char* target = row(y);
        for (int x = 0; x < image_width; ++x) target[x] = static_cast<unsigned char>((rows[y][x] - low) * 255 / range);
    }
}

BasicImage::BasicImage(const std::vector<std::vector<double>>& rows)
    : BasicImage(static_cast<int>(rows.size()), matrix_width(rows), IMAGE_GRAY) {
    if (buffer_size == 0) return;
    double low = rows[0][0], high = low;
    for (int y = 0; y < image_height; ++y)
        for (int x = 0; x < image_width; ++x) {
            low = std::min(low, rows[y][x]);
            high = std::max(high, rows[y][x]);
        }
    if (!(high > low)) return;
    const double range = high - low;
    for (int y = 0; y < image_height; ++y) {
        unsigned char* target = row(y);
        for (int x = 0; x < image_width; ++x)
            target[x] = truncate_to_byte(std::clamp((rows[y][x] - low) / range, 0.0, 1.0) * 255.0);
    }
}

BasicImage::BasicImage(int height, int width, const std::vector<int>& values, int low, int high)
    : BasicImage(height, width, IMAGE_GRAY) {
    if (high == low) return;
    const std::size_t count = std::min<std::size_t>(values.size(), buffer_size);
    const double range = static_cast<double>(high) - static_cast<double>(low);
    for (std::size_t i = 0; i < count; ++i) {
        const double scaled = (static_cast<double>(values[i]) - static_cast<double>(low)) / range * 255.0;
        // |scaled| < 2^41, so the truncation fits; the pixel keeps its low 8 bits.
        buffer[i] = static_cast<unsigned char>(static_cast<long long>(scaled) & 0xFF);
    }
}

BasicImage::BasicImage(int height, int width, const std::vector<double>& values)
    : BasicImage(height, width, IMAGE_GRAY) {
    if (values.empty()) return;
    const auto extremes = std::minmax_element(values.begin(), values.end());
    const double low = *extremes.first, high = *extremes.second;
    if (!(high > low)) return;
    const double range = high - low;
    const std::size_t count = std::min<std::size_t>(values.size(), buffer_size);
    for (std::size_t i = 0; i < count; ++i) buffer[i] = truncate_to_byte((values[i] - low) / range * 255.0);
}

}  // namespace common
