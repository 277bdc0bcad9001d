// Pixel samplers of the projective correction: read an image at a fractional position.
//
// A Sampling is built once per warp for the pixel type, the image width and an interpolation
// rule; the warp then samples every output pixel whose source lies in the interior of the
// input. Samplers do not check addresses: the caller keeps the whole neighbourhood inside
// the image (bilinear: one pixel right and below; bicubic: one before and two after).
#pragma once

#include <boost/function.hpp>
#include <cstdint>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/correction/interpolation_type.h"

namespace geometric {

class OVELIN_API Sampling {
public:
    // Bytes per pixel: grey 1, colour 3, four bytes 4. For any other pixel type, and for an
    // interpolation type outside 0 to 4, the sampler is left empty.
    Sampling(common::ImageType type, int width, InterpolationType interpolation);
    Sampling(const Sampling& other);
    Sampling& operator=(const Sampling& other);
    ~Sampling();

    // Samples at (ix + fx, iy + fy), source pointing at pixel (ix, iy), fx and fy in [0, 1],
    // into out (the first byte, or three for the colour rules). Throws boost::bad_function_call
    // ("call to empty boost::function") when the sampler is empty.
    void operator()(const unsigned char* source, float fx, float fy, unsigned char* out) const {
        sampler_(this, source, fx, fy, out);
    }

    // Calls visit with the bound rule as one of the sampling_rules objects, so that a loop
    // over many pixels is compiled for the rule; the same results as operator(). Throws as
    // operator() when the sampler is empty. Defined in sampling_rules.h, for the library's loops.
    template <typename Visitor>
    void visit_rule(Visitor&& visit) const;

    bool empty() const { return sampler_.empty(); }
    int bytes_per_pixel() const { return bytesPerPixel_; }
    int row_stride() const { return rowStride_; }
    // 0 nearest, 1 the two bilinear rules, 2 bicubic and the YCbCr rule.
    int interpolation_order() const { return interpolationOrder_; }

private:
    friend class SamplingInspector;  // the tests' window on the one-dimensional samplers

    void sampling_nearest(const unsigned char* source, float fx, float fy, unsigned char* out) const;
    void sampling_linear(const unsigned char* source, float fx, float fy, unsigned char* out) const;
    void sampling_bicubic(const unsigned char* source, float fx, float fy, unsigned char* out) const;
    void sampling_color(const unsigned char* source, float fx, float fy, unsigned char* out) const;
    void color_linear(const unsigned char* source, float fx, float fy, unsigned char* out) const;
    // Along one direction, samples `step` bytes apart: linear from first and first + step;
    // bicubic from the four samples that start at first.
    void sampling_linear_1D(const unsigned char* first, float t, unsigned char* out, int step) const;
    void sampling_bicubic_1D(const unsigned char* first, float t, unsigned char* out, int step) const;

    int interpolationOrder_;
    int bytesPerPixel_;
    int rowStride_;
    boost::function<void(const Sampling*, const unsigned char*, float, float, unsigned char*)> sampler_;
    InterpolationType rule_;
};

}  // namespace geometric
