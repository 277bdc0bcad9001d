/*
 * Shrinks or enlarges a byte image with a Gaussian split into an x pass and a y pass, producing
 * one output row at a time. The constructor works out, for each output position on both axes, a
 * normalised kernel and the mirrored source indices it reads, and arranges the x kernels for
 * vector code. sample_row then fetches the source rows its output row needs through filtered_row,
 * which keeps x-filtered rows in a ring tagged by source row, and sums them with the y kernel. The
 * vector routines add the taps of each output in the scalar order, so the choice of path should
 * not alter a result. sample_at computes a single pixel straight from the image, without the ring.
 */
#include "geometric/segments/gaussian_sampler.h"

#include <immintrin.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace geometric {
namespace {

// Brings an index into [0, size) by mirroring at the borders (period 2 size).
long mirrored_index(long index, long size) {
    // The border pixel is repeated by the mirror: with size 5 the period is 10, so index -1
    // becomes 9 and then 0, and index 5 becomes 4. The size must be positive, since a zero period
    // would never bring a negative index up; an empty axis has no outputs and so never gets here.
    const long period = 2 * size;
    while (index < 0) index += period;
    while (index >= period) index -= period;
    if (index >= size) index = period - 1 - index;
    return index;
}

long output_size(long input, double scale) {
    // Rounding up keeps a partly covered last pixel: 101 pixels at scale 0.8 give 80.8, hence 81
    // outputs.
    const double size = std::ceil(static_cast<double>(input) * scale);
    // The negated comparison also refuses a NaN, which would pass a plain size < 0.0 test. The
    // upper limit is the largest 32-bit value, because width() and height() return 32 bits.
    if (!(size >= 0.0) || size > 4294967295.0) throw std::bad_alloc();
    return static_cast<long>(size);
}

// Outputs [begin, end) in pairs, two lanes at a time, each lane summing its taps in order
// from 0.0 as the scalar path does, over consecutive sources from firsts, with the pairs'
// kernels interleaved in weights; Length is the kernel length when fixed, else 0.
template <long Length>
void filter_pairs(const double* values, const long* firsts, const double* weights, long begin, long end, long length,
                  double* out) {
    // A non-zero Length makes the tap count a compile-time constant, so the inner loop can be
    // unrolled; the length argument is then ignored.
    const long taps = Length != 0 ? Length : length;
    // The range must hold an even number of outputs, and weights must already point at the kernels
    // of the pair that starts at begin.
    for (long x = begin; x < end; x += 2, weights += 2 * taps) {
        const double* first = values + firsts[x];
        const double* second = values + firsts[x + 1];
        __m128d sum = _mm_setzero_pd();
        for (long i = 0; i < taps; ++i) {
            // _mm_set_pd takes the high lane first, so the first output of the pair lands in the
            // low lane, matching the interleaved weights.
            sum = _mm_add_pd(sum, _mm_mul_pd(_mm_set_pd(second[i], first[i]), _mm_loadu_pd(weights + 2 * i)));
        }
        _mm_storeu_pd(out + x, sum);
    }
}

// Outputs of the y pass four at a time in two pairs of lanes, each output summing its taps
// in order from 0.0 as the scalar path does; returns how many outputs were written.
// The rows of window are read from column `from` on.
template <long Length>
long filter_columns(const double* const* window, const double* kernel, long outputs, long length, double* out,
                    long from) {
    const long taps = Length != 0 ? Length : length;
    long x = 0;
    // Up to three outputs are left for the caller's scalar loop.
    for (; x + 4 <= outputs; x += 4) {
        __m128d low = _mm_setzero_pd();
        __m128d high = _mm_setzero_pd();
        for (long i = 0; i < taps; ++i) {
            const __m128d weight = _mm_set1_pd(kernel[i]);
            // Only the reads are shifted by from: out already points at the first output to write,
            // while the window pointers still point at the start of their rows.
            low = _mm_add_pd(low, _mm_mul_pd(_mm_loadu_pd(window[i] + from + x), weight));
            high = _mm_add_pd(high, _mm_mul_pd(_mm_loadu_pd(window[i] + from + x + 2), weight));
        }
        _mm_storeu_pd(out + x, low);
        _mm_storeu_pd(out + x + 2, high);
    }
    return x;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The functions below are compiled for AVX2 by their target attribute whatever the rest of the
// build allows, so they may be called only after common::has_avx2() has said yes.
#define OVELIN_AVX2_SAMPLER 1
// filter_columns eight outputs at a time in two sets of four lanes, for processors with AVX2.
template <long Length>
__attribute__((target("avx2"))) long filter_columns_avx2(const double* const* window, const double* kernel,
                                                         long outputs, long length, double* out) {
    const long taps = Length != 0 ? Length : length;
    long x = 0;
    // Up to seven outputs remain. For a width of 1023 this loop writes 1016, filter_columns the
    // next 4 and the scalar loop the last 3.
    for (; x + 8 <= outputs; x += 8) {
        __m256d low = _mm256_setzero_pd();
        __m256d high = _mm256_setzero_pd();
        for (long i = 0; i < taps; ++i) {
            const __m256d weight = _mm256_set1_pd(kernel[i]);
            // Multiplication and addition stay separate operations: a fused one rounds once
            // instead of twice and could differ from the scalar path in the last bit.
            low = _mm256_add_pd(low, _mm256_mul_pd(_mm256_loadu_pd(window[i] + x), weight));
            high = _mm256_add_pd(high, _mm256_mul_pd(_mm256_loadu_pd(window[i] + x + 4), weight));
        }
        _mm256_storeu_pd(out + x, low);
        _mm256_storeu_pd(out + x + 4, high);
    }
    return x;
}

// The x pass four outputs at a time: each lane sums its taps in order from 0.0 as the scalar
// path does, its values taken from one of two loads one source apart.
template <long Length>
__attribute__((target("avx2"))) void filter_groups_avx2(const double* values, const long* starts, const double* lanes,
                                                        const double* weights, long groups, long length, double* out) {
    const long taps = Length != 0 ? Length : length;
    for (long g = 0; g < groups; ++g, weights += 4 * taps) {
        const double* first = values + starts[g];
        // The blend looks only at the sign bit of each lane, which is why -0.0 can select the
        // later load while 0.0 selects the earlier one.
        const __m256d later = _mm256_loadu_pd(lanes + 4 * g);
        __m256d sum = _mm256_setzero_pd();
        for (long i = 0; i < taps; ++i) {
            // The last tap reads up to first[taps + 3]. build_taps forms a group only when that
            // element lies inside the input row.
            const __m256d v = _mm256_blendv_pd(_mm256_loadu_pd(first + i), _mm256_loadu_pd(first + i + 1), later);
            sum = _mm256_add_pd(sum, _mm256_mul_pd(v, _mm256_loadu_pd(weights + 4 * i)));
        }
        _mm256_storeu_pd(out + 4 * g, sum);
    }
}
// filter_groups_avx2 for groups that all share one set of lanes and kernels (those of the
// first group), held in registers.
template <long Length>
__attribute__((target("avx2"))) void filter_alike_groups_avx2(const double* values, const long* starts,
                                                              const double* lanes, const double* weights, long groups,
                                                              double* out) {
    // The kernels are loaded before the loop, so weights must hold at least one group even if
    // groups is zero.
    __m256d kernel[Length];
    for (long i = 0; i < Length; ++i) kernel[i] = _mm256_loadu_pd(weights + 4 * i);
    const __m256d later = _mm256_loadu_pd(lanes);
    for (long g = 0; g < groups; ++g) {
        const double* first = values + starts[g];
        __m256d sum = _mm256_setzero_pd();
        for (long i = 0; i < Length; ++i) {
            const __m256d v = _mm256_blendv_pd(_mm256_loadu_pd(first + i), _mm256_loadu_pd(first + i + 1), later);
            sum = _mm256_add_pd(sum, _mm256_mul_pd(v, kernel[i]));
        }
        _mm256_storeu_pd(out + 4 * g, sum);
    }
}
#endif

// Bytes to doubles, sixteen at a time.
void widen_bytes(const unsigned char* in, long count, double* out) {
    const __m128i zero = _mm_setzero_si128();
    long x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        // Interleaving with zero bytes, and then with zero words, widens the unsigned values
        // without sign extension.
        const __m128i words[2] = {_mm_unpacklo_epi8(bytes, zero), _mm_unpackhi_epi8(bytes, zero)};
        for (int w = 0; w < 2; ++w) {
            const __m128i quads[2] = {_mm_unpacklo_epi16(words[w], zero), _mm_unpackhi_epi16(words[w], zero)};
            for (int q = 0; q < 2; ++q) {
                double* to = out + x + 8 * w + 4 * q;
                _mm_storeu_pd(to, _mm_cvtepi32_pd(quads[q]));
                // The conversion takes only the two low integers, so the shuffle swaps the
                // register's halves to bring the upper two down.
                _mm_storeu_pd(to + 2, _mm_cvtepi32_pd(_mm_shuffle_epi32(quads[q], 0x4e)));
            }
        }
    }
    for (; x < count; ++x) out[x] = in[x];
}

}  // namespace

// Builds the tables of one axis. The scalar tables cover every output; the pair and group tables
// repeat parts of them in the layouts the vector loops read.
GaussianSampler::AxisTaps GaussianSampler::build_taps(long outputs, long input_size, double scale, double sigma,
                                                      long h) {
    const long length = 2 * h + 1;
    AxisTaps taps;
    taps.weights.resize(static_cast<std::size_t>(outputs * length));
    taps.sources.resize(static_cast<std::size_t>(outputs * length));
    for (long o = 0; o < outputs; ++o) {
        const double position = static_cast<double>(o) / scale;
        // The kernel is centred on the nearest source, and mean keeps the remaining fraction. At
        // scale 0.8 with h = 3, output 1 lies at 1.25: centre is 1, mean is 3.25, and the taps
        // cover sources -2 to 4, mirrored to 1, 0, 0, 1, 2, 3, 4.
        const long centre = static_cast<long>(std::floor(position + 0.5));
        const double mean = static_cast<double>(h) + position - static_cast<double>(centre);
        double* kernel = &taps.weights[static_cast<std::size_t>(o * length)];
        double sum = 0.0;
        for (long i = 0; i < length; ++i) {
            const double v = (static_cast<double>(i) - mean) / sigma;
            kernel[i] = std::exp(-0.5 * (v * v));
            sum += kernel[i];
        }
        // Dividing by the sum makes the weights add up to one within rounding, so a flat area
        // keeps its value although the Gaussian is cut off at h.
        if (sum >= 0.0) {
            for (long i = 0; i < length; ++i) kernel[i] /= sum;
        }
        for (long i = 0; i < length; ++i) {
            taps.sources[static_cast<std::size_t>(o * length + i)] = mirrored_index(centre - h + i, input_size);
        }
    }
    // Mirroring only touches outputs near the ends, so the pairs over consecutive sources
    // form one run.
    auto direct = [&](long o) {
        // Every stored source is already inside the input, so when they rise by one from the
        // first, a plain run of loads from there stays inside too. The mirrored 1, 0, 0 above
        // fails at its second tap.
        const long* sources = &taps.sources[static_cast<std::size_t>(o * length)];
        for (long i = 1; i < length; ++i) {
            if (sources[i] != sources[0] + i) return false;
        }
        return true;
    };
    // With an odd number of outputs the last one belongs to no pair and is left to the scalar
    // code.
    const long pairs = outputs / 2;
    long first = 0;
    while (first < pairs && !(direct(2 * first) && direct(2 * first + 1))) ++first;
    // When no pair qualifies, first and end both equal pairs; the vector range is then empty and
    // the scalar loops cover the row.
    long end = first;
    while (end < pairs && direct(2 * end) && direct(2 * end + 1)) ++end;
    taps.first_pair = first;
    taps.end_pair = end;
    // Both arrays are sized for all pairs so that they can be indexed by output and pair number
    // directly; entries outside the run stay zero and are not read.
    taps.pair_firsts.resize(static_cast<std::size_t>(2 * pairs));
    taps.pair_weights.resize(static_cast<std::size_t>(2 * pairs * length));
    for (long m = first; m < end; ++m) {
        for (long lane = 0; lane < 2; ++lane) {
            const long o = 2 * m + lane;
            taps.pair_firsts[static_cast<std::size_t>(o)] = taps.sources[static_cast<std::size_t>(o * length)];
            for (long i = 0; i < length; ++i) {
                // The two weights of one tap sit side by side: with length 7, tap 0 of pair 1 is
                // at 14 for the first output and 15 for the second.
                taps.pair_weights[static_cast<std::size_t>((m * length + i) * 2 + lane)] =
                    taps.weights[static_cast<std::size_t>(o * length + i)];
            }
        }
    }
    // Groups of four: lane k reads from start + k or start + k + 1, and both loads of four
    // values, over every tap, stay inside the input.
    for (long x = 2 * first; x + 4 <= 2 * end; x += 4) {
        const long* at = &taps.pair_firsts[static_cast<std::size_t>(x)];
        // The start is the smallest of at[k] - k, so that no lane needs a source before it. First
        // sources 0, 1, 2, 4 give start 0 with only the last lane on the later load; 0, 2, 4, 6,
        // as at scale 0.5, would need a shift of up to 3 and do not fit.
        long start = at[0];
        for (long k = 1; k < 4; ++k) start = std::min(start, at[k] - k);
        bool fits = start >= 0 && start + 4 + length <= input_size;
        for (long k = 0; k < 4 && fits; ++k) fits = at[k] - k - start <= 1;
        // Stopping at the first misfit keeps the groups contiguous, so filtered_row can skip them
        // all by adding 4 * groups; the pairs take over from there.
        if (!fits) break;
        taps.group_starts.push_back(start);
        for (long k = 0; k < 4; ++k) taps.group_lanes.push_back(at[k] - k - start == 1 ? -0.0 : 0.0);
        for (long i = 0; i < length; ++i) {
            for (long k = 0; k < 4; ++k) {
                taps.group_weights.push_back(taps.weights[static_cast<std::size_t>((x + k) * length + i)]);
            }
        }
        ++taps.groups;
    }
    // The leading groups whose lanes and kernels are bit for bit the first group's.
    auto alike = [&](long g) {
        const std::size_t lanes = static_cast<std::size_t>(4 * g);
        const std::size_t weights = static_cast<std::size_t>(4 * length * g);
        // Comparing bytes rather than values tells -0.0 from 0.0, which == would treat as equal
        // although they select different loads. Group 0 matches itself, so alike_groups is at
        // least 1 whenever there is a group.
        return std::memcmp(&taps.group_lanes[lanes], &taps.group_lanes[0], 4 * sizeof(double)) == 0 &&
               std::memcmp(&taps.group_weights[weights], &taps.group_weights[0],
                           static_cast<std::size_t>(4 * length) * sizeof(double)) == 0;
    };
    while (taps.alike_groups < taps.groups && alike(taps.alike_groups)) ++taps.alike_groups;
    return taps;
}

// Copying the image object shares its pixels, so a buffer wrapped from the caller must outlive the
// sampler. Sizes that do not fit are refused before any table is built.
GaussianSampler::GaussianSampler(const ImageObject<unsigned char>& image, double scale, double sigma_scale,
                                 common::KernelPath path)
    : image_(image), path_(path) {
    const long width = image.width();
    const long height = image.height();
    out_width_ = output_size(width, scale);
    out_height_ = output_size(height, scale);
    // Sigma is measured in source pixels, so shrinking widens it: 0.6 at scale 0.8 gives 0.75.
    const double sigma = scale < 1.0 ? sigma_scale / scale : sigma_scale;
    // At this distance the Gaussian has dropped to a thousandth of its peak, since exp(-x^2 / 2) =
    // 10^-3 at x = sqrt(6 ln 10), about 3.717. A sigma of 0.75 gives 2.79, hence h = 3 and 7 taps.
    const long h = static_cast<long>(std::ceil(sigma * std::sqrt(6.0 * std::log(10.0))));
    length_ = 2 * h + 1;
    columns_ = build_taps(out_width_, width, scale, sigma, h);
    rows_ = build_taps(out_height_, height, scale, sigma, h);
    // With 7 taps there are 11 slots, so source row 11 takes the place of row 0.
    const long slots = length_ + 4;
    ring_.resize(static_cast<std::size_t>(slots * out_width_));
    ring_tags_.assign(static_cast<std::size_t>(slots), -1);
    source_values_.resize(static_cast<std::size_t>(width));
    window_.resize(static_cast<std::size_t>(length_));
}

// Returns a pointer into the ring, which holds this row only until another source row claims the
// same slot.
const double* GaussianSampler::filtered_row(long source) {
    const long slots = static_cast<long>(ring_tags_.size());
    const long slot = source % slots;
    double* out = &ring_[static_cast<std::size_t>(slot * out_width_)];
    // A matching tag means that the slot already holds this row, so overlapping windows and taps
    // repeated by mirroring cost no second x pass.
    if (ring_tags_[static_cast<std::size_t>(slot)] == source) return out;

    const unsigned char* in = image_.row(static_cast<std::uint32_t>(source));
    const long width = static_cast<long>(image_.width());
    if (path_ == common::KernelPath::fastest) {
        widen_bytes(in, width, source_values_.data());
    } else {
        for (long x = 0; x < width; ++x) source_values_[static_cast<std::size_t>(x)] = in[x];
    }
    const double* values = source_values_.data();
    const long length = length_;
    // Follows the stored source indices, mirrored or not, so it works for any output; the plain
    // path uses it for the whole row.
    auto scalar = [&](long x) {
        const double* kernel = &columns_.weights[static_cast<std::size_t>(x * length)];
        const long* taps = &columns_.sources[static_cast<std::size_t>(x * length)];
        double sum = 0.0;
        for (long i = 0; i < length; ++i) sum += values[taps[i]] * kernel[i];
        out[x] = sum;
    };
    if (path_ == common::KernelPath::plain) {
        for (long x = 0; x < out_width_; ++x) scalar(x);
        ring_tags_[static_cast<std::size_t>(slot)] = source;
        return out;
    }
    // The row splits into outputs below begin, done one by one, the run up to end, done by groups
    // and then pairs, and the rest, one by one again.
    long begin = 2 * columns_.first_pair;
    const long end = 2 * columns_.end_pair;
    for (long x = 0; x < begin; ++x) scalar(x);
#if defined(OVELIN_AVX2_SAMPLER)
    // The run of outputs over consecutive sources goes four lanes at a time, then two.
    if (columns_.groups > 0 && common::has_avx2()) {
        const long groups = columns_.groups;
        if (length == 7) {
            // The default scale's kernels repeat every four outputs; where they do, they stay
            // in registers.
            const long alike = columns_.alike_groups;
            filter_alike_groups_avx2<7>(values, columns_.group_starts.data(), columns_.group_lanes.data(),
                                        columns_.group_weights.data(), alike, out + begin);
            // The remaining groups start alike groups further on: one start, 4 lanes and 28
            // weights for each group skipped. With none remaining, the call writes nothing.
            filter_groups_avx2<7>(values, columns_.group_starts.data() + alike, columns_.group_lanes.data() + 4 * alike,
                                  columns_.group_weights.data() + 4 * 7 * alike, groups - alike, 7,
                                  out + begin + 4 * alike);
        } else {
            filter_groups_avx2<0>(values, columns_.group_starts.data(), columns_.group_lanes.data(),
                                  columns_.group_weights.data(), groups, length, out + begin);
        }
        begin += 4 * groups;
    }
#endif
    const long* firsts = columns_.pair_firsts.data();
    // A pair holds 2 * length weights and begin is twice the pair number, so begin * length is the
    // offset of its kernels.
    const double* weights = columns_.pair_weights.data() + begin * length;
    if (length == 7) {
        filter_pairs<7>(values, firsts, weights, begin, end, 7, out);  // the kernel of the default scale
    } else {
        filter_pairs<0>(values, firsts, weights, begin, end, length, out);
    }
    for (long x = end; x < out_width_; ++x) scalar(x);
    ring_tags_[static_cast<std::size_t>(slot)] = source;
    return out;
}

// Rows may be asked for in any order, but increasing y lets consecutive windows share the rows in
// the ring. y must be below height().
void GaussianSampler::sample_row(long y, double* out) {
    const double* kernel = &rows_.weights[static_cast<std::size_t>(y * length_)];
    const long* taps = &rows_.sources[static_cast<std::size_t>(y * length_)];
    // The distinct rows of one window span at most length_ consecutive source rows, and the
    // ring has more slots than that, so filling one never evicts another of the window.
    const double** window = window_.data();
    for (long i = 0; i < length_; ++i) window[i] = filtered_row(taps[i]);
    long x = 0;
    if (path_ == common::KernelPath::fastest) {
#if defined(OVELIN_AVX2_SAMPLER)
        if (common::has_avx2()) {
            x = length_ == 7 ? filter_columns_avx2<7>(window, kernel, out_width_, 7, out)
                             : filter_columns_avx2<0>(window, kernel, out_width_, length_, out);
        }
#endif
        // x goes in twice, moving the output pointer and telling how far into the window rows to
        // start reading.
        x += length_ == 7 ? filter_columns<7>(window, kernel, out_width_ - x, 7, out + x, x)
                          : filter_columns<0>(window, kernel, out_width_ - x, length_, out + x, x);
    }
    // Finishes what the vector loops left, or writes the whole row on the plain path, where x is
    // still 0.
    for (long rest = x; rest < out_width_; ++rest) {
        double sum = 0.0;
        for (long i = 0; i < length_; ++i) sum += window[i][rest] * kernel[i];
        out[rest] = sum;
    }
}

// Filters each tap's source row at the single column x, then combines the results, so a pixel
// costs length squared products. It leaves the ring and the scratch buffers alone and can be
// called between rows without disturbing sample_row.
double GaussianSampler::sample_at(long x, long y) const {
    const long length = length_;
    const double* row_kernel = &rows_.weights[static_cast<std::size_t>(y * length)];
    const long* row_taps = &rows_.sources[static_cast<std::size_t>(y * length)];
    const double* column_kernel = &columns_.weights[static_cast<std::size_t>(x * length)];
    const long* column_taps = &columns_.sources[static_cast<std::size_t>(x * length)];
    double sum = 0.0;
    for (long i = 0; i < length; ++i) {
        const unsigned char* in = image_.row(static_cast<std::uint32_t>(row_taps[i]));
        double filtered = 0.0;
        // Summing from 0.0 in tap order, one row at a time, repeats the roundings of filtered_row;
        // a single sum over both axes would round differently.
        for (long j = 0; j < length; ++j) filtered += static_cast<double>(in[column_taps[j]]) * column_kernel[j];
        sum += filtered * row_kernel[i];
    }
    return sum;
}

ImageObject<double> gaussian_sampler(const ImageObject<unsigned char>& image, double scale, double sigma_scale,
                                     common::KernelPath path) {
    GaussianSampler sampler(image, scale, sigma_scale, path);
    ImageObject<double> output(sampler.width(), sampler.height());
    // Going down the image reuses most of each window: at scale 0.8 the centre moves by one or two
    // source rows, so away from the borders only one or two of the 7 rows are filtered anew.
    for (std::uint32_t y = 0; y < sampler.height(); ++y) sampler.sample_row(y, output.row(y));
    return output;
}

}  // namespace geometric
