#include "geometric/correction/projective_warp.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "common/image/kernel_path.h"
#include "geometric/correction/sampling_rules.h"

namespace geometric {
namespace {

// The source as the warp reads it, with the bounds of its interior, also as (x, y) lanes
// beside those of the whole image.
struct SourceFrame {
    const unsigned char* pixels;
    std::ptrdiff_t row;  // bytes per source row
    int height;
    double interior_width, interior_height;
    __m128d interior_high, extent_high;
    // The largest offset from which 16 bytes of its row and of the row below lie in the source.
    std::ptrdiff_t window_limit;
};

SourceFrame frame_of(const WarpPlan& plan, int bytes_per_pixel) {
    const double width = plan.source_width, height = plan.source_height;
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(bytes_per_pixel) * plan.source_width;
    return {plan.source,
            row,
            plan.source_height,
            width - 2.0,
            height - 2.0,
            _mm_set_pd(height - 2.0, width - 2.0),
            _mm_set_pd(height, width),
            row * plan.source_height - row - 16};
}

// One output pixel from its source position (x in the low lane, y in the high). Bytes is
// the pixel size when it is fixed at compile time (1 or 3), else 0 and the rule's own size
// is used. A rule that writes the whole pixel writes the output directly; otherwise the
// bytes it leaves keep what the pixel buffer last held. The comparisons are false for
// positions that are not finite; truncation is the floor where they hold. With Ahead set,
// an interior pixel also asks for the source line two rows below, which the rows after are
// about to read: an output row crosses many source rows, and such short runs are not
// fetched ahead unasked.
template <int Bytes, bool Ahead = false, typename Rule>
inline void warp_pixel(const SourceFrame& frame, const Rule& rule, WarpFilling& filling, __m128d position,
                       unsigned char* pixel, unsigned char* out) {
    const int bpp = Bytes != 0 ? Bytes : rule.s;
    constexpr bool direct = Bytes != 0 && Rule::bytes_written == Bytes;
    const std::size_t bytes = static_cast<std::size_t>(bpp);
    const auto inside = [position](__m128d low, __m128d high) {
        return _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(position, low), _mm_cmplt_pd(position, high))) == 3;
    };
    if (inside(_mm_set1_pd(1.0), frame.interior_high)) {
        const __m128i whole = _mm_cvttpd_epi32(position);
        const __m128 fraction = _mm_cvtpd_ps(_mm_sub_pd(position, _mm_cvtepi32_pd(whole)));
        const int ix = _mm_cvtsi128_si32(whole), iy = _mm_cvtsi128_si32(_mm_srli_si128(whole, 4));
        const float fx = _mm_cvtss_f32(fraction), fy = _mm_cvtss_f32(_mm_shuffle_ps(fraction, fraction, 1));
        const unsigned char* p = frame.pixels + iy * frame.row + static_cast<std::ptrdiff_t>(ix) * bpp;
        if (Ahead && iy + 3 < frame.height) _mm_prefetch(reinterpret_cast<const char*>(p + 2 * frame.row), _MM_HINT_T0);
        if (direct) {
            rule(p, fx, fy, out);
            return;
        }
        rule(p, fx, fy, pixel);
    } else if (inside(_mm_setzero_pd(), frame.extent_high)) {
        const __m128i whole = _mm_cvttpd_epi32(position);
        const int ix = _mm_cvtsi128_si32(whole), iy = _mm_cvtsi128_si32(_mm_srli_si128(whole, 4));
        std::memcpy(pixel, frame.pixels + iy * frame.row + static_cast<std::ptrdiff_t>(ix) * bpp, bytes);
    } else {
        std::memcpy(pixel, filling.colour(), bytes);
    }
    std::memcpy(out, pixel, bytes);
}

// The reference: the column sums start at 0 in every row and gain the column steps after
// every pixel; the row bases gain the row steps after every row.
template <int Bytes, typename Rule>
void warp_plain(const WarpPlan& plan, const SourceFrame& frame, const Rule& rule, WarpFilling& filling) {
    const int bpp = Bytes != 0 ? Bytes : rule.s;
    unsigned char pixel[4] = {0, 0, 0, 0};
    WarpTriple base = plan.origin;
    unsigned char* out = plan.destination;
    for (int row = 0; row < plan.output_height; ++row) {
        WarpTriple sum = {0.0, 0.0, 0.0};
        for (int column = 0; column < plan.output_width; ++column, out += bpp) {
            // Both quotients in one division, each rounded as alone.
            const __m128d position =
                _mm_div_pd(_mm_set_pd(base.y + sum.y, base.x + sum.x), _mm_set1_pd(base.w + sum.w));
            warp_pixel<Bytes, true>(frame, rule, filling, position, pixel, out);
            sum.x += plan.column_step.x;
            sum.y += plan.column_step.y;
            sum.w += plan.column_step.w;
        }
        base.x += plan.row_step.x;
        base.y += plan.row_step.y;
        base.w += plan.row_step.w;
    }
}

// ---- AVX2 ----------------------------------------------------------------------------------
//
// The column sums are the same in every row, so they are added up once, in the order of a
// row, into three arrays. A row is then done a chunk of columns at a time, in two tight
// loops: the first plans the chunk four columns at a time (the row bases added to the
// sums, vdivpd, which rounds each lane as the scalar division does, the integer parts,
// fractions and the interior test, which a row or chunk shown interior as a whole skips);
// the second samples each block of eight columns that are all interior in the lanes, with
// the sampler's float products, sums and truncations in its order, and the other columns
// pixel by pixel. A block whose source pixels lie close together, as along most rows, reads
// each source row as one 16-byte window and picks its bytes with shuffles; other blocks read
// pixel by pixel. Only plain multiplies, adds and divisions: no fused multiply-adds.

#define OVELIN_AVX2 __attribute__((target("avx2")))

constexpr int kBlockColumns = 8;
constexpr int kChunkBlocks = 64;

// The column sums x, y, w of a warp (each column's the sum of that many column steps),
// for rows padded to whole blocks; past the last column the steps go on.
struct ColumnSums {
    std::unique_ptr<double[]> block;
    const double *x, *y, *w;
    int padded_width;
};

bool make_column_sums(const WarpPlan& plan, ColumnSums& sums) {
    const int padded = (plan.output_width + kBlockColumns - 1) / kBlockColumns * kBlockColumns;
    const std::size_t width = static_cast<std::size_t>(padded);
    sums.block.reset(new (std::nothrow) double[3 * width]);
    if (!sums.block) return false;
    double* x = sums.block.get();
    double* y = x + width;
    double* w = y + width;
    WarpTriple sum = {0.0, 0.0, 0.0};
    for (std::size_t c = 0; c < width; ++c) {
        x[c] = sum.x;
        y[c] = sum.y;
        w[c] = sum.w;
        sum.x += plan.column_step.x;
        sum.y += plan.column_step.y;
        sum.w += plan.column_step.w;
    }
    sums.x = x;
    sums.y = y;
    sums.w = w;
    sums.padded_width = padded;
    return true;
}

// What the sampling of a chunk needs: each column's source offset and fractions, and for
// each block whether all its columns are interior.
struct ChunkPlan {
    alignas(32) int at[kChunkBlocks * kBlockColumns];
    alignas(32) float fx[kChunkBlocks * kBlockColumns];
    alignas(32) float fy[kChunkBlocks * kBlockColumns];
    bool interior[kChunkBlocks];
};

// Plans the blocks of the row with the given bases. It also asks for the source lines two
// rows below the planned positions, which the rows after are about to read: an output row
// crosses many source rows, and such short runs are not fetched ahead unasked.
template <int Bytes>
struct RowPlanner {
    __m256d base_x, base_y, base_w, one, interior_width, interior_height, row, bytes_per_pixel;
    std::uintptr_t ahead;
    const double *sum_x, *sum_y, *sum_w;

    OVELIN_AVX2 RowPlanner(const SourceFrame& frame, const ColumnSums& sums, const WarpTriple& base)
        : base_x(_mm256_set1_pd(base.x)),
          base_y(_mm256_set1_pd(base.y)),
          base_w(_mm256_set1_pd(base.w)),
          one(_mm256_set1_pd(1.0)),
          interior_width(_mm256_set1_pd(frame.interior_width)),
          interior_height(_mm256_set1_pd(frame.interior_height)),
          row(_mm256_set1_pd(static_cast<double>(frame.row))),
          bytes_per_pixel(_mm256_set1_pd(Bytes)),
          ahead(reinterpret_cast<std::uintptr_t>(frame.pixels) + 2 * static_cast<std::uintptr_t>(frame.row)),
          sum_x(sums.x),
          sum_y(sums.y),
          sum_w(sums.w) {}

    // Four columns of the row from `column`, into the plan from `slot`; with Test, their
    // interior mask (else 0xF). With Fetch, the line below the first column is asked for:
    // once a block is enough.
    template <bool Test, bool Fetch = true>
    OVELIN_AVX2 int plan4(int column, int slot, ChunkPlan& plan) const {
        const __m256d wh = _mm256_add_pd(base_w, _mm256_loadu_pd(sum_w + column));
        const __m256d px = _mm256_div_pd(_mm256_add_pd(base_x, _mm256_loadu_pd(sum_x + column)), wh);
        const __m256d py = _mm256_div_pd(_mm256_add_pd(base_y, _mm256_loadu_pd(sum_y + column)), wh);
        // Both at least 1 when their minimum is. The minimum of a NaN and a number is the
        // number, but a NaN fails its own bound below.
        const int inside =
            Test ? _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(_mm256_min_pd(px, py), one, _CMP_GE_OQ),
                                                    _mm256_and_pd(_mm256_cmp_pd(px, interior_width, _CMP_LT_OQ),
                                                                  _mm256_cmp_pd(py, interior_height, _CMP_LT_OQ))))
                 : 0xF;
        // The integer parts, truncated in double: for interior positions they are those of
        // the conversion to int, and the offset, a whole number below 2^31, is exact in double.
        const __m256d tx = _mm256_round_pd(px, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d ty = _mm256_round_pd(py, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m128i offset =
            _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(ty, row), _mm256_mul_pd(tx, bytes_per_pixel)));
        _mm_store_si128(reinterpret_cast<__m128i*>(plan.at + slot), offset);
        // Outside the interior the offset means nothing; a prefetch of any address is harmless.
        if (Fetch)
            _mm_prefetch(reinterpret_cast<const char*>(ahead + static_cast<std::uintptr_t>(_mm_cvtsi128_si32(offset))),
                         _MM_HINT_T0);
        _mm_store_ps(plan.fx + slot, _mm256_cvtpd_ps(_mm256_sub_pd(px, tx)));
        _mm_store_ps(plan.fy + slot, _mm256_cvtpd_ps(_mm256_sub_pd(py, ty)));
        return inside;
    }

    // Block `block` of the row into block `index` of the plan; with Test, whether all its
    // columns are interior, else taken to be.
    template <bool Test>
    OVELIN_AVX2 void plan_block(int block, int index, ChunkPlan& plan) const {
        const int column = block * kBlockColumns, slot = index * kBlockColumns;
        plan.interior[index] =
            (plan4<Test>(column, slot, plan) & plan4<Test, false>(column + 4, slot + 4, plan)) == 0xF;
    }
};

// Whether the positions the planner computes for columns first to last of a row (0 <= first
// <= last) all lie in the interior; false wherever that is not certain.
//
// Along a row, X, Y and W are the row's bases plus running sums of one column step, each sum
// rounded: so each is monotone in the column and, up to column `last`, lies within
// D = u (its larger end + last |its sum at last|) of the exact line with that base and step
// (u = 2^-52, twice the unit roundoff). Where the lines' W keeps its sign, their quotient f is
// monotone in the column, and a computed position lies within e = (D_X + F D_W) / |W|min plus
// the division's rounding of f, F bounding |f|. Every position thus lies within 2 e of the
// span of the two ends' positions, and the span so widened decides them all. Of a page's rows
// only the columns that come close to the interior's bounds are left to the test of each
// position. Always inlined: a call would clobber the vector registers the row loop keeps.
OVELIN_AVX2 inline __attribute__((always_inline)) bool interior_between(const SourceFrame& frame,
                                                                        const ColumnSums& sums, const WarpTriple& base,
                                                                        int first, int last) {
    constexpr double u = 0x1p-52;
    const double span = static_cast<double>(last);
    const auto deviation = [span](double end0, double end1, double sum_at_last) {
        return u * (std::max(std::fabs(end0), std::fabs(end1)) + span * std::fabs(sum_at_last));
    };
    const double w0 = base.w + sums.w[first], w1 = base.w + sums.w[last];
    const double w_min = std::min(std::fabs(w0), std::fabs(w1));
    const double dw = deviation(w0, w1, sums.w[last]);
    // Both ends of one sign and far from 0 against the deviation, so the lines' W never
    // vanishes; comparisons with NaN fail.
    if (!(w0 * w1 > 0.0) || !(dw <= 0.25 * w_min)) return false;
    const auto axis_inside = [&](double base_value, const double* sum, double bound) {
        const double a0 = base_value + sum[first], a1 = base_value + sum[last];
        const double p0 = a0 / w0, p1 = a1 / w1;
        const double da = deviation(a0, a1, sum[last]);
        // |f| at the ends, hence everywhere: |f - X / W| <= (D_X + |f| D_W) / |W| with
        // D_W <= |W| / 4 gives |f| <= 4/3 (|X / W| + D_X / |W|); 2 covers the roundings.
        const double f_bound = 2.0 * (std::max(std::fabs(p0), std::fabs(p1)) + da / w_min);
        const double quotient_error = (da + f_bound * dw) / w_min;
        const double error = 2.0 * (quotient_error + u * (f_bound + quotient_error));
        const double low = std::min(p0, p1) - 2.0 * error, high = std::max(p0, p1) + 2.0 * error;
        return low >= 1.0 && high < bound;
    };
    return axis_inside(base.x, sums.x, frame.interior_width) && axis_inside(base.y, sums.y, frame.interior_height);
}

// second * t + first * (1 - t), in float.
OVELIN_AVX2 inline __m256 blend8(__m256 first, __m256 second, __m256 t, __m256 one_minus_t) {
    return _mm256_add_ps(_mm256_mul_ps(second, t), _mm256_mul_ps(first, one_minus_t));
}

// A blend truncated and back in float. Blends of two bytes lie in 0 to 255, so this is the
// low byte of the truncated value as well.
OVELIN_AVX2 inline __m256 truncated(__m256 blend) {
    return _mm256_round_ps(blend, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}

// Binary input, sampled from its grey form: the pixel at or left of and above the position.
struct GreyNearestKernel {
    using Rule = sampling_rules::Nearest;
    static constexpr int bytes = 1;

    OVELIN_AVX2 static void sample(const SourceFrame& frame, const int* at, __m256, __m256, unsigned char* out) {
        for (int i = 0; i < kBlockColumns; ++i) out[i] = frame.pixels[at[i]];
    }
};

// A value the compiler takes as unknown, so that it keeps the constant in a register or
// in memory rather than building it again at every use.
OVELIN_AVX2 inline __m256i opaque(__m256i value) {
    __asm__("" : "+x"(value));
    return value;
}

// The offsets of a block less `base` (the first of its own four-column half with
// PerHalf), where every one lies in 0 to `last`; else false. The offsets lie in 0 to
// INT_MAX, so a difference below 0 is above `last` as unsigned.
template <bool PerHalf>
OVELIN_AVX2 inline bool spread_within(__m256i offsets, int last, __m256i& spread) {
    const __m256i base = PerHalf ? _mm256_shuffle_epi32(offsets, 0) : _mm256_set1_epi32(_mm256_cvtsi256_si32(offsets));
    spread = _mm256_sub_epi32(offsets, base);
    const __m256i beyond = _mm256_sub_epi32(spread, _mm256_min_epu32(spread, opaque(_mm256_set1_epi32(last))));
    return _mm256_testz_si256(beyond, beyond) != 0;
}

// The shuffle indices of a window's lanes: `spread` plus 0 to 5, at most 15 in its half, in
// the low byte of each int lane, and 0x80, which picks zero, in the other three; the first
// Count are set.
struct LanePicks {
    __m256i shifted[6];
};

template <int Count>
OVELIN_AVX2 inline LanePicks lane_picks(__m256i spread) {
    LanePicks picks;
    picks.shifted[0] = _mm256_or_si256(spread, opaque(_mm256_set1_epi32(static_cast<int>(0x80808000u))));
    for (int k = 1; k < Count; ++k) picks.shifted[k] = _mm256_add_epi32(picks.shifted[0], opaque(_mm256_set1_epi32(k)));
    return picks;
}

// The bytes of `window` picked by index + Shift for each int lane, as floats.
template <int Shift>
OVELIN_AVX2 inline __m256 picked(__m256i window, const LanePicks& picks) {
    return _mm256_cvtepi32_ps(_mm256_shuffle_epi8(window, picks.shifted[Shift]));
}

// Grey bilinear over eight pixels: the two pixels of the row and the two of the row below,
// blended along x, each truncated, then blended along y and truncated. When the eight lie
// within 16 bytes of the first, as along most rows, each row is read as one window;
// otherwise pixel by pixel.
struct GreyLinearKernel {
    using Rule = sampling_rules::Linear;
    static constexpr int bytes = 1;

    OVELIN_AVX2 static int load2(const unsigned char* p) {
        std::uint16_t pair;
        std::memcpy(&pair, p, 2);
        return pair;
    }

    // Each pixel and its right neighbour, as the low and high byte of an int.
    OVELIN_AVX2 static __m256i load_pairs(const unsigned char* pixels, const int* at) {
        return _mm256_setr_epi32(load2(pixels + at[0]), load2(pixels + at[1]), load2(pixels + at[2]),
                                 load2(pixels + at[3]), load2(pixels + at[4]), load2(pixels + at[5]),
                                 load2(pixels + at[6]), load2(pixels + at[7]));
    }

    OVELIN_AVX2 static __m256 blend_pairs(__m256i pairs, __m256 fx, __m256 gx) {
        const __m256 left = _mm256_cvtepi32_ps(_mm256_and_si256(pairs, _mm256_set1_epi32(0xFF)));
        const __m256 right = _mm256_cvtepi32_ps(_mm256_srli_epi32(pairs, 8));
        return truncated(blend8(left, right, fx, gx));
    }

    OVELIN_AVX2 static void sample(const SourceFrame& frame, const int* at, __m256 vx, __m256 vy, unsigned char* out) {
        const __m256 one = _mm256_set1_ps(1.0f);
        const __m256 gx = _mm256_sub_ps(one, vx), gy = _mm256_sub_ps(one, vy);
        __m256 upper, lower;
        __m256i spread;
        if (at[0] <= frame.window_limit &&
            spread_within<false>(_mm256_load_si256(reinterpret_cast<const __m256i*>(at)), 14, spread)) {
            const unsigned char* p = frame.pixels + at[0];
            const __m256i top = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
            const __m256i bottom =
                _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + frame.row)));
            const LanePicks picks = lane_picks<2>(spread);
            upper = truncated(blend8(picked<0>(top, picks), picked<1>(top, picks), vx, gx));
            lower = truncated(blend8(picked<0>(bottom, picks), picked<1>(bottom, picks), vx, gx));
        } else {
            upper = blend_pairs(load_pairs(frame.pixels, at), vx, gx);
            lower = blend_pairs(load_pairs(frame.pixels + frame.row, at), vx, gx);
        }
        const __m256i values = _mm256_cvttps_epi32(blend8(upper, lower, vy, gy));
        // The low bytes: four in the first word of each half, then both words side by side.
        constexpr char z = -1;
        const __m256i low_bytes =
            _mm256_shuffle_epi8(values, _mm256_setr_epi8(0, 4, 8, 12, z, z, z, z, z, z, z, z, z, z, z, z,  //
                                                         0, 4, 8, 12, z, z, z, z, z, z, z, z, z, z, z, z));
        const __m256i packed = _mm256_permutevar8x32_epi32(low_bytes, _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
    }
};

// Colour bilinear over eight pixels, one channel a register. Each pixel reads the 8 bytes
// from its own on, in its row and in the row below (its right neighbour is 2 pixels or
// more from the end of the row, so they lie in the row).
struct ColourLinearKernel {
    using Rule = sampling_rules::ColourLinear;
    static constexpr int bytes = 3;

    OVELIN_AVX2 static long long load8(const unsigned char* p) {
        long long value;
        std::memcpy(&value, p, 8);
        return value;
    }

    // The eight pixels' bytes in one row, as pixels 0 1 | 4 5 and 2 3 | 6 7.
    struct Row {
        __m256i first, second;
    };

    OVELIN_AVX2 static Row load_row(const unsigned char* pixels, const int* at) {
        return {_mm256_setr_epi64x(load8(pixels + at[0]), load8(pixels + at[1]), load8(pixels + at[4]),
                                   load8(pixels + at[5])),
                _mm256_setr_epi64x(load8(pixels + at[2]), load8(pixels + at[3]), load8(pixels + at[6]),
                                   load8(pixels + at[7]))};
    }

    // Channel K of the eight pixels and of their right neighbours, as floats in pixel order.
    template <int K>
    OVELIN_AVX2 static void channel(const Row& row, __m256& left, __m256& right) {
        constexpr char a = K, b = K + 8, c = K + 3, d = K + 11;
        const __m256i pick = _mm256_setr_epi8(a, -1, -1, -1, b, -1, -1, -1, c, -1, -1, -1, d, -1, -1, -1,  //
                                              a, -1, -1, -1, b, -1, -1, -1, c, -1, -1, -1, d, -1, -1, -1);
        const __m256i first = _mm256_shuffle_epi8(row.first, pick), second = _mm256_shuffle_epi8(row.second, pick);
        left = _mm256_cvtepi32_ps(_mm256_unpacklo_epi64(first, second));
        right = _mm256_cvtepi32_ps(_mm256_unpackhi_epi64(first, second));
    }

    // The low byte of each lane of channel K, at byte 3 i + K of each half.
    template <int K>
    OVELIN_AVX2 static __m256i place(__m256i values) {
        constexpr char z = -1, a = 0, b = 4, c = 8, d = 12;
        const __m256i pick = K == 0   ? _mm256_setr_epi8(a, z, z, b, z, z, c, z, z, d, z, z, z, z, z, z,  //
                                                         a, z, z, b, z, z, c, z, z, d, z, z, z, z, z, z)
                             : K == 1 ? _mm256_setr_epi8(z, a, z, z, b, z, z, c, z, z, d, z, z, z, z, z,  //
                                                         z, a, z, z, b, z, z, c, z, z, d, z, z, z, z, z)
                                      : _mm256_setr_epi8(z, z, a, z, z, b, z, z, c, z, z, d, z, z, z, z,  //
                                                         z, z, a, z, z, b, z, z, c, z, z, d, z, z, z, z);
        return _mm256_shuffle_epi8(values, pick);
    }

    // Channel K of the eight pixels, bilinear, placed.
    template <int K>
    OVELIN_AVX2 static __m256i bilinear(const Row& top, const Row& bottom, __m256 fx, __m256 gx, __m256 fy, __m256 gy) {
        __m256 left, right;
        channel<K>(top, left, right);
        const __m256 upper = truncated(blend8(left, right, fx, gx));
        channel<K>(bottom, left, right);
        const __m256 lower = truncated(blend8(left, right, fx, gx));
        return place<K>(_mm256_cvttps_epi32(blend8(upper, lower, fy, gy)));
    }

    // Channel K of the eight pixels from windows of 16 bytes, one for each half, the lanes'
    // bytes at `spread` in their half.
    template <int K>
    OVELIN_AVX2 static __m256i windowed(__m256i top, __m256i bottom, const LanePicks& picks, __m256 fx, __m256 gx,
                                        __m256 fy, __m256 gy) {
        const __m256 upper = truncated(blend8(picked<K>(top, picks), picked<K + 3>(top, picks), fx, gx));
        const __m256 lower = truncated(blend8(picked<K>(bottom, picks), picked<K + 3>(bottom, picks), fx, gx));
        return place<K>(_mm256_cvttps_epi32(blend8(upper, lower, fy, gy)));
    }

    // 16 bytes from each of two offsets, as the two halves.
    OVELIN_AVX2 static __m256i windows(const unsigned char* pixels, int first, int second) {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + first))),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + second)), 1);
    }

    // Each half's pixels within 16 bytes of its first, as along most rows: each row of a
    // half read as one window; otherwise pixel by pixel.
    OVELIN_AVX2 static void sample(const SourceFrame& frame, const int* at, __m256 vx, __m256 vy, unsigned char* out) {
        const __m256 one = _mm256_set1_ps(1.0f);
        const __m256 gx = _mm256_sub_ps(one, vx), gy = _mm256_sub_ps(one, vy);
        __m256i placed, spread;
        if (at[0] <= frame.window_limit && at[4] <= frame.window_limit &&
            spread_within<true>(_mm256_load_si256(reinterpret_cast<const __m256i*>(at)), 9, spread)) {
            const __m256i top = windows(frame.pixels, at[0], at[4]);
            const __m256i bottom = windows(frame.pixels + frame.row, at[0], at[4]);
            const LanePicks picks = lane_picks<6>(spread);
            placed = _mm256_or_si256(_mm256_or_si256(windowed<0>(top, bottom, picks, vx, gx, vy, gy),
                                                     windowed<1>(top, bottom, picks, vx, gx, vy, gy)),
                                     windowed<2>(top, bottom, picks, vx, gx, vy, gy));
        } else {
            const Row top = load_row(frame.pixels, at), bottom = load_row(frame.pixels + frame.row, at);
            placed = _mm256_or_si256(_mm256_or_si256(bilinear<0>(top, bottom, vx, gx, vy, gy),
                                                     bilinear<1>(top, bottom, vx, gx, vy, gy)),
                                     bilinear<2>(top, bottom, vx, gx, vy, gy));
        }
        // Pixels 0 to 3 from the lower half, 4 to 7 from the upper, 12 bytes each.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(placed));
        const __m128i upper_half = _mm256_extracti128_si256(placed, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), upper_half);
        const int last = _mm_extract_epi32(upper_half, 2);
        std::memcpy(out + 20, &last, 4);
    }
};

// The loop keeps its own copies of what it reads: the output is bytes, and a byte store
// could otherwise change any of it, to the compiler's knowledge.
template <typename Kernel>
OVELIN_AVX2 void warp_avx2(const WarpPlan& plan, const SourceFrame& source, const ColumnSums& sums,
                           WarpFilling& filling) {
    constexpr int bpp = Kernel::bytes;
    const SourceFrame frame = source;
    const typename Kernel::Rule rule{bpp, static_cast<int>(frame.row)};
    const int width = plan.output_width, height = plan.output_height;
    const int sampled_blocks = width / kBlockColumns, blocks = sums.padded_width / kBlockColumns;
    const double *sum_x = sums.x, *sum_y = sums.y, *sum_w = sums.w;
    const WarpTriple row_step = plan.row_step;
    ChunkPlan chunk;
    unsigned char pixel[4] = {0, 0, 0, 0};
    WarpTriple base = plan.origin;
    unsigned char* out = plan.destination;
    for (int row = 0; row < height; ++row) {
        const RowPlanner<bpp> planner(frame, sums, base);
        // Most rows of a page lie wholly in the interior; the others are decided chunk by chunk.
        const bool row_interior =
            sampled_blocks > 0 && interior_between(frame, sums, base, 0, sampled_blocks * kBlockColumns - 1);
        for (int first = 0; first < blocks; first += kChunkBlocks) {
            const int count = std::min(kChunkBlocks, blocks - first);
            // Only the chunk's whole blocks are sampled by the kernel.
            const int whole = std::min(count, sampled_blocks - first);
            if (row_interior || (whole > 0 && interior_between(frame, sums, base, first * kBlockColumns,
                                                               (first + whole) * kBlockColumns - 1))) {
                for (int i = 0; i < count; ++i) planner.template plan_block<false>(first + i, i, chunk);
            } else {
                for (int i = 0; i < count; ++i) planner.template plan_block<true>(first + i, i, chunk);
            }
            for (int i = 0; i < count; ++i) {
                const int slot = i * kBlockColumns;
                if (first + i < sampled_blocks && chunk.interior[i]) {
                    Kernel::sample(frame, chunk.at + slot, _mm256_load_ps(chunk.fx + slot),
                                   _mm256_load_ps(chunk.fy + slot), out);
                    out += kBlockColumns * bpp;
                    continue;
                }
                const int column = (first + i) * kBlockColumns, end = std::min(column + kBlockColumns, width);
                for (int c = column; c < end; ++c, out += bpp) {
                    const __m128d position =
                        _mm_div_pd(_mm_set_pd(base.y + sum_y[c], base.x + sum_x[c]), _mm_set1_pd(base.w + sum_w[c]));
                    warp_pixel<bpp>(frame, rule, filling, position, pixel, out);
                }
            }
        }
        base.x += row_step.x;
        base.y += row_step.y;
        base.w += row_step.w;
    }
}

// Runs the AVX2 kernel of the rule when there is one and the processor has AVX2; false when
// the plain path must run instead. The kernels address the source with 32-bit offsets.
template <typename Rule>
bool try_warp_avx2(const WarpPlan& plan, const SourceFrame& frame, const Rule&, int bytes_per_pixel,
                   WarpFilling& filling) {
    constexpr bool nearest = std::is_same<Rule, sampling_rules::Nearest>::value;
    constexpr bool linear = std::is_same<Rule, sampling_rules::Linear>::value;
    constexpr bool colour = std::is_same<Rule, sampling_rules::ColourLinear>::value;
    if (!(nearest || linear || colour) || bytes_per_pixel != (colour ? 3 : 1) || !warp_avx2_available()) return false;
    if (frame.row * std::max<std::ptrdiff_t>(plan.source_height, 1) > INT_MAX) return false;
    ColumnSums sums;
    if (!make_column_sums(plan, sums)) return false;
    if constexpr (nearest) warp_avx2<GreyNearestKernel>(plan, frame, sums, filling);
    if constexpr (linear) warp_avx2<GreyLinearKernel>(plan, frame, sums, filling);
    if constexpr (colour) warp_avx2<ColourLinearKernel>(plan, frame, sums, filling);
    return true;
}

}  // namespace

WarpPlan make_warp_plan(const std::vector<Geocoordinate<float>>& corners, const unsigned char* source, int source_width,
                        int source_height, unsigned char* destination, int output_width, int output_height) {
    const float x0 = corners[0].x, y0 = corners[0].y;
    const float x1 = corners[1].x, y1 = corners[1].y;
    const float x2 = corners[2].x, y2 = corners[2].y;
    const float x3 = corners[3].x, y3 = corners[3].y;

    // The mapping of the unit square onto the quadrilateral: (0,0) -> p0, (1,0) -> p1,
    // (1,1) -> p2, (0,1) -> p3; X = a u + b v + c, Y = d u + e v + f, W = g u + h v + 1.
    const double sx = static_cast<float>((x2 - x3) + (x0 - x1));
    const double sy = static_cast<float>((y2 - y3) + (y0 - y1));
    double a, b, d, e, g, h;
    if (sx == 0.0 && sy == 0.0) {
        g = 0.0;
        h = 0.0;
        a = static_cast<float>(x1 - x0);
        b = static_cast<float>(x2 - x1);
        d = static_cast<float>(y1 - y0);
        e = static_cast<float>(y2 - y1);
    } else {
        const double dx1 = static_cast<float>(x1 - x2), dx2 = static_cast<float>(x3 - x2);
        const double dy1 = static_cast<float>(y1 - y2), dy2 = static_cast<float>(y3 - y2);
        const double den = dx1 * dy2 - dx2 * dy1;
        g = (sx * dy2 - sy * dx2) / den;
        h = (sy * dx1 - sx * dy1) / den;
        a = x1 * g + static_cast<float>(x1 - x0);
        b = x3 * h + static_cast<float>(x3 - x0);
        d = y1 * g + static_cast<float>(y1 - y0);
        e = y3 * h + static_cast<float>(y3 - y0);
    }
    const double column_unit = 1.0 / output_width, row_unit = 1.0 / output_height;
    WarpPlan plan;
    plan.column_step = {column_unit * a, column_unit * d, column_unit * g};
    plan.row_step = {row_unit * b, row_unit * e, row_unit * h};
    plan.origin = {static_cast<double>(x0), static_cast<double>(y0), 1.0};
    plan.source = source;
    plan.source_width = source_width;
    plan.source_height = source_height;
    plan.destination = destination;
    plan.output_width = output_width;
    plan.output_height = output_height;
    return plan;
}

bool warp_avx2_available() { return common::has_avx2(); }

void warp_projective(const WarpPlan& plan, const Sampling& sampling, WarpFilling& filling, WarpPath path) {
    const int bytes_per_pixel = sampling.bytes_per_pixel();
    const SourceFrame frame = frame_of(plan, bytes_per_pixel);
    sampling.visit_rule([&](const auto& rule) {
        if (path == WarpPath::fastest && try_warp_avx2(plan, frame, rule, bytes_per_pixel, filling)) return;
        switch (bytes_per_pixel) {
            case 1: warp_plain<1>(plan, frame, rule, filling); break;
            case 3: warp_plain<3>(plan, frame, rule, filling); break;
            default: warp_plain<0>(plan, frame, rule, filling); break;
        }
    });
}

}  // namespace geometric
