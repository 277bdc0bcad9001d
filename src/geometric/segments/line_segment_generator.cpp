#include "geometric/segments/line_segment_generator.h"

#include <immintrin.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "geometric/segments/angle_field.h"
#include "geometric/segments/approximate_angles.h"
#include "geometric/segments/collinear_segment_merger.h"
#include "geometric/segments/gaussian_sampler.h"
#include "geometric/segments/level_line_angles.h"
#include "geometric/segments/nfa.h"
#include "geometric/segments/nfa_enhancer.h"
#include "geometric/segments/region_grow.h"
#include "geometric/segments/region_rectangle.h"

namespace geometric {
namespace {

// Rows of the input image as they are.
struct InputRows {
    const ImageObject<unsigned char>& image;
    const unsigned char* row(std::uint32_t y) const { return image.row(y); }
};

// Rows of the down-sampled image, made as the gradient pass asks for them in increasing
// order; the current and the next row are held.
class SampledRows {
public:
    explicit SampledRows(GaussianSampler& sampler)
        : sampler_(sampler), buffers_{std::vector<double>(sampler.width()), std::vector<double>(sampler.width())} {}
    const double* row(std::uint32_t y) {
        std::vector<double>& buffer = buffers_[y % 2];
        if (held_[y % 2] != static_cast<long>(y)) {
            sampler_.sample_row(y, buffer.data());
            held_[y % 2] = y;
        }
        return buffer.data();
    }

private:
    GaussianSampler& sampler_;
    std::vector<double> buffers_[2];
    long held_[2] = {-1, -1};
};

inline __m128d load_pair(const double* values) { return _mm_loadu_pd(values); }

inline __m128d load_pair(const unsigned char* values) {
    return _mm_set_pd(static_cast<double>(values[1]), static_cast<double>(values[0]));
}

// Mark of a pixel that no region can take: an undefined angle is never aligned, so marking
// these pixels in the used-pixel image up front changes no region and spares region growing
// a look at their angles.
constexpr unsigned char kNeverUsable = 2;

// The pixels with a defined angle of a row, in order, and their magnitudes, written from
// pixels and magnitudes on; each array holds at least width + 4 elements from there.
struct TakenPixels {
    std::uint32_t* pixels;
    double* magnitudes;
};

#if defined(__x86_64__) && defined(__GNUC__)
#define OVELIN_AVX2_GRADIENT 1
__attribute__((target("avx2"))) inline __m256d load_four(const double* values) { return _mm256_loadu_pd(values); }

__attribute__((target("avx2"))) inline __m256d load_four(const unsigned char* values) {
    std::int32_t bytes;
    std::memcpy(&bytes, values, sizeof bytes);
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)));
}

// The gradient of a row four pixels a step, each lane with the scalar operations in their
// order, while the step reads inside the rows; returns the first pixel not done.
template <typename T>
__attribute__((target("avx2"))) std::uint32_t gradient_by_four(const T* top, const T* bottom, std::uint32_t width,
                                                               double* gxs, double* gys, double* magnitude) {
    const __m256d quarter = _mm256_set1_pd(0.25);
    std::uint32_t x = 0;
    for (; x + 4 < width; x += 4) {
        const __m256d com1 = _mm256_sub_pd(load_four(bottom + x + 1), load_four(top + x));
        const __m256d com2 = _mm256_sub_pd(load_four(top + x + 1), load_four(bottom + x));
        const __m256d gx = _mm256_add_pd(com1, com2);
        const __m256d gy = _mm256_sub_pd(com1, com2);
        _mm256_storeu_pd(gxs + x, gx);
        _mm256_storeu_pd(gys + x, gy);
        _mm256_storeu_pd(magnitude + x,
                         _mm256_sqrt_pd(
                             _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(gx, gx), _mm256_mul_pd(gy, gy)), quarter)));
    }
    return x;
}

// What a four of pixels with the given defined lanes (bit k for lane k) writes: the lanes'
// marks, the shuffles that bring the defined lanes' 32-bit indices and 64-bit magnitudes to
// the front in order, and how many they are.
struct FourTables {
    constexpr FourTables() : marks{}, index_shuffle{}, magnitude_permute{}, counts{} {
        for (int bits = 0; bits < 16; ++bits) {
            int taken = 0;
            for (int lane = 0; lane < 4; ++lane) {
                const bool defined = (bits >> lane & 1) != 0;
                marks[bits] |= static_cast<std::uint32_t>(defined ? 0 : kNeverUsable) << (8 * lane);
                if (!defined) continue;
                for (int b = 0; b < 4; ++b)
                    index_shuffle[bits][4 * taken + b] = static_cast<std::uint8_t>(4 * lane + b);
                magnitude_permute[bits][2 * taken] = 2 * lane;
                magnitude_permute[bits][2 * taken + 1] = 2 * lane + 1;
                ++taken;
            }
            counts[bits] = taken;
        }
    }
    std::uint32_t marks[16];
    alignas(16) std::uint8_t index_shuffle[16][16];
    alignas(32) std::int32_t magnitude_permute[16][8];
    int counts[16];
};

constexpr FourTables kFourTables;

// The undefined marks of a row four pixels a step, while the step stays before its last
// pixel: each pixel whose magnitude is not at most rho gets mark 0 and is taken (its index
// row + x and its magnitude appended to taken, its magnitude written to magnitude_image and
// counted into largest), the others get kNeverUsable; returns the first pixel not done. A
// four with a pixel taken writes all its magnitudes to magnitude_image, which no later stage
// reads at the others. The angles of the undefined pixels are left unwritten: the marks tell
// them.
__attribute__((target("avx2"))) std::uint32_t mark_by_four(const double* magnitude, double rho, std::uint32_t width,
                                                           std::uint32_t row, unsigned char* marks,
                                                           double* magnitude_image, TakenPixels& taken,
                                                           double& largest) {
    const __m256d limit = _mm256_set1_pd(rho);
    const __m128i steps = _mm_set_epi32(3, 2, 1, 0);
    __m256d top = _mm256_setzero_pd();
    std::uint32_t* pixels = taken.pixels;
    double* magnitudes = taken.magnitudes;
    std::uint32_t x = 0;
    for (; x + 4 < width; x += 4) {
        const __m256d value = _mm256_loadu_pd(magnitude + x);
        const __m256d defined = _mm256_cmp_pd(value, limit, _CMP_NLE_UQ);
        const int bits = _mm256_movemask_pd(defined);
        std::memcpy(marks + x, &kFourTables.marks[bits], sizeof kFourTables.marks[bits]);
        if (bits == 0) continue;
        top = _mm256_max_pd(top, _mm256_and_pd(value, defined));
        _mm256_storeu_pd(magnitude_image + x, value);
        const __m128i index = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(row + x)), steps);
        const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kFourTables.index_shuffle[bits]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_shuffle_epi8(index, shuffle));
        const __m256i permute =
            _mm256_load_si256(reinterpret_cast<const __m256i*>(kFourTables.magnitude_permute[bits]));
        _mm256_storeu_pd(magnitudes,
                         _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(value), permute)));
        pixels += kFourTables.counts[bits];
        magnitudes += kFourTables.counts[bits];
    }
    // Magnitudes are never NaN, so the largest does not depend on the order they are met in.
    alignas(32) double tops[4];
    _mm256_store_pd(tops, top);
    for (const double t : tops) largest = std::max(largest, t);
    taken.pixels = pixels;
    taken.magnitudes = magnitudes;
    return x;
}

// The rounded approximate angles of the pixels at row + taken[k] for k below count, four
// at a time while four remain; returns the first k not done.
__attribute__((target("avx2"))) std::size_t approximate_by_four(const std::uint32_t* taken, std::size_t count,
                                                                std::uint32_t row, const double* gxs, const double* gys,
                                                                float* rounded) {
    const __m256d sign = _mm256_set1_pd(-0.0);
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const std::uint32_t x0 = taken[k] - row, x1 = taken[k + 1] - row;
        const std::uint32_t x2 = taken[k + 2] - row, x3 = taken[k + 3] - row;
        const __m256d gx = _mm256_set_pd(gxs[x3], gxs[x2], gxs[x1], gxs[x0]);
        const __m256d gy = _mm256_set_pd(gys[x3], gys[x2], gys[x1], gys[x0]);
        alignas(16) float values[4];
        _mm_store_ps(values, _mm256_cvtpd_ps(approximate_atan2_four(gx, _mm256_xor_pd(gy, sign))));
        rounded[x0] = values[0];
        rounded[x1] = values[1];
        rounded[x2] = values[2];
        rounded[x3] = values[3];
    }
    return k;
}
#endif

// How many seeds ahead the scan fetches the used mark of a seed, and the neighbourhood of a
// seed not yet used.
constexpr std::size_t kMarkLookahead = 48;
constexpr std::size_t kNeighbourhoodLookahead = 16;

// The pixels with a defined angle in scan order, as x + y * width, their magnitudes, and
// where each row's start in the list. The first count elements of the arrays are the list;
// the arrays may hold more.
struct DefinedPixels {
    std::vector<std::uint32_t> pixels;
    std::vector<double> magnitudes;
    std::vector<std::uint32_t> row_starts;  // one per row and one past the last
    std::size_t count = 0;

    void reset(std::uint32_t height) {
        count = 0;
        row_starts.assign(static_cast<std::size_t>(height) + 1, 0);
    }
    // Room for a row of the given width, and four elements more, after the list. Each array
    // is checked on its own: a call that ran out of memory may have enlarged one alone.
    TakenPixels room_for_row(std::uint32_t width) {
        const std::size_t needed = count + width + 4;
        if (pixels.size() < needed) pixels.resize(std::max(needed, 2 * pixels.size()));
        if (magnitudes.size() < needed) magnitudes.resize(std::max(needed, 2 * magnitudes.size()));
        return TakenPixels{pixels.data() + count, magnitudes.data() + count};
    }
};

// 2 x 2 gradient of a width x height image into magnitudes and angles; returns the largest
// magnitude above rho, 0 when none. used gets 0 where the angle is defined, kNeverUsable
// elsewhere (the last row and column among them).
// Without defined (the plain path), every pixel of angles and magnitudes is written, the
// undefined ones with the undefined angle, each angle with the library's atan2. With
// defined (the fastest path), defined receives the pixels with a defined angle in scan
// order and their magnitudes, magnitudes are written only there and at some of their
// neighbours (each later read of a magnitude on that path is at such a pixel, a seed or a
// region's), angles not at all, and rounded receives every
// angle: kUndefinedAngle, or the approximate_atan2 of the pixel rounded to single precision,
// within kRoundedAngleError of the library's angle, which an AngleField forms on demand.
template <typename Rows>
double compute_gradient(Rows& rows, double rho, const ImageObject<double>& angles,
                        const ImageObject<double>& magnitudes, const ImageObject<unsigned char>& used,
                        common::KernelPath path, DefinedPixels* defined, const ImageObject<float>& rounded) {
    const std::uint32_t width = angles.width();
    const std::uint32_t height = angles.height();
    const bool complete = defined == nullptr;
    std::vector<double> gx_row(width), gy_row(width), magnitude_row(complete ? 0 : width);
    double largest = 0.0;
    if (defined != nullptr) defined->reset(height);
    const float undefined = static_cast<float>(kUndefinedAngle);
    for (std::uint32_t y = 0; y + 1 < height; ++y) {
        const std::size_t row_start = complete ? 0 : defined->count;
        if (!complete) defined->row_starts[y] = static_cast<std::uint32_t>(row_start);
        const auto* __restrict top = rows.row(y);
        const auto* __restrict bottom = rows.row(y + 1);
        // The row's magnitudes, in the image itself when it is written whole.
        double* __restrict magnitude = complete ? magnitudes.row(y) : magnitude_row.data();
        unsigned char* __restrict marks = used.row(y);
        double* __restrict gxs = gx_row.data();
        double* __restrict gys = gy_row.data();
        std::uint32_t x = 0;
#if defined(OVELIN_AVX2_GRADIENT)
        const bool avx2 = path == common::KernelPath::fastest && common::has_avx2();
        if (avx2) x = gradient_by_four(top, bottom, width, gxs, gys, magnitude);
#endif
        // Two pixels a step in SSE2 lanes, each lane with the scalar operations in their order.
        const __m128d quarter = _mm_set1_pd(0.25);
        const std::uint32_t vector_width = path == common::KernelPath::fastest ? width : 0;
        for (; x + 2 < vector_width; x += 2) {
            const __m128d com1 = _mm_sub_pd(load_pair(bottom + x + 1), load_pair(top + x));
            const __m128d com2 = _mm_sub_pd(load_pair(top + x + 1), load_pair(bottom + x));
            const __m128d gx = _mm_add_pd(com1, com2);
            const __m128d gy = _mm_sub_pd(com1, com2);
            _mm_storeu_pd(gxs + x, gx);
            _mm_storeu_pd(gys + x, gy);
            _mm_storeu_pd(magnitude + x,
                          _mm_sqrt_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(gx, gx), _mm_mul_pd(gy, gy)), quarter)));
        }
        for (; x + 1 < width; ++x) {
            double gx, gy;
            level_line_gradient(static_cast<double>(top[x]), static_cast<double>(top[x + 1]),
                                static_cast<double>(bottom[x]), static_cast<double>(bottom[x + 1]), gx, gy);
            gxs[x] = gx;
            gys[x] = gy;
            magnitude[x] = std::sqrt((gx * gx + gy * gy) * 0.25);
        }

        if (complete) {
            double* __restrict angle = angles.row(y);
            for (x = 0; x + 1 < width; ++x) {
                if (magnitude[x] <= rho) {
                    angle[x] = kUndefinedAngle;
                    marks[x] = kNeverUsable;
                } else {
                    marks[x] = 0;
                    angle[x] = std::atan2(gxs[x], -gys[x]);
                    if (magnitude[x] > largest) largest = magnitude[x];
                }
            }
            angle[width - 1] = kUndefinedAngle;
            magnitude[width - 1] = kUndefinedAngle;
            marks[width - 1] = kNeverUsable;
            continue;
        }

        double* __restrict magnitude_image = magnitudes.row(y);
        float* __restrict rounded_angle = rounded.row(y);
        const std::uint32_t row = y * width;
        TakenPixels room = defined->room_for_row(width);
        std::fill(rounded_angle, rounded_angle + width, undefined);
        x = 0;
#if defined(OVELIN_AVX2_GRADIENT)
        if (avx2) x = mark_by_four(magnitude, rho, width, row, marks, magnitude_image, room, largest);
#endif
        for (; x + 1 < width; ++x) {
            if (magnitude[x] <= rho) {
                marks[x] = kNeverUsable;
                continue;
            }
            marks[x] = 0;
            magnitude_image[x] = magnitude[x];
            if (magnitude[x] > largest) largest = magnitude[x];
            *room.pixels++ = x + row;
            *room.magnitudes++ = magnitude[x];
        }
        defined->count = static_cast<std::size_t>(room.pixels - defined->pixels.data());
        marks[width - 1] = kNeverUsable;
        // The row's defined angles, approximated together.
        const std::uint32_t* taken = defined->pixels.data() + row_start;
        const std::size_t count = defined->count - row_start;
        std::size_t k = 0;
#if defined(OVELIN_AVX2_GRADIENT)
        if (avx2) k = approximate_by_four(taken, count, row, gxs, gys, rounded_angle);
#endif
        for (; k < count; ++k) {
            const std::uint32_t at = taken[k] - row;
            rounded_angle[at] = static_cast<float>(approximate_atan2(gxs[at], -gys[at]));
        }
    }
    if (defined != nullptr) {
        defined->row_starts[height - 1] = static_cast<std::uint32_t>(defined->count);
        defined->row_starts[height] = defined->row_starts[height - 1];
    }
    unsigned char* last_marks = used.row(height - 1);
    std::fill(last_marks, last_marks + width, kNeverUsable);
    if (complete) {
        std::fill(angles.row(height - 1), angles.row(height - 1) + width, kUndefinedAngle);
        std::fill(magnitudes.row(height - 1), magnitudes.row(height - 1) + width, kUndefinedAngle);
    } else {
        std::fill(rounded.row(height - 1), rounded.row(height - 1) + width, undefined);
    }
    return largest;
}

// Makes buffer hold at least count elements; what it held is not kept.
template <typename T>
void grow_to(std::vector<T>& buffer, std::size_t count) {
    if (buffer.size() < count) {
        buffer.clear();
        buffer.shrink_to_fit();
        buffer.resize(count);
    }
}

// A width x height view of store, which is first enlarged when too small.
template <typename T>
ImageObject<T> working_image(ImageObject<T>& store, std::uint32_t width, std::uint32_t height) {
    const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
    if (count > store.width()) {
        store = ImageObject<T>();
        store = ImageObject<T>(static_cast<std::uint32_t>(count), 1);
    }
    return ImageObject<T>(width, height, store.data());
}

// Pixels with a defined angle, as x + y * width, ordered by magnitude bin from the highest
// bin down and, within a bin, column by column from the left, each column from the top.
// Pixels without a defined angle (marked kNeverUsable) could only seed one-pixel regions and
// are left out. The bins are first written row by row as compact codes (Code wide enough
// for n_bins and the marker of an undefined angle); the column walk then reads them through
// strips of columns turned on their side, so it never strides down the whole image.
template <typename Code>
void pseudo_order(const ImageObject<unsigned char>& used, const ImageObject<double>& magnitudes, double largest,
                  int n_bins, std::vector<Code>& codes, std::vector<Code>& strip, std::vector<std::uint32_t>& order) {
    const std::uint32_t width = used.width();
    const std::uint32_t height = used.height();
    const double factor = static_cast<double>(n_bins) / largest;
    const int top_bin = n_bins - 1;
    const Code undefined = static_cast<Code>(n_bins);

    // Codes rank the bins from the highest (0) down, so the walk appends in scan order.
    grow_to(codes, static_cast<std::size_t>(width) * height);
    std::vector<std::uint32_t> start(static_cast<std::size_t>(n_bins) + 2, 0);
    for (std::uint32_t y = 0; y + 1 < height; ++y) {
        const unsigned char* marks = used.row(y);
        const double* magnitude = magnitudes.row(y);
        Code* code = &codes[static_cast<std::size_t>(y) * width];
        for (std::uint32_t x = 0; x + 1 < width; ++x) {
            Code c = undefined;
            if (marks[x] != kNeverUsable) {
                const double value = factor * magnitude[x];
                const int bin = value >= static_cast<double>(top_bin) ? top_bin : static_cast<int>(value);
                c = static_cast<Code>(top_bin - bin);
            }
            code[x] = c;
            ++start[static_cast<std::size_t>(c) + 1];
        }
    }
    for (int b = 0; b < n_bins; ++b) start[static_cast<std::size_t>(b) + 1] += start[static_cast<std::size_t>(b)];

    order.resize(start[static_cast<std::size_t>(n_bins)]);
    constexpr std::uint32_t kStrip = 64;
    const std::uint32_t rows = height - 1;
    grow_to(strip, static_cast<std::size_t>(kStrip) * rows);
    for (std::uint32_t left = 0; left + 1 < width; left += kStrip) {
        const std::uint32_t columns = std::min(kStrip, width - 1 - left);
        for (std::uint32_t y = 0; y < rows; ++y) {
            const Code* code = &codes[static_cast<std::size_t>(y) * width + left];
            for (std::uint32_t j = 0; j < columns; ++j) strip[static_cast<std::size_t>(j) * rows + y] = code[j];
        }
        for (std::uint32_t j = 0; j < columns; ++j) {
            const Code* code = &strip[static_cast<std::size_t>(j) * rows];
            const std::uint32_t x = left + j;
            for (std::uint32_t y = 0; y < rows; ++y) {
                if (code[y] != undefined) order[start[code[y]]++] = x + y * width;
            }
        }
    }
}

// The order of pseudo_order from the list of defined pixels, without a pass over the whole
// image: the list, in scan order, is spread over the bins (which keeps each bin's pixels in
// scan order), then each bin, on its own, is put in column order, a stable sort that keeps
// each column's pixels from the top.
void seed_order(const DefinedPixels& defined, const ImageObject<double>& magnitudes, double largest, int n_bins,
                std::vector<std::uint64_t>& by_bin, std::vector<std::uint32_t>& codes,
                std::vector<std::uint32_t>& column_starts, std::vector<std::uint32_t>& order) {
    const std::uint32_t width = magnitudes.width();
    const std::uint32_t height = magnitudes.height();
    const double factor = static_cast<double>(n_bins) / largest;
    const int top_bin = n_bins - 1;
    const std::size_t count = defined.count;

    codes.resize(count);
    std::vector<std::uint32_t> start(static_cast<std::size_t>(n_bins) + 1, 0);
    const double* magnitude = defined.magnitudes.data();
    for (std::size_t k = 0; k < count; ++k) {
        const double value = factor * magnitude[k];
        const int bin = value >= static_cast<double>(top_bin) ? top_bin : static_cast<int>(value);
        const std::uint32_t code = static_cast<std::uint32_t>(top_bin - bin);
        codes[k] = code;
        ++start[code + 1];
    }
    for (int b = 0; b < n_bins; ++b) start[static_cast<std::size_t>(b) + 1] += start[static_cast<std::size_t>(b)];

    // Each entry holds its column above its pixel.
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    by_bin.resize(count);
    for (std::uint32_t y = 0; y + 1 < height; ++y) {
        const std::uint32_t row = y * width;
        for (std::uint32_t k = defined.row_starts[y]; k < defined.row_starts[y + 1]; ++k) {
            const std::uint32_t pixel = defined.pixels[k];
            by_bin[next[codes[k]]++] = static_cast<std::uint64_t>(pixel - row) << 32 | pixel;
        }
    }

    order.resize(count);
    column_starts.resize(static_cast<std::size_t>(width) + 1);
    constexpr std::uint32_t kInsertionLimit = 32;
    for (int b = 0; b < n_bins; ++b) {
        const std::uint32_t first = start[static_cast<std::size_t>(b)];
        const std::uint32_t end = start[static_cast<std::size_t>(b) + 1];
        std::uint64_t* entries = by_bin.data() + first;
        const std::uint32_t size = end - first;
        if (size <= kInsertionLimit) {
            for (std::uint32_t i = 1; i < size; ++i) {
                const std::uint64_t entry = entries[i];
                std::uint32_t j = i;
                for (; j > 0 && (entries[j - 1] >> 32) > (entry >> 32); --j) entries[j] = entries[j - 1];
                entries[j] = entry;
            }
            for (std::uint32_t i = 0; i < size; ++i) order[first + i] = static_cast<std::uint32_t>(entries[i]);
            continue;
        }
        std::uint32_t low = width, high = 0;
        for (std::uint32_t i = 0; i < size; ++i) {
            const std::uint32_t x = static_cast<std::uint32_t>(entries[i] >> 32);
            low = std::min(low, x);
            high = std::max(high, x);
        }
        std::uint32_t* columns = column_starts.data();
        std::fill(columns, columns + (high - low + 2), 0u);
        for (std::uint32_t i = 0; i < size; ++i) ++columns[(entries[i] >> 32) - low + 1];
        columns[0] = first;
        for (std::uint32_t c = 1; c <= high - low; ++c) columns[c] += columns[c - 1];
        for (std::uint32_t i = 0; i < size; ++i) {
            order[columns[(entries[i] >> 32) - low]++] = static_cast<std::uint32_t>(entries[i]);
        }
    }
}

}  // namespace

struct DetectionBuffers::Store {
    ImageObject<double> angles;  // each held as one row of elements
    ImageObject<float> rounded_angles;
    std::vector<std::uint64_t> formed;  // a bit a pixel: its angle formed into angles
    ImageObject<double> magnitudes;
    ImageObject<unsigned char> used;
    std::vector<std::uint16_t> codes16, strip16;
    std::vector<std::uint32_t> codes32, strip32;
    std::vector<std::uint32_t> order;
    DefinedPixels defined;
    std::vector<std::uint64_t> by_bin;
    std::vector<std::uint32_t> seed_codes, column_starts;
    BlobCoordinatesWrapper region{4096};
    std::vector<LineSegmentRect> found, merged;
    MergeBuffers merge;
};

DetectionBuffers::DetectionBuffers() = default;
DetectionBuffers::DetectionBuffers(const DetectionBuffers&) {}
DetectionBuffers& DetectionBuffers::operator=(const DetectionBuffers&) { return *this; }
DetectionBuffers::~DetectionBuffers() = default;

DetectionBuffers::Store& DetectionBuffers::store() {
    if (!store_) store_.reset(new Store());
    return *store_;
}

LineSegmentGenerator::LineSegmentGenerator()
    : scale(0.8),
      sigma_scale(0.6),
      quant(2.0),
      ang_th(22.5),
      log_eps(0.0),
      density_th(0.7),
      n_bins(1024),
      merge_enabled(true),
      merge_angle_tolerance(7.0),
      merge_nfa_check(true),
      merge_log_eps(0.0),
      min_length(5.0),
      merge_gap(5.0),
      kernel_path(common::KernelPath::fastest) {}

int LineSegmentGenerator::generate_line_segments(const ImageObject<unsigned char>& image,
                                                 std::vector<LineSegmentRect>& segments) {
    if (image.width() < 2 || image.height() < 2 || !(scale > 0.0) || n_bins < 1) return 0;
    const double prec = ang_th * kPi / 180.0;
    const double p = ang_th / 180.0;
    const double rho = quant / std::sin(ang_th / 180.0 * kPi);

    const bool sampled = scale != 1.0;
    std::unique_ptr<GaussianSampler> sampler;
    if (sampled) {
        sampler.reset(new GaussianSampler(image, scale, sigma_scale, kernel_path));
        if (sampler->width() < 2 || sampler->height() < 2) return 0;
    }
    const std::uint32_t width = sampled ? sampler->width() : image.width();
    const std::uint32_t height = sampled ? sampler->height() : image.height();
    // Pixels are indexed by int and by 32-bit x + y * width.
    if (static_cast<std::uint64_t>(width) * height > static_cast<std::uint64_t>(INT32_MAX)) throw std::bad_alloc();

    DetectionBuffers::Store& store = buffers_.store();
    const ImageObject<double> angles = working_image(store.angles, width, height);
    const ImageObject<double> magnitudes = working_image(store.magnitudes, width, height);
    const ImageObject<unsigned char> used = working_image(store.used, width, height);
    double largest = 0.0;
    // The fastest path orders the seeds from a list of the defined pixels, where the plain
    // one walks the whole image, and its tests read the angles rounded to single precision.
    const bool fastest = kernel_path == common::KernelPath::fastest;
    DefinedPixels* defined = fastest ? &store.defined : nullptr;
    const ImageObject<float> rounded =
        fastest ? working_image(store.rounded_angles, width, height) : ImageObject<float>();
    if (sampled) {
        SampledRows rows(*sampler);
        largest = compute_gradient(rows, rho, angles, magnitudes, used, kernel_path, defined, rounded);
    } else {
        InputRows rows{image};
        largest = compute_gradient(rows, rho, angles, magnitudes, used, kernel_path, defined, rounded);
    }
    // The fastest path's angles: their roundings, and each angle formed from the gradient's
    // source where a test needs it.
    std::unique_ptr<AngleField> angle_field;
    if (fastest) {
        store.formed.assign((static_cast<std::size_t>(width) * height + 63) / 64, 0);
        angle_field.reset(new AngleField(rounded, angles, store.formed.data(), image, sampler.get()));
    }
    AngleField* field = angle_field.get();

    // The caller's records and the new ones gather in the detector's own list, whose
    // capacity outlives the call, and reach segments once, merged and rescaled.
    std::vector<LineSegmentRect>& found = store.found;
    found.assign(segments.begin(), segments.end());
    if (largest > 0.0) {
        std::vector<std::uint32_t>& order = store.order;
        if (defined != nullptr) {
            seed_order(*defined, magnitudes, largest, n_bins, store.by_bin, store.seed_codes, store.column_starts,
                       order);
        } else if (n_bins < 65535) {
            pseudo_order(used, magnitudes, largest, n_bins, store.codes16, store.strip16, order);
        } else {
            pseudo_order(used, magnitudes, largest, n_bins, store.codes32, store.strip32, order);
        }
        const double log_nt = log_number_of_tests(width, height);
        // A region needs two pixels for its rectangle to have an axis.
        const int min_region = std::max(minimal_region_size(log_nt, p), 2);

        BlobCoordinatesWrapper& region = store.region;
        RegionGrow grower(angles, used, prec, field);
        grower.fetch_with_pixels(magnitudes);  // the rectangle fit weighs the region's pixels next
        NFAEnhancer enhancer(angles, log_eps, field);
        const RegionRefinementInput refinement{&angles, &magnitudes, &used, density_th, field};
        const unsigned char* used_pixels = used.data();

        const double* angle_pixels = angles.data();
        const float* rounded_pixels = rounded.data();
        const std::size_t seeds = order.size();
        for (std::size_t s = 0; s < seeds; ++s) {
            // Seeds lie all over the image: their marks are fetched well ahead, and the
            // neighbourhood of those still unused a little less far ahead.
            if (s + kMarkLookahead < seeds) prefetch_element(used_pixels, order[s + kMarkLookahead]);
            if (s + kNeighbourhoodLookahead < seeds) {
                const long ahead = order[s + kNeighbourhoodLookahead];
                if (used_pixels[ahead] == 0) {
                    prefetch_element(used_pixels, ahead - width);
                    prefetch_element(used_pixels, ahead + width);
                    if (rounded_pixels != nullptr) {
                        for (const long row : {ahead - width, ahead, ahead + width}) {
                            prefetch_element(rounded_pixels, row - 1);
                            prefetch_element(rounded_pixels, row + 1);
                        }
                    } else {
                        for (const long row : {ahead - width, ahead, ahead + width}) {
                            prefetch_element(angle_pixels, row - 1);
                            prefetch_element(angle_pixels, row + 1);
                        }
                    }
                }
            }
            const std::uint32_t index = order[s];
            if (used_pixels[index] != 0) continue;
            const int x = static_cast<int>(index % width);
            const int y = static_cast<int>(index / width);
            // The fastest path tracks the region's angle within a bound and forms it exactly
            // only where the rectangle's test needs it; refine_region regrows a region
            // before it reads its angle.
            double region_angle = 0.0;
            LineSegmentRect rect;
            if (defined != nullptr) {
                BoundedAngle bounded;
                if (grower.grow_region(x, y, region, bounded, min_region) != 0 || region.count < min_region) continue;
                region_to_rectangle(region, magnitudes, bounded, angles, prec, rect, field);
                region_angle = bounded.value;
            } else {
                if (grower.perform_region_grow(x, y, region, region_angle, min_region) != 0 ||
                    region.count < min_region) {
                    continue;
                }
                region_to_rectangle(region, magnitudes, region_angle, prec, rect);
            }
            if (refine_region(refinement, region, region_angle, rect) == -1) continue;
            double log_nfa = 0.0;
            if (enhancer.enhance_nfa(rect, log_nfa) == -1) continue;

            rect.x1 += 0.5;
            rect.y1 += 0.5;
            rect.x2 += 0.5;
            rect.y2 += 0.5;
            rect.length = point_distance(rect.x1, rect.y1, rect.x2, rect.y2);
            rect.x1 = std::trunc(rect.x1);
            rect.y1 = std::trunc(rect.y1);
            rect.x2 = std::trunc(rect.x2);
            rect.y2 = std::trunc(rect.y2);
            rect.log_nfa = log_nfa;
            found.push_back(rect);
        }
    }

    std::vector<LineSegmentRect>* result = &found;
    if (merge_enabled) {
        store.merged.clear();
        merge_collinear_segments(*this, angles, found, store.merged, store.merge, field);
        result = &store.merged;
    }
    if (sampled) {
        for (LineSegmentRect& rect : *result) {
            rect.x1 /= scale;
            rect.y1 /= scale;
            rect.x2 /= scale;
            rect.y2 /= scale;
            rect.width /= scale;
            rect.length = point_distance(rect.x1, rect.y1, rect.x2, rect.y2);
        }
    }
    segments.assign(result->begin(), result->end());
    return 0;
}

}  // namespace geometric
