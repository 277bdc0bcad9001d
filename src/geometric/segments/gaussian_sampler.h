// Gaussian down-sampling of the line segment detector's input: a separable Gaussian
// filter re-centred on each output pixel's source position, with mirrored borders.
//
// Run before the gradient pass whenever the detector's scale differs from 1. The detector
// pulls the output row by row, so neither the intermediate nor the output image is held.
#pragma once

#include <vector>

#include "common/image/kernel_path.h"

#include "geometric/segments/image_object.h"

namespace geometric {

class GaussianSampler {
public:
    // Output ceil(W scale) x ceil(H scale) for 0 < scale; sigma = sigma_scale / scale when
    // scale < 1, else sigma_scale. Throws std::bad_alloc when the output size does not fit
    // 32 bits. Both kernel paths give the same rows.
    GaussianSampler(const ImageObject<unsigned char>& image, double scale, double sigma_scale,
                    common::KernelPath path = common::KernelPath::fastest);

    std::uint32_t width() const { return static_cast<std::uint32_t>(out_width_); }
    std::uint32_t height() const { return static_cast<std::uint32_t>(out_height_); }
    // Writes output row y (width() values).
    void sample_row(long y, double* out);
    // Output pixel (x, y) alone, in the operations of sample_row, for x below width() and y
    // below height().
    double sample_at(long x, long y) const;

private:
    struct AxisTaps {
        std::vector<double> weights;  // outputs x length, kernel of each output position
        std::vector<long> sources;    // outputs x length, mirrored source index of each tap
        // Pairs of outputs (2m, 2m + 1) for m in [first_pair, end_pair) read consecutive
        // sources without mirroring: the first source of each, and their kernels interleaved.
        long first_pair = 0;
        long end_pair = 0;
        std::vector<long> pair_firsts;     // 2 per pair
        std::vector<double> pair_weights;  // 2 x length per pair
        // Groups of four outputs from 2 first_pair on, while each output k of a group reads
        // its taps from group_starts + k or group_starts + k + 1 (the sign of its entry in
        // group_lanes) and the two loads of four stay inside the input: their kernels
        // interleaved four ways. Used only with AVX2.
        long groups = 0;
        std::vector<long> group_starts;     // 1 per group
        std::vector<double> group_lanes;    // 4 per group, -0.0 for the later load
        std::vector<double> group_weights;  // 4 x length per group
        long alike_groups = 0;              // leading groups with the first group's lanes and kernels
    };
    static AxisTaps build_taps(long outputs, long input_size, double scale, double sigma, long h);
    // The horizontally filtered input row, computed once while it is in use.
    const double* filtered_row(long source);

    ImageObject<unsigned char> image_;
    common::KernelPath path_;
    long out_width_ = 0;
    long out_height_ = 0;
    long length_ = 1;
    AxisTaps columns_;
    AxisTaps rows_;
    std::vector<double> ring_;     // filtered rows, slot = source row % slots
    std::vector<long> ring_tags_;  // source row held by each slot, -1 for none
    std::vector<double> source_values_;
    std::vector<const double*> window_;
};

// The whole down-sampled image.
ImageObject<double> gaussian_sampler(const ImageObject<unsigned char>& image, double scale, double sigma_scale,
                                     common::KernelPath path = common::KernelPath::fastest);

}  // namespace geometric
