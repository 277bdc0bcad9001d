#include "geometric/binarization/quick_sauvola_worker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "common/image/geometricexception.h"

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
// (absent for row 0).
void integral_row(const unsigned char* __restrict p, const std::uint64_t* __restrict s_above,
                  const std::uint64_t* __restrict q_above, std::uint64_t* __restrict s, std::uint64_t* __restrict q,
                  int width) {
    std::uint64_t run_sum = 0;
    std::uint64_t run_square = 0;
    for (int x = 0; x < width; ++x) {
        run_sum += p[x];
        run_square += static_cast<std::uint32_t>(p[x]) * p[x];
        s[x] = s_above != nullptr ? run_sum + s_above[x] : run_sum;
        q[x] = q_above != nullptr ? run_square + q_above[x] : run_square;
    }
}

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
        throw Geometricexception("the fast Sauvola binarization needs a grey page");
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
                                                     bool wideMargin) {
    if (window < 1) throw Geometricexception("The window size must be at least 1");
    const int smaller = std::min(width, height);
    if (window > smaller) throw Geometricexception(" The window size is too large");
    const int even = window + (window & 1);
    int v = wideMargin ? window : even;
    int B = wideMargin ? 4 * window : even;
    if (wideMargin && smaller < 2 * B) {
        v = even;
        B = even;
    }
    if (smaller < 2 * B) throw Geometricexception(" The window size is too large");

    // Integral rows live in a ring. A pixel of row y reads rows y - half to y - half + v at
    // most (v rows apart), so v + 1 rows suffice, integrated just before they are first read;
    // the sums are those of the whole-page integral images.
    const int ring = std::min(B, v) + 1;
    const std::size_t cells = static_cast<std::size_t>(ring) * static_cast<std::size_t>(width);
    HeapBlock<std::uint64_t> sums(static_cast<std::uint64_t*>(std::malloc(cells * sizeof(std::uint64_t))));
    HeapBlock<std::uint64_t> squares(static_cast<std::uint64_t*>(std::malloc(cells * sizeof(std::uint64_t))));
    if (!sums || !squares) throw Geometricexception("Allocating memory failed!");

    const std::size_t row_cells = static_cast<std::size_t>(width);
    auto sum_row = [&](int r) { return sums.get() + static_cast<std::size_t>(r % ring) * row_cells; };
    auto square_row = [&](int r) { return squares.get() + static_cast<std::size_t>(r % ring) * row_cells; };
    int integrated = -1;
    auto integrate_through = [&](int last) {
        for (int r = integrated + 1; r <= last; ++r) {
            const unsigned char* p = pixels + static_cast<std::size_t>(r) * row_cells;
            if (r == 0) {
                integral_row(p, nullptr, nullptr, sum_row(r), square_row(r), width);
            } else {
                integral_row(p, sum_row(r - 1), square_row(r - 1), sum_row(r), square_row(r), width);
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
        const std::uint64_t *sa, *sb, *qa, *qb;
        int height;
    };
    auto rows_of = [&](int a, int b) { return Rows{sum_row(a), sum_row(b), square_row(a), square_row(b), b - a}; };
    auto margin_black = [&](unsigned p, const Rows& w, int c, int d) {
        const int n = w.height * (d - c);
        if (n <= 0) return false;
        const std::uint64_t sum = w.sb[d] - w.sa[d] - w.sb[c] + w.sa[c];
        const std::uint64_t square = w.qb[d] - w.qa[d] - w.qb[c] + w.qa[c];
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
        unsigned bits = 0;
        for (int x = M; x <= width - M - 1; ++x) {
            const unsigned char value = p[x];
            bool is_black = value < dark;
            if (!is_black && value <= bright) {
                const int c = x - half;
                const int d = c + v;
                const std::uint64_t sum = centre.sb[d] - centre.sa[d] - centre.sb[c] + centre.sa[c];
                const std::uint64_t square = centre.qb[d] - centre.qa[d] - centre.qb[c] + centre.qa[c];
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
    if (weight < 0) throw Geometricexception("Wrong weighting parameter for smoothing");
    // Narrower or lower pages have no neighbours on one side to smooth with.
    if (width < 2 || height < 2) return;
    const std::size_t row_cells = static_cast<std::size_t>(width);
    HeapBlock<std::int32_t> buffer(static_cast<std::int32_t*>(std::calloc(3 * row_cells, sizeof(std::int32_t))));
    if (!buffer) throw Geometricexception("Locating error failed!");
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
