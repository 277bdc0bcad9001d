/*
 * Resizes an 8-bit image with a separable Gaussian. build_taps works out which source pixels each
 * output column and row reads and with what weights; an output row is then a weighted sum of
 * source rows that were already filtered horizontally. gaussian_sampler asks sample_row for one
 * output row after another, and sample_row gets its source rows from filtered_row, which keeps
 * recent ones in a ring so that neighbouring output rows share them. Sampling writes to that ring,
 * so one sampler must not be used by two threads at once.
 */
#include "geometric/lines/gaussian_sampler.h"

#include <cmath>
#include <new>

namespace geometric {
namespace {

// Brings an index into [0, size) by mirroring at the borders (period 2 size).
long mirrored_index(long index, long size) {
    // With size 5, index -1 becomes 9 and then 0, and index 5 becomes 4: the border pixel itself
    // is repeated.
    const long period = 2 * size;
    while (index < 0) index += period;
    while (index >= period) index -= period;
    if (index >= size) index = period - 1 - index;
    return index;
}

long output_size(long input, double scale) {
    const double size = std::ceil(static_cast<double>(input) * scale);
    // The negated test also catches NaN, which could not be cast to long. Sizes are rounded up: 10
    // pixels at scale 0.25 give 3.
    if (!(size >= 0.0) || size > 4294967295.0) throw std::bad_alloc();
    return static_cast<long>(size);
}

}  // namespace

GaussianSampler::AxisTaps GaussianSampler::build_taps(long outputs, long input_size, double scale, double sigma,
                                                      long h) {
    const long length = 2 * h + 1;
    AxisTaps taps;
    taps.weights.resize(static_cast<std::size_t>(outputs * length));
    taps.sources.resize(static_cast<std::size_t>(outputs * length));
    for (long o = 0; o < outputs; ++o) {
        // The window is centred on the nearest source pixel and the mean keeps the remainder: at
        // scale 0.8, output 1 lies at 1.25, so centre is 1 and mean is h + 0.25.
        const double position = static_cast<double>(o) / scale;
        const long centre = static_cast<long>(std::floor(position + 0.5));
        const double mean = static_cast<double>(h) + position - static_cast<double>(centre);
        double* kernel = &taps.weights[static_cast<std::size_t>(o * length)];
        double sum = 0.0;
        for (long i = 0; i < length; ++i) {
            const double v = (static_cast<double>(i) - mean) / sigma;
            kernel[i] = std::exp(-0.5 * (v * v));
            sum += kernel[i];
        }
        // Dividing by the sum makes the weights add up to 1, so a flat area keeps its brightness.
        if (sum >= 0.0) {
            for (long i = 0; i < length; ++i) kernel[i] /= sum;
        }
        for (long i = 0; i < length; ++i) {
            taps.sources[static_cast<std::size_t>(o * length + i)] = mirrored_index(centre - h + i, input_size);
        }
    }
    return taps;
}

GaussianSampler::GaussianSampler(const ImageObject<unsigned char>& image, double scale, double sigma_scale)
    : image_(image) {
    const long width = image.width();
    const long height = image.height();
    out_width_ = output_size(width, scale);
    out_height_ = output_size(height, scale);
    // Sigma is in source pixels and widens when shrinking: sigma_scale 0.5 at scale 0.25 gives 2.
    const double sigma = scale < 1.0 ? sigma_scale / scale : sigma_scale;
    // At distance h the Gaussian has fallen to a thousandth of its peak or less: sigma 2 gives h =
    // 8 and 17 taps.
    const long h = static_cast<long>(std::ceil(sigma * std::sqrt(6.0 * std::log(10.0))));
    length_ = 2 * h + 1;
    columns_ = build_taps(out_width_, width, scale, sigma, h);
    rows_ = build_taps(out_height_, height, scale, sigma, h);
    const long slots = length_ + 4;
    ring_.resize(static_cast<std::size_t>(slots * out_width_));
    // Source rows count from 0, so -1 marks a slot as empty.
    ring_tags_.assign(static_cast<std::size_t>(slots), -1);
    source_values_.resize(static_cast<std::size_t>(width));
    window_.resize(static_cast<std::size_t>(length_));
}

// The returned row stays valid until another source row with the same remainder modulo the slot
// count is loaded.
const double* GaussianSampler::filtered_row(long source) {
    const long slots = static_cast<long>(ring_tags_.size());
    const long slot = source % slots;
    double* out = &ring_[static_cast<std::size_t>(slot * out_width_)];
    if (ring_tags_[static_cast<std::size_t>(slot)] == source) return out;

    const unsigned char* in = image_.row(static_cast<std::uint32_t>(source));
    const long width = static_cast<long>(image_.width());
    for (long x = 0; x < width; ++x) source_values_[static_cast<std::size_t>(x)] = in[x];
    const double* kernel = columns_.weights.data();
    const long* taps = columns_.sources.data();
    for (long x = 0; x < out_width_; ++x, kernel += length_, taps += length_) {
        double sum = 0.0;
        for (long i = 0; i < length_; ++i) sum += source_values_[static_cast<std::size_t>(taps[i])] * kernel[i];
        out[x] = sum;
    }
    ring_tags_[static_cast<std::size_t>(slot)] = source;
    return out;
}

void GaussianSampler::sample_row(long y, double* out) {
    const double* kernel = &rows_.weights[static_cast<std::size_t>(y * length_)];
    const long* taps = &rows_.sources[static_cast<std::size_t>(y * length_)];
    // The distinct rows of one window span at most length_ consecutive source rows, and the
    // ring has more slots than that, so filling one never evicts another of the window.
    const double** window = window_.data();
    for (long i = 0; i < length_; ++i) window[i] = filtered_row(taps[i]);
    for (long x = 0; x < out_width_; ++x) out[x] = 0.0;
    for (long i = 0; i < length_; ++i) {
        const double* in = window[i];
        const double weight = kernel[i];
        for (long x = 0; x < out_width_; ++x) out[x] += in[x] * weight;
    }
}

ImageObject<double> gaussian_sampler(const ImageObject<unsigned char>& image, double scale, double sigma_scale) {
    GaussianSampler sampler(image, scale, sigma_scale);
    ImageObject<double> output(sampler.width(), sampler.height());
    for (std::uint32_t y = 0; y < sampler.height(); ++y) sampler.sample_row(y, output.row(y));
    return output;
}

}  // namespace geometric
