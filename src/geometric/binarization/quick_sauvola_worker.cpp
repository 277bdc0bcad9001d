#include "geometric/binarization/quick_sauvola_worker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "common/image/bit_tables.h"
#include "common/image/geometricexception.h"
#include "geometric/binarization/binarization_messages.h"
#include "geometric/filters/window_sums.h"

namespace geometric {
namespace {

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
template <typename T>
using HeapBlock = std::unique_ptr<T[], FreeDeleter>;

float floor_to_thousandth(double value) { return static_cast<float>(std::floor(value * 1000.0) / 1000.0); }

// Truncating division by a fixed d of numerators n <= 255 d, as a multiply and a shift.
// With m = ceil(2^s / d) and e = m d - 2^s < d, n m / 2^s = n / d + n e / (d 2^s) truncates
// to n / d whenever n e < 2^s, which 255 d^2 < 2^s guarantees.
struct SmallDivider {  // d <= 181: s = 23, and n m stays below 2^31
    explicit SmallDivider(std::uint32_t d) : m((std::uint32_t{1} << 23) / d + ((std::uint32_t{1} << 23) % d != 0)) {}
    std::uint32_t operator()(std::uint32_t n) const { return (n * m) >> 23; }
    std::uint32_t m;
};
struct WideDivider {  // d < 4104: s = 32 in 64 bits; beyond, a division
    explicit WideDivider(std::uint64_t d_) : d(d_), m(d_ < 4104 ? (std::uint64_t{1} << 32) / d_ + 1 : 0) {}
    std::uint64_t operator()(std::uint64_t n) const { return m != 0 ? (n * m) >> 32 : n / d; }
    std::uint64_t d;
    std::uint64_t m;
};

// Sums of three horizontal neighbours of the interior pixels of a row.
void horizontal_sums(const unsigned char* __restrict row, int width, std::int32_t* __restrict sums) {
    for (int x = 1; x + 1 < width; ++x) sums[x] = row[x - 1] + row[x] + row[x + 1];
}

// Interior pixels 1 .. width - 2 of a row from the original 3 x 3 sums of the rows above,
// at and below it: (weight c + the nine pixels) / (weight + 9).
template <typename Numerator, typename Divider>
void smooth_interior(unsigned char* __restrict c, const std::int32_t* __restrict above,
                     const std::int32_t* __restrict at, const std::int32_t* __restrict below, int width,
                     Numerator weight, const Divider& divide) {
    for (int x = 1; x + 1 < width; ++x) {
        const Numerator n = weight * c[x] + static_cast<Numerator>(above[x] + at[x] + below[x]);
        c[x] = static_cast<unsigned char>(divide(n));
    }
}

// Inclusive integral row of sums and squared sums: the running row sums plus the row above
// (absent for row 0), modulo 2^32 or 2^64 by the cell.
template <typename Cell>
void integral_row(const unsigned char* __restrict p, const Cell* __restrict s_above, const Cell* __restrict q_above,
                  Cell* __restrict s, Cell* __restrict q, int width) {
    Cell run_sum = 0;
    Cell run_square = 0;
    for (int x = 0; x < width; ++x) {
        run_sum += p[x];
        run_square += static_cast<std::uint32_t>(p[x]) * p[x];
        s[x] = s_above != nullptr ? run_sum + s_above[x] : run_sum;
        q[x] = q_above != nullptr ? run_square + q_above[x] : run_square;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define OVELIN_SAUVOLA_AVX2 1
#define OVELIN_AVX2 __attribute__((target("avx2")))

OVELIN_AVX2 inline __m256i load(const std::uint32_t* cells) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells));
}

// b[d] - a[d] - b[c] + a[c] for eight consecutive c, as floats (the window values are below
// 2^31, so the 32-bit differences are exact).
OVELIN_AVX2 inline __m256 window_values(const std::uint32_t* a, const std::uint32_t* b, int c, int d) {
    const __m256i sum =
        _mm256_add_epi32(_mm256_sub_epi32(_mm256_sub_epi32(load(b + d), load(a + d)), load(b + c)), load(a + c));
    return _mm256_cvtepi32_ps(sum);
}

// The centre zone's decisions for pixels x .. x + 7 of a row as a binary byte, each lane with
// the scalar operations in their order (the root taken in double).
struct CentreLanes {
    const std::uint32_t *sa, *sb, *qa, *qb;
    int half, v;
    float area, k, one_minus_k;
    int dark, bright;
};

OVELIN_AVX2 unsigned char centre_byte(const CentreLanes& z, const unsigned char* p, int x) {
    const int c = x - z.half, d = c + z.v;
    const __m256 area = _mm256_set1_ps(z.area);
    const __m256 m = _mm256_div_ps(window_values(z.sa, z.sb, c, d), area);
    const __m256 variance = _mm256_sub_ps(_mm256_div_ps(window_values(z.qa, z.qb, c, d), area), _mm256_mul_ps(m, m));
    const __m256 magnitude = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), variance);
    const __m128 low = _mm256_cvtpd_ps(_mm256_sqrt_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(magnitude))));
    const __m128 high = _mm256_cvtpd_ps(_mm256_sqrt_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(magnitude, 1))));
    const __m256 s = _mm256_set_m128(high, low);
    const __m256 factor = _mm256_add_ps(_mm256_div_ps(_mm256_mul_ps(s, _mm256_set1_ps(z.k)), _mm256_set1_ps(128.0f)),
                                        _mm256_set1_ps(z.one_minus_k));
    const __m256i threshold = _mm256_cvttps_epi32(_mm256_mul_ps(factor, m));
    const __m256i value = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + x)));
    const __m256i dark = _mm256_cmpgt_epi32(_mm256_set1_epi32(z.dark), value);
    const __m256i white =
        _mm256_or_si256(_mm256_cmpgt_epi32(value, _mm256_set1_epi32(z.bright)), _mm256_cmpgt_epi32(value, threshold));
    const __m256i black = _mm256_or_si256(dark, _mm256_xor_si256(white, _mm256_set1_epi32(-1)));
    const auto mask = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(black)));
    return common::bits::kByteTables.reversed[mask];
}
#endif

}  // namespace

QuickSauvolaWorker::QuickSauvolaWorker(common::Image* input, common::BasicImage* output)
    : input_(input), output_(output), bitMasks_{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01} {
    fill_sqrt_table();
}

QuickSauvolaWorker::~QuickSauvolaWorker() = default;

void QuickSauvolaWorker::fill_sqrt_table() {
    rootsLow_.resize(1001);
    for (int i = 0; i <= 1000; ++i) rootsLow_[i] = floor_to_thousandth(std::sqrt(i / 10.0));
    rootsMid_.resize(451);
    for (int i = 0; i <= 450; ++i) rootsMid_[i] = floor_to_thousandth(std::sqrt(100.0 + 2.0 * i));
    rootsHigh_.resize(1540);
    for (int i = 0; i <= 1539; ++i) rootsHigh_[i] = floor_to_thousandth(std::sqrt(1000.0 + 10.0 * i));
    rootsHigh_[779] = 93.755f;
    rootsHigh_[901] = 100.05f;
    rootsHigh_[1539] = 128.0f;
}

int QuickSauvolaWorker::used_window(int window, int width, int height) {
    const int smaller = std::min(width, height);
    if (std::int64_t{11} * window > smaller) return std::max(smaller / 11, 2);
    return window;
}

float QuickSauvolaWorker::table_root(float variance) const {
    if (variance < 0.0f) variance = 0.0f;
    if (variance <= 100.0f) return rootsLow_[static_cast<int>(10.0f * variance)];
    if (variance <= 1000.0f) return rootsMid_[static_cast<int>((variance - 100.0f) / 2.0f)];
    // The largest variance of bytes, 127.5 squared, maps to index 1526.
    const int index = static_cast<int>((variance - 1000.0f) / 10.0f + 0.5f);
    return rootsHigh_[std::min(index, 1539)];
}

bool QuickSauvolaWorker::run() {
    if (input_->image_type() != common::IMAGE_GRAY) {
        throw Geometricexception(binarization_messages::kFastSauvolaNeedsGrey);
    }
    const int width = input_->width();
    const int height = input_->height();
    if (output_->image_type() != common::IMAGE_BINARY || output_->width() != width || output_->height() != height) {
        output_->reset(height, width, common::IMAGE_BINARY, input_->x_resolution(), input_->y_resolution());
    }
    const int window = used_window(para_.windowSize_, width, height);
    unsigned char* pixels = input_->row(0);
    if (para_.smoothing_) smooth_with_weight(pixels, width, height, para_.smoothWeight_);
    compute_integral_statistics(pixels, output_->data(), width, height, window, para_.k_, para_.darkLimit_,
                                para_.brightLimit_, para_.wideMargin_);
    return true;
}

void QuickSauvolaWorker::compute_integral_statistics(unsigned char* pixels, unsigned char* output, int width,
                                                     int height, int window, float k, int darkLimit, int brightLimit,
                                                     bool wideMargin, common::KernelPath path) {
    if (window < 1) throw Geometricexception(binarization_messages::kWindowBelowOne);
    const int smaller = std::min(width, height);
    if (window > smaller) throw Geometricexception(binarization_messages::kWindowTooLarge);
    const int even = window + (window & 1);
    int v = wideMargin ? window : even;
    int B = wideMargin ? 4 * window : even;
    if (wideMargin && smaller < 2 * B) {
        v = even;
        B = even;
    }
    if (smaller < 2 * B) throw Geometricexception(binarization_messages::kWindowTooLarge);
    // Windows of up to 181 x 181 pixels keep their sums below 2^31: 32-bit cells serve.
    if (v <= 181) {
        threshold_page<std::uint32_t>(pixels, output, width, height, v, B, k, darkLimit, brightLimit, path);
    } else {
        threshold_page<std::uint64_t>(pixels, output, width, height, v, B, k, darkLimit, brightLimit, path);
    }
}

template <typename Cell>
void QuickSauvolaWorker::threshold_page(const unsigned char* pixels, unsigned char* output, int width, int height,
                                        int v, int B, float k, int darkLimit, int brightLimit,
                                        common::KernelPath path) const {
    // Integral rows live in a ring. A pixel of row y reads rows y - half to y - half + v at
    // most (v rows apart), so v + 1 rows suffice, integrated just before they are first read;
    // the sums are those of the whole-page integral images.
    const int ring = std::min(B, v) + 1;
    // 32-bit rows keep a 0 before their first cell, where the running sums start, and one more
    // row of 0 stands above the first; the sums there go sixteen pixels at a time.
    constexpr bool narrow = std::is_same<Cell, std::uint32_t>::value;
    constexpr std::size_t lead = narrow ? 1 : 0;
    const std::size_t row_cells = static_cast<std::size_t>(width);
    const std::size_t ring_cells = row_cells + lead;
    const std::size_t cells = (static_cast<std::size_t>(ring) + lead) * ring_cells;
    HeapBlock<Cell> sums(static_cast<Cell*>(std::calloc(cells, sizeof(Cell))));
    HeapBlock<Cell> squares(static_cast<Cell*>(std::calloc(cells, sizeof(Cell))));
    if (!sums || !squares) throw Geometricexception(binarization_messages::kAllocationFailed);

    auto sum_row = [&](int r) { return sums.get() + static_cast<std::size_t>(r % ring) * ring_cells + lead; };
    auto square_row = [&](int r) { return squares.get() + static_cast<std::size_t>(r % ring) * ring_cells + lead; };
    int integrated = -1;
    auto integrate_through = [&](int last) {
        for (int r = integrated + 1; r <= last; ++r) {
            const unsigned char* p = pixels + static_cast<std::size_t>(r) * row_cells;
            if constexpr (narrow) {
                const Cell* zero_row = sums.get() + static_cast<std::size_t>(ring) * ring_cells;
                const Cell* s_above = r == 0 ? zero_row : sum_row(r - 1) - 1;
                const Cell* q_above = r == 0 ? zero_row : square_row(r - 1) - 1;
                add_running_sums(p, width, s_above, sum_row(r) - 1, path);
                add_running_square_sums(p, width, q_above, square_row(r) - 1, path);
            } else if (r == 0) {
                integral_row<Cell>(p, nullptr, nullptr, sum_row(r), square_row(r), width);
            } else {
                integral_row<Cell>(p, sum_row(r - 1), square_row(r - 1), sum_row(r), square_row(r), width);
            }
        }
        integrated = std::max(integrated, last);
    };

    const unsigned char dark = static_cast<unsigned char>(darkLimit);
    const unsigned char bright = static_cast<unsigned char>(brightLimit);
    const float one_minus_k = 1.0f - k;
    const int half = v / 2;
    const int M = B / 2;
    const int stride = (width + 31) / 32 * 4;
    const unsigned char* masks = bitMasks_.data();

    // Window (a, b] x (c, d] from the ring, deviation from the tables.
    struct Rows {
        const Cell *sa, *sb, *qa, *qb;
        int height;
    };
    auto rows_of = [&](int a, int b) { return Rows{sum_row(a), sum_row(b), square_row(a), square_row(b), b - a}; };
    auto margin_black = [&](unsigned p, const Rows& w, int c, int d) {
        const int n = w.height * (d - c);
        if (n <= 0) return false;
        const Cell sum = w.sb[d] - w.sa[d] - w.sb[c] + w.sa[c];
        const Cell square = w.qb[d] - w.qa[d] - w.qb[c] + w.qa[c];
        const float count = static_cast<float>(n);
        const float m = static_cast<float>(sum) / count;
        const float variance = static_cast<float>(square) / count - m * m;
        const float s = table_root(variance);
        return static_cast<int>(p) <= static_cast<int>((s * k / 128.0f + one_minus_k) * m);
    };

    auto full_width_band_row = [&](int y) {
        const unsigned char* p = pixels + static_cast<std::size_t>(y) * row_cells;
        unsigned char* out = output + static_cast<std::size_t>(y) * stride;
        integrate_through(std::min(height - 1, y + half));
        const Rows w = rows_of(std::max(0, y - half), std::min(height - 1, y + half));
        for (int x = 0; x < width; ++x) {
            const unsigned char value = p[x];
            if (value < dark ||
                (value <= bright && margin_black(value, w, std::max(0, x - half), std::min(width - 1, x + half)))) {
                out[x >> 3] |= masks[x & 7];
            }
        }
    };

    for (int y = 0; y < M; ++y) full_width_band_row(y);

    const float centre_area = static_cast<float>(v * v);
    // The lanes hold window sums in 32 bits: squares of up to 255 over 181 x 181 pixels.
    const bool by_lanes =
        std::is_same<Cell, std::uint32_t>::value && path == common::KernelPath::fastest && common::has_avx2();
    static_cast<void>(by_lanes);
    for (int y = M; y <= height - M - 2; ++y) {
        const unsigned char* p = pixels + static_cast<std::size_t>(y) * row_cells;
        unsigned char* out = output + static_cast<std::size_t>(y) * stride;
        integrate_through(y - half + v);
        const Rows sides = rows_of(y - half, y + half);
        for (int x = 0; x < M; ++x) {
            const unsigned char value = p[x];
            if (value < dark || (value <= bright && margin_black(value, sides, 0, x + half))) {
                out[x >> 3] |= masks[x & 7];
            }
        }
        const Rows centre = rows_of(y - half, y - half + v);
        // Bits gather in a byte and are stored once it is full: the decision is data, not a branch.
        // Whole bytes go eight lanes at a time where AVX2 serves.
        unsigned bits = 0;
        for (int x = M; x <= width - M - 1; ++x) {
#if defined(OVELIN_SAUVOLA_AVX2)
            if constexpr (std::is_same<Cell, std::uint32_t>::value) {
                if (by_lanes && (x & 7) == 0) {
                    const CentreLanes lanes{centre.sa,   centre.sb, centre.qa,   centre.qb, half,  v,
                                            centre_area, k,         one_minus_k, dark,      bright};
                    for (; x + 8 <= width - M; x += 8) out[x >> 3] |= centre_byte(lanes, p, x);
                    if (x > width - M - 1) break;
                }
            }
#endif
            const unsigned char value = p[x];
            bool is_black = value < dark;
            if (!is_black && value <= bright) {
                const int c = x - half;
                const int d = c + v;
                const Cell sum = centre.sb[d] - centre.sa[d] - centre.sb[c] + centre.sa[c];
                const Cell square = centre.qb[d] - centre.qa[d] - centre.qb[c] + centre.qa[c];
                const float m = static_cast<float>(sum) / centre_area;
                const float variance = static_cast<float>(square) / centre_area - m * m;
                const float s = static_cast<float>(std::sqrt(static_cast<double>(std::fabs(variance))));
                is_black = static_cast<int>(value) <= static_cast<int>((s * k / 128.0f + one_minus_k) * m);
            }
            bits |= static_cast<unsigned>(is_black) << (7 - (x & 7));
            if ((x & 7) == 7) {
                out[x >> 3] |= static_cast<unsigned char>(bits);
                bits = 0;
            }
        }
        if (bits != 0) out[(width - M - 1) >> 3] |= static_cast<unsigned char>(bits);
        for (int x = width - M; x < width; ++x) {
            const unsigned char value = p[x];
            if (value < dark || (value <= bright && margin_black(value, sides, x - 1, width - 1))) {
                out[x >> 3] |= masks[x & 7];
            }
        }
    }

    for (int y = std::max(M, height - M - 1); y < height; ++y) full_width_band_row(y);
}

void QuickSauvolaWorker::smooth_with_weight(unsigned char* pixels, int width, int height, int weight) {
    if (weight < 0) throw Geometricexception(binarization_messages::kWrongSmoothingWeight);
    // Narrower or lower pages have no neighbours on one side to smooth with.
    if (width < 2 || height < 2) return;
    const std::size_t row_cells = static_cast<std::size_t>(width);
    HeapBlock<std::int32_t> buffer(static_cast<std::int32_t*>(std::calloc(3 * row_cells, sizeof(std::int32_t))));
    if (!buffer) throw Geometricexception(binarization_messages::kSmoothingAllocationFailed);
    // The three-neighbour sums of row r, taken before row r is smoothed, live in slot r mod 3.
    auto slot = [&](int r) { return buffer.get() + static_cast<std::size_t>(r % 3) * row_cells; };
    auto row = [&](int r) { return pixels + static_cast<std::size_t>(r) * row_cells; };
    const int last = width - 1;

    horizontal_sums(row(0), width, slot(0));
    horizontal_sums(row(1), width, slot(1));
    {
        unsigned char* c = row(0);
        const unsigned char* below = row(1);
        const std::int32_t* s0 = slot(0);
        const std::int32_t* s1 = slot(1);
        c[0] = static_cast<unsigned char>((3 * c[0] + c[1] + below[0] + below[1]) / 6);
        for (int x = 1; x < last; ++x) c[x] = static_cast<unsigned char>((4 * c[x] + s0[x] + s1[x]) / 10);
        c[last] = static_cast<unsigned char>((3 * c[last] + c[last - 1] + below[last - 1] + below[last]) / 6);
    }

    const std::uint64_t divisor = static_cast<std::uint64_t>(weight) + 9;
    const SmallDivider small_divide(static_cast<std::uint32_t>(divisor <= 181 ? divisor : 1));
    const WideDivider wide_divide(divisor);
    for (int y = 1; y + 1 < height; ++y) {
        horizontal_sums(row(y + 1), width, slot(y + 1));
        const unsigned char* above = row(y - 1);
        unsigned char* c = row(y);
        const unsigned char* below = row(y + 1);
        const std::int32_t* su = slot(y - 1);
        const std::int32_t* sc = slot(y);
        const std::int32_t* sd = slot(y + 1);
        c[0] = static_cast<unsigned char>((5 * c[0] + above[0] + above[1] + c[1] + below[0] + below[1]) / 10);
        if (divisor <= 181) {
            smooth_interior(c, su, sc, sd, width, static_cast<std::uint32_t>(weight), small_divide);
        } else {
            smooth_interior(c, su, sc, sd, width, static_cast<std::uint64_t>(weight), wide_divide);
        }
        c[last] = static_cast<unsigned char>(
            (5 * c[last] + c[last - 1] + above[last - 1] + above[last] + below[last] + below[last - 1]) / 10);
    }
}

}  // namespace geometric
