#include "geometric/filters/canny_edge_detector.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "common/image/geometricexception.h"
#include "geometric/filters/filters_messages.h"
#include "geometric/filters/grey_pixels.h"
#include "geometric/filters/truncated_quotients.h"

namespace geometric {
namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define OVELIN_CANNY_AVX2 1
#define OVELIN_AVX2 __attribute__((target("avx2")))
#endif

constexpr unsigned char kCandidate = 128;
constexpr unsigned char kEdge = 255;
// A trace examines the neighbours of pixels up to this depth; deeper pixels are marked only.
constexpr int kDeepestExaminedTrace = 64;

constexpr int kMaxGradient = 127;
constexpr int kSquaredNorms = 2 * kMaxGradient * kMaxGradient + 1;

// round(sqrt(gx^2 + gy^2)) by gx^2 + gy^2.
const unsigned char* magnitude_table() {
    static const std::array<unsigned char, kSquaredNorms> table = [] {
        std::array<unsigned char, kSquaredNorms> t{};
        for (int i = 0; i < kSquaredNorms; ++i)
            t[i] = static_cast<unsigned char>(std::lround(std::sqrt(static_cast<double>(i))));
        return t;
    }();
    return table.data();
}

// Truncating division of |numerator| < 2^23 by a magnitude c in 1..255 as
// (|numerator| * m) >> 31 with m = floor(2^31 / c) + 1. With m * c = 2^31 + e, 0 < e <= c, the
// product overshoots numerator / c by |numerator| * e / (c * 2^31) < 1 / c (as
// |numerator| * c < 2^31), too little to reach the next integer: the quotient is exact.
struct Reciprocals {
    Reciprocals() {
        for (int c = 1; c < 256; ++c) m[c] = (std::uint64_t{1} << 31) / static_cast<std::uint64_t>(c) + 1;
    }
    int divide(int numerator, int c) const {
        const int sign = numerator >> 31;  // 0 or -1
        const auto magnitude = static_cast<std::uint64_t>((numerator ^ sign) - sign);
        const int q = static_cast<int>((magnitude * m[c]) >> 31);
        return (q ^ sign) - sign;
    }
    std::uint64_t m[256] = {};
};

const Reciprocals& reciprocals() {
    static const Reciprocals table;
    return table;
}

// A Sobel numerator (|n| <= 1020) divided by 4 toward zero and clamped to +-127; in 16 bits
// so that the row loop vectorizes.
inline signed char scaled_gradient(std::int16_t n) {
    std::int16_t g = static_cast<std::int16_t>((n + ((n >> 15) & 3)) >> 2);
    g = g > kMaxGradient ? static_cast<std::int16_t>(kMaxGradient) : g;
    g = g < -kMaxGradient ? static_cast<std::int16_t>(-kMaxGradient) : g;
    return static_cast<signed char>(g);
}

// Derivatives of the inner columns 1 .. last - 1 of one row: the rows above and below the
// centre as the vertical difference takes them, and as the horizontal smoothing takes them.
// Compiled also for AVX2 and chosen at run time.
#if defined(OVELIN_CANNY_AVX2)
__attribute__((target_clones("avx2", "default")))
#endif
void inner_derivatives(const unsigned char* __restrict above, const unsigned char* __restrict centre,
                       const unsigned char* __restrict below, const unsigned char* __restrict mirror_above,
                       const unsigned char* __restrict mirror_below, int last, signed char* __restrict gx,
                       signed char* __restrict gy) {
    for (int x = 1; x < last; ++x) {
        const auto nx = static_cast<std::int16_t>((mirror_above[x + 1] + 2 * centre[x + 1] + mirror_below[x + 1]) -
                                                  (mirror_above[x - 1] + 2 * centre[x - 1] + mirror_below[x - 1]));
        const auto ny = static_cast<std::int16_t>((below[x - 1] + 2 * below[x] + below[x + 1]) -
                                                  (above[x - 1] + 2 * above[x] + above[x + 1]));
        gx[x] = scaled_gradient(nx);
        gy[x] = scaled_gradient(ny);
    }
}

#if defined(OVELIN_CANNY_AVX2)
OVELIN_AVX2 inline __m256i rounded_root(__m128i squares) {
    return _mm256_cvtps_epi32(_mm256_sqrt_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(squares))));
}

// Sixteen at a time: the squares summed in 16-bit lanes (at most 32258), their roots taken in
// single precision and rounded to nearest. Answers the columns done.
OVELIN_AVX2 int avx2_magnitudes(const signed char* __restrict gx, const signed char* __restrict gy, int columns,
                                unsigned char* __restrict magnitude) {
    int x = 0;
    for (; x + 16 <= columns; x += 16) {
        const __m256i a = _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(gx + x)));
        const __m256i b = _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(gy + x)));
        const __m256i squares = _mm256_add_epi16(_mm256_mullo_epi16(a, a), _mm256_mullo_epi16(b, b));
        const __m256i roots =
            _mm256_permute4x64_epi64(_mm256_packs_epi32(rounded_root(_mm256_castsi256_si128(squares)),
                                                        rounded_root(_mm256_extracti128_si256(squares, 1))),
                                     0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(magnitude + x),
                         _mm_packus_epi16(_mm256_castsi256_si128(roots), _mm256_extracti128_si256(roots, 1)));
    }
    return x;
}
#endif

// The table's values, sixteen at a time where AVX2 serves: the square root of an integer up
// to 32258 is never within 1/1000 of a half, so single precision rounds it as the table does.
void magnitudes(const signed char* __restrict gx, const signed char* __restrict gy, int columns,
                unsigned char* __restrict magnitude, common::KernelPath path) {
    int x = 0;
#if defined(OVELIN_CANNY_AVX2)
    if (path == common::KernelPath::fastest && common::has_avx2()) x = avx2_magnitudes(gx, gy, columns, magnitude);
#else
    static_cast<void>(path);
#endif
    const unsigned char* table = magnitude_table();
    for (; x < columns; ++x) magnitude[x] = table[gx[x] * gx[x] + gy[x] * gy[x]];
}

// Gradient and magnitude of row y. Each derivative weights the perpendicular direction
// 1, 2, 1 (mirrored about the border pixel, so 2, 2 there) and differences its own direction
// across the pixel (one-sided, between the border pixel and its neighbour, on the border).
void gradient_row(const unsigned char* grey, int rows, int columns, int y, signed char* gx, signed char* gy,
                  unsigned char* magnitude, common::KernelPath path) {
    const std::ptrdiff_t w = columns;
    const unsigned char* centre = grey + y * w;
    const unsigned char* above = grey + (y > 0 ? y - 1 : 0) * w;
    const unsigned char* below = grey + (y < rows - 1 ? y + 1 : rows - 1) * w;
    const unsigned char* mirror_above = grey + (y > 0 ? y - 1 : 1) * w;
    const unsigned char* mirror_below = grey + (y < rows - 1 ? y + 1 : rows - 2) * w;
    auto across_rows = [&](int x) { return mirror_above[x] + 2 * centre[x] + mirror_below[x]; };
    auto across_columns = [](const unsigned char* line, int left, int x, int right) {
        return line[left] + 2 * line[x] + line[right];
    };
    auto scaled = [](int n) { return scaled_gradient(static_cast<std::int16_t>(n)); };
    const int last = columns - 1;
    gx[0] = scaled(across_rows(1) - across_rows(0));
    gy[0] = scaled(across_columns(below, 1, 0, 1) - across_columns(above, 1, 0, 1));
    inner_derivatives(above, centre, below, mirror_above, mirror_below, last, gx, gy);
    gx[last] = scaled(across_rows(last) - across_rows(last - 1));
    gy[last] =
        scaled(across_columns(below, last - 1, last, last - 1) - across_columns(above, last - 1, last, last - 1));
    magnitudes(gx, gy, columns, magnitude, path);
}

// The neighbours each direction sector interpolates between. A candidate needs
// (m[a] - m[b]) * xp + (m[c] - m[d]) * yp <= 0 and (m[e] - m[f]) * xp + (m[g] - m[h]) * yp < 0,
// with m the magnitudes around the pixel, xp = -gx * 65536 / c and yp = gy * 65536 / c.
// Sectors: quadrant (gx < 0 and gy < 0, gx < 0 and gy >= 0, gx >= 0 and gy < 0, both >= 0),
// then steep (|gx| < |gy|, or <= in the first quadrant) before shallow. Neighbours are
// offsets from the pixel, the rows above and below lying `north` and `south` bytes away.
class Sectors {
public:
    Sectors(std::ptrdiff_t north, std::ptrdiff_t south) {
        const std::ptrdiff_t C = 0, N = north, S = south, E = 1, W = -1;
        const std::ptrdiff_t NE = N + 1, NW = N - 1, SE = S + 1, SW = S - 1;
        const std::ptrdiff_t table[8][8] = {
            {SE, S, C, S, NW, N, C, N}, {E, C, E, SE, W, C, W, NW},  // gx < 0, gy < 0
            {NE, N, N, C, SW, S, S, C}, {E, C, NE, E, W, C, SW, W},  // gx < 0, gy >= 0
            {S, SW, C, S, N, NE, C, N}, {C, W, W, SW, C, E, E, NE},  // gx >= 0, gy < 0
            {N, NW, N, C, S, SE, S, C}, {C, W, NW, W, C, E, SE, E},  // gx >= 0, gy >= 0
        };
        std::memcpy(offsets_, table, sizeof offsets_);
    }
    // Without branches: the signs of the gradient are as good as random along a stroke.
    static int of(int gx, int gy) {
        const int ax = gx < 0 ? -gx : gx;
        const int ay = gy < 0 ? -gy : gy;
        const int steep = static_cast<int>(ax < ay) |
                          (static_cast<int>(gx < 0) & static_cast<int>(gy < 0) & static_cast<int>(ax == ay));
        return 4 * static_cast<int>(gx >= 0) + 2 * static_cast<int>(gy >= 0) + (1 - steep);
    }
    const std::ptrdiff_t* operator[](int sector) const { return offsets_[sector]; }

private:
    std::ptrdiff_t offsets_[8][8];
};

// 1 when pixel p (magnitude c >= 1) is a local maximum across its gradient, else 0.
inline int local_maximum(const unsigned char* p, int c, int gx, int gy, const Sectors& sectors, const Reciprocals& r) {
    const int xp = r.divide(-gx * 65536, c);
    const int yp = r.divide(gy * 65536, c);
    const std::ptrdiff_t* o = sectors[Sectors::of(gx, gy)];
    const int first = (p[o[0]] - p[o[1]]) * xp + (p[o[2]] - p[o[3]]) * yp;
    const int second = (p[o[4]] - p[o[5]]) * xp + (p[o[6]] - p[o[7]]) * yp;
    return static_cast<int>(first <= 0) & static_cast<int>(second < 0);
}

// What the hysteresis needs of a candidate, kept in the map beside the mark itself: whether
// its magnitude exceeds low (a trace may pass through it) and reaches high (it starts one).
constexpr unsigned char kFollowable = 1;
constexpr unsigned char kStrong = 2;
constexpr unsigned char kStrongFollowable = kCandidate | kStrong | kFollowable;

#if defined(OVELIN_CANNY_AVX2)
// The neighbours of Sectors' table by sector and slot, as indices into the nine magnitudes
// around a pixel: centre, north, south, east, west, north-east, north-west, south-east,
// south-west.
constexpr int kSectorNeighbours[8][8] = {
    {7, 2, 0, 2, 6, 1, 0, 1}, {3, 0, 3, 7, 4, 0, 4, 6}, {5, 1, 1, 0, 8, 2, 2, 0}, {3, 0, 5, 3, 4, 0, 8, 4},
    {2, 8, 0, 2, 1, 5, 0, 1}, {0, 4, 4, 8, 0, 3, 3, 5}, {1, 6, 1, 0, 2, 7, 2, 0}, {0, 4, 6, 4, 0, 3, 7, 3},
};

OVELIN_AVX2 inline __m256i widened_bytes(const unsigned char* p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

OVELIN_AVX2 inline __m256i widened_signed(const signed char* p) {
    return _mm256_cvtepi8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

using truncated_quotients_internal::truncated_quotients;

// The decision of eight columns from their magnitudes c, gradients and the neighbours of
// Sectors' slots: the candidates' marks stored at `marks_out` (0 elsewhere), their count
// answered.
OVELIN_AVX2 inline int decide_eight(__m256i c, __m256i qualifies, __m256i gx, __m256i gy, const __m256i* slot, int low,
                                    int high, unsigned char* marks_out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i divisor = _mm256_max_epi32(c, _mm256_set1_epi32(1));
    const __m256 reciprocal = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(divisor));
    const __m256i xp = truncated_quotients(_mm256_slli_epi32(_mm256_sub_epi32(zero, gx), 16), divisor, reciprocal);
    const __m256i yp = truncated_quotients(_mm256_slli_epi32(gy, 16), divisor, reciprocal);
    const __m256i first = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(slot[0], slot[1]), xp),
                                           _mm256_mullo_epi32(_mm256_sub_epi32(slot[2], slot[3]), yp));
    const __m256i second = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(slot[4], slot[5]), xp),
                                            _mm256_mullo_epi32(_mm256_sub_epi32(slot[6], slot[7]), yp));
    // first <= 0 and second < 0
    const __m256i maximum = _mm256_andnot_si256(_mm256_cmpgt_epi32(first, zero), _mm256_cmpgt_epi32(zero, second));
    const __m256i candidate = _mm256_and_si256(maximum, qualifies);
    const __m256i mark =
        _mm256_or_si256(_mm256_set1_epi32(kCandidate),
                        _mm256_or_si256(_mm256_and_si256(_mm256_cmpgt_epi32(c, _mm256_set1_epi32(low)),
                                                         _mm256_set1_epi32(kFollowable)),
                                        _mm256_and_si256(_mm256_cmpgt_epi32(c, _mm256_set1_epi32(high - 1)),
                                                         _mm256_set1_epi32(kStrong))));
    const __m256i marks = _mm256_and_si256(mark, candidate);
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(marks), _mm256_extracti128_si256(marks, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(marks_out), _mm_packus_epi16(words, words));
    return __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(candidate))));
}

// The sector's bits of each lane as Sectors::of computes them (in lanes of any width, all
// ones for true), and each slot's neighbour chosen by them, lowest first.
struct SectorBits {
    __m256i shallow, y_positive, x_positive;
};

OVELIN_AVX2 inline __m256i blend(__m256i a, __m256i b, __m256i mask) { return _mm256_blendv_epi8(a, b, mask); }

OVELIN_AVX2 inline void choose_slots(const __m256i* around, const SectorBits& bits, __m256i* slot) {
    for (int k = 0; k < 8; ++k) {
        __m256i pairs[4];
        for (int j = 0; j < 4; ++j)
            pairs[j] =
                blend(around[kSectorNeighbours[2 * j][k]], around[kSectorNeighbours[2 * j + 1][k]], bits.shallow);
        const __m256i low_half = blend(pairs[0], pairs[1], bits.y_positive);
        const __m256i high_half = blend(pairs[2], pairs[3], bits.y_positive);
        slot[k] = blend(low_half, high_half, bits.x_positive);
    }
}

// Columns x .. x + 7 of the middle row decided as suppress_row decides each: the candidates'
// marks stored (0 elsewhere), their count answered.
OVELIN_AVX2 int suppress_eight(const unsigned char* above, const unsigned char* mid, const unsigned char* below,
                               const signed char* gx_row, const signed char* gy_row, int x, int threshold, int low,
                               int high, unsigned char* map_row) {
    const __m256i c = widened_bytes(mid + x);
    const __m256i qualifies = _mm256_cmpgt_epi32(c, _mm256_set1_epi32(threshold - 1));
    if (_mm256_testz_si256(qualifies, qualifies)) {
        std::memset(map_row + x, 0, 8);
        return 0;
    }
    const __m256i gx = widened_signed(gx_row + x), gy = widened_signed(gy_row + x);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ax = _mm256_abs_epi32(gx), ay = _mm256_abs_epi32(gy);
    const __m256i x_negative = _mm256_cmpgt_epi32(zero, gx), y_negative = _mm256_cmpgt_epi32(zero, gy);
    const __m256i steep =
        _mm256_or_si256(_mm256_cmpgt_epi32(ay, ax),
                        _mm256_and_si256(_mm256_and_si256(x_negative, y_negative), _mm256_cmpeq_epi32(ax, ay)));
    const __m256i around[9] = {c,
                               widened_bytes(above + x),
                               widened_bytes(below + x),
                               widened_bytes(mid + x + 1),
                               widened_bytes(mid + x - 1),
                               widened_bytes(above + x + 1),
                               widened_bytes(above + x - 1),
                               widened_bytes(below + x + 1),
                               widened_bytes(below + x - 1)};
    const __m256i ones = _mm256_set1_epi32(-1);
    const SectorBits bits{_mm256_xor_si256(steep, ones), _mm256_xor_si256(y_negative, ones),
                          _mm256_xor_si256(x_negative, ones)};
    __m256i slot[8];
    choose_slots(around, bits, slot);
    return decide_eight(c, qualifies, gx, gy, slot, low, high, map_row + x);
}

OVELIN_AVX2 inline __m256i load_bytes(const void* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Columns x .. x + 31 decided as suppress_eight decides them, the sectors and their slots'
// neighbours taken in byte lanes, thirty-two at a time, and the rest eight at a time.
OVELIN_AVX2 int suppress_thirty_two(const unsigned char* above, const unsigned char* mid, const unsigned char* below,
                                    const signed char* gx_row, const signed char* gy_row, int x, int threshold, int low,
                                    int high, unsigned char* map_row) {
    const __m256i c = load_bytes(mid + x);
    // Magnitudes and the threshold are at most 180: unsigned bytes.
    const auto qualifying = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(c, _mm256_set1_epi8(static_cast<char>(threshold))), c)));
    if (qualifying == 0) {
        std::memset(map_row + x, 0, 32);
        return 0;
    }
    // Gradients lie within +-127, so their absolute values are signed bytes too.
    const __m256i gx = load_bytes(gx_row + x), gy = load_bytes(gy_row + x);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ax = _mm256_abs_epi8(gx), ay = _mm256_abs_epi8(gy);
    const __m256i x_negative = _mm256_cmpgt_epi8(zero, gx), y_negative = _mm256_cmpgt_epi8(zero, gy);
    const __m256i steep =
        _mm256_or_si256(_mm256_cmpgt_epi8(ay, ax),
                        _mm256_and_si256(_mm256_and_si256(x_negative, y_negative), _mm256_cmpeq_epi8(ax, ay)));
    const __m256i around[9] = {c,
                               load_bytes(above + x),
                               load_bytes(below + x),
                               load_bytes(mid + x + 1),
                               load_bytes(mid + x - 1),
                               load_bytes(above + x + 1),
                               load_bytes(above + x - 1),
                               load_bytes(below + x + 1),
                               load_bytes(below + x - 1)};
    const __m256i ones = _mm256_set1_epi8(-1);
    const SectorBits bits{_mm256_xor_si256(steep, ones), _mm256_xor_si256(y_negative, ones),
                          _mm256_xor_si256(x_negative, ones)};
    __m256i chosen[8];
    choose_slots(around, bits, chosen);
    alignas(32) unsigned char slot_bytes[8][32];
    for (int k = 0; k < 8; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(slot_bytes[k]), chosen[k]);
    int count = 0;
    for (int part = 0; part < 32; part += 8) {
        if (((qualifying >> part) & 0xFFu) == 0) {
            std::memset(map_row + x + part, 0, 8);
            continue;
        }
        const __m256i c8 = widened_bytes(mid + x + part);
        const __m256i qualifies = _mm256_cmpgt_epi32(c8, _mm256_set1_epi32(threshold - 1));
        __m256i slot[8];
        for (int k = 0; k < 8; ++k) slot[k] = widened_bytes(slot_bytes[k] + part);
        count += decide_eight(c8, qualifies, widened_signed(gx_row + x + part), widened_signed(gy_row + x + part), slot,
                              low, high, map_row + x + part);
    }
    return count;
}
#endif

// Marks the local maxima of the middle row (columns 1 .. columns - 3) whose magnitude
// reaches low as candidates; the row of the map is 0 on entry. Answers how many there are.
int suppress_row(const unsigned char* above, const unsigned char* mid, const unsigned char* below, int columns,
                 const signed char* gx, const signed char* gy, int low, int high, unsigned char* map_row,
                 common::KernelPath path) {
    // A magnitude of 0 never qualifies, and none exceeds 180.
    const int threshold = low < 1 ? 1 : low;
    if (threshold > 180) return 0;
    const Reciprocals& r = reciprocals();
    const Sectors sectors(above - mid, below - mid);
    const int last = columns - 3;
    int count = 0;
    int x = 1;
#if defined(OVELIN_CANNY_AVX2)
    // Eight columns at a time where AVX2 serves.
    if (path == common::KernelPath::fastest && common::has_avx2()) {
        for (; x + 32 <= last + 1; x += 32)
            count += suppress_thirty_two(above, mid, below, gx, gy, x, threshold, low, high, map_row);
        for (; x + 8 <= last + 1; x += 8)
            count += suppress_eight(above, mid, below, gx, gy, x, threshold, low, high, map_row);
    }
#endif
    for (; x <= last; ++x) {
        const int c = mid[x];
        if (c < threshold) continue;
        const int candidate = local_maximum(mid + x, c, gx[x], gy[x], sectors, r);
        const int mark = kCandidate | (c > low ? kFollowable : 0) | (c >= high ? kStrong : 0);
        map_row[x] = static_cast<unsigned char>(candidate * mark);
        count += candidate;
    }
    return count;
}

// Follows the followable candidates from the edge pixel p (at depth `depth`), marking them
// as edges. The last neighbour (south-west) continues this call instead of opening a new
// one, which keeps the recursion within the depth limit.
void trace(unsigned char* map, std::ptrdiff_t p, int depth, int columns) {
    const std::ptrdiff_t w = columns;
    // West, north-west, north, north-east, east, south-east, south.
    const std::ptrdiff_t offsets[7] = {-1, -w - 1, -w, -w + 1, 1, w + 1, w};
    auto followable = [map](std::ptrdiff_t q) { return (map[q] | kStrong) == kStrongFollowable; };
    for (;;) {
        if (depth > kDeepestExaminedTrace) return;
        for (const std::ptrdiff_t offset : offsets) {
            const std::ptrdiff_t q = p + offset;
            if (followable(q)) {
                map[q] = kEdge;
                trace(map, q, depth + 1, columns);
            }
        }
        const std::ptrdiff_t q = p + w - 1;
        if (!followable(q)) return;
        map[q] = kEdge;
        p = q;
        ++depth;
    }
}

#if defined(OVELIN_CANNY_AVX2)
// Thirty-two pixels at a time, start(i) for each strong candidate. Traces only turn candidates
// into edges, so a block's mask can hold stale pixels (start checks again) but never misses
// one. Answers the pixels done.
template <typename Start>
OVELIN_AVX2 std::size_t avx2_start_traces(const unsigned char* map, std::size_t total, Start& start) {
    const __m256i followable = _mm256_set1_epi8(static_cast<char>(kFollowable));
    const __m256i strong = _mm256_set1_epi8(static_cast<char>(kStrongFollowable));
    std::size_t i = 0;
    for (; i + 32 <= total; i += 32) {
        const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(map + i));
        auto bits =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(m, followable), strong)));
        while (bits != 0) {
            start(i + static_cast<std::size_t>(__builtin_ctz(bits)));
            bits &= bits - 1;
        }
    }
    return i;
}

// Thirty-two pixels at a time: edges stay 255, everything else becomes 0. Answers the pixels
// done.
OVELIN_AVX2 std::size_t avx2_keep_edges(unsigned char* map, std::size_t total) {
    const __m256i edge = _mm256_set1_epi8(static_cast<char>(kEdge));
    std::size_t k = 0;
    for (; k + 32 <= total; k += 32) {
        const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(map + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(map + k), _mm256_cmpeq_epi8(m, edge));
    }
    return k;
}
#endif

// The map holds 0 and candidates; in memory order, strong candidates start traces, and
// every candidate no trace reached becomes 0.
void hysteresis(unsigned char* map, int rows, int columns, common::KernelPath path) {
    const std::size_t total = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    auto start = [&](std::size_t i) {
        if ((map[i] | kFollowable) == kStrongFollowable) {
            map[i] = kEdge;
            trace(map, static_cast<std::ptrdiff_t>(i), 0, columns);
        }
    };
    std::size_t i = 0;
#if defined(OVELIN_CANNY_AVX2)
    if (path == common::KernelPath::fastest && common::has_avx2()) i = avx2_start_traces(map, total, start);
#else
    static_cast<void>(path);
#endif
    for (; i < total; ++i) start(i);
    std::size_t k = 0;
#if defined(OVELIN_CANNY_AVX2)
    if (path == common::KernelPath::fastest && common::has_avx2()) k = avx2_keep_edges(map, total);
#endif
    for (; k < total; ++k) map[k] = map[k] == kEdge ? kEdge : 0;
}

// Working memory from an allocation callback: a ring of three magnitude rows and the
// two-row rings of the derivatives. Released on destruction.
class Workspace {
public:
    Workspace(CannyAllocate allocate, CannyRelease release) : allocate_(allocate), release_(release) {}
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace() {
        for (signed char* line : rings_)
            if (line != nullptr) release_(line);
        if (magnitude_ != nullptr) release_(magnitude_);
    }
    bool take_magnitudes(int columns) {
        columns_ = columns;
        magnitude_ = static_cast<unsigned char*>(allocate_(3 * static_cast<std::size_t>(columns)));
        return magnitude_ != nullptr;
    }
    bool take_derivatives() {
        for (signed char*& line : rings_) {
            line = static_cast<signed char*>(allocate_(static_cast<std::size_t>(columns_)));
            if (line == nullptr) return false;
        }
        return true;
    }
    unsigned char* magnitude(int row) const { return magnitude_ + static_cast<std::ptrdiff_t>(row % 3) * columns_; }
    signed char* gx(int row) const { return rings_[row & 1]; }
    signed char* gy(int row) const { return rings_[2 + (row & 1)]; }

private:
    CannyAllocate allocate_;
    CannyRelease release_;
    int columns_ = 0;
    unsigned char* magnitude_ = nullptr;
    signed char* rings_[4] = {};
};

// Writes the edge map of grey into map (rows x columns, all 0 on entry); answers the
// candidate count.
int detect_edges(const unsigned char* grey, int rows, int columns, int low, int high, const Workspace& work,
                 unsigned char* map, common::KernelPath path) {
    if (rows < 4 || columns < 4) return 0;
    // Row r - 1 is suppressed as soon as row r has its gradient, which is why the last row
    // (whose gradient nothing would use) is never suppressed.
    int count = 0;
    for (int r = 0; r < rows - 1; ++r) {
        gradient_row(grey, rows, columns, r, work.gx(r), work.gy(r), work.magnitude(r), path);
        if (r >= 2) {
            const int y = r - 1;
            count += suppress_row(work.magnitude(y - 1), work.magnitude(y), work.magnitude(y + 1), columns, work.gx(y),
                                  work.gy(y), low, high, map + static_cast<std::ptrdiff_t>(y) * columns, path);
        }
    }
    hysteresis(map, rows, columns, path);
    return count;
}

}  // namespace

int canny_edge_detect_core(CannyAllocate allocate, CannyRelease release, const unsigned char* grey, int rows,
                           int columns, int low, int high, unsigned char** edge_map, int* candidate_count,
                           common::KernelPath path) {
    if (allocate == nullptr || release == nullptr || grey == nullptr || edge_map == nullptr ||
        candidate_count == nullptr || rows < 1 || columns < 1)
        return -2;
    const std::size_t total = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    Workspace work(allocate, release);
    if (!work.take_magnitudes(columns)) return -1;
    auto* map = static_cast<unsigned char*>(allocate(total));
    if (map == nullptr) return -1;
    *edge_map = map;
    *candidate_count = 0;
    if (!work.take_derivatives()) {
        std::memset(map, kEdge, total);
        return -1;
    }
    std::memset(map, 0, total);
    *candidate_count = detect_edges(grey, rows, columns, low, high, work, map, path);
    return 0;
}

void CannyEdgeDetector::perform_edge_detect(int low, int high, const common::Image& grey, common::BasicImage& edges) {
    perform_edge_detect(low, high, grey, edges, &std::malloc, &std::free);
}

void CannyEdgeDetector::perform_edge_detect(int low, int high, const common::Image& grey, common::BasicImage& edges,
                                            CannyAllocate allocate, CannyRelease release) {
    if (grey.image_type() != common::IMAGE_GRAY) throw Geometricexception(filters_messages::kCannyNeedsGrey);
    if (allocate == nullptr || release == nullptr) throw Geometricexception(filters_messages::kCannyNeedsAllocation);
    const int width = grey.width();
    const int height = grey.height();
    if (width <= 0 || height <= 0) {
        edges.reset(height < 0 ? 0 : height, width < 0 ? 0 : width, common::IMAGE_GRAY, edges.x_resolution(),
                    edges.y_resolution());
        return;
    }
    // The working memory is secured before the output is touched, and the map is written
    // straight into the output's buffer (from a copy of the input when that is the same).
    std::unique_ptr<common::BasicImage> copy;
    if (edges.data() != nullptr && edges.data() == grey.row(0)) copy.reset(new common::BasicImage(grey));
    const GreyPixels pixels(copy ? *copy : grey);
    Workspace work(allocate, release);
    if (!work.take_magnitudes(width) || !work.take_derivatives()) throw std::bad_alloc();
    edges.reset(height, width, common::IMAGE_GRAY, edges.x_resolution(), edges.y_resolution());
    detect_edges(pixels.data(), height, width, low, high, work, edges.data(), common::KernelPath::fastest);
}

}  // namespace geometric
