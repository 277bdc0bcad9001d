/*
 * Binds an interpolation rule to a pixel layout once, so that later calls only forward to it. The
 * constructor derives the byte distances between neighbouring pixels and rows and stores one
 * private sampler in sampler_. Each sampler builds the matching sampling_rules object from those
 * distances, so operator() and visit_rule run the same arithmetic.
 */
#include "geometric/correction/sampling.h"
#include "geometric/correction/sampling_rules.h"

namespace geometric {
namespace {

// Grey 1, colour 3, four bytes 4; 0 for binary and the types without pixels.
int bytes_per_pixel_of(common::ImageType type) {
    return type == common::IMAGE_BINARY ? 0 : common::bytes_per_line_of(type, 1);
}

}  // namespace

// Members initialise in the header's declaration order: rowStride_ reads bytesPerPixel_, which
// must stay declared before it. Colour at width 100 gives 3 and 300.
Sampling::Sampling(common::ImageType type, int width, InterpolationType interpolation)
    : interpolationOrder_(0),
      bytesPerPixel_(bytes_per_pixel_of(type)),
      rowStride_(bytesPerPixel_ * width),
      rule_(interpolation) {
    if (bytesPerPixel_ == 0) return;
    switch (interpolation) {
        case INTERPOLATION_NEAREST:
            sampler_ = &Sampling::sampling_nearest;
            interpolationOrder_ = 0;
            break;
        case INTERPOLATION_BILINEAR:
            sampler_ = &Sampling::sampling_linear;
            interpolationOrder_ = 1;
            break;
        case INTERPOLATION_BICUBIC:
            sampler_ = &Sampling::sampling_bicubic;
            interpolationOrder_ = 2;
            break;
        case INTERPOLATION_YCBCR_BILINEAR:
            sampler_ = &Sampling::sampling_color;
            interpolationOrder_ = 2;
            break;
        case INTERPOLATION_COLOR_BILINEAR:
            sampler_ = &Sampling::color_linear;
            interpolationOrder_ = 1;
            break;
        // sampler_ stays empty here, and visit_rule tests that before its own switch, so an
        // unknown rule throws there too.
        default: break;
    }
}

// sampler_ holds a member pointer without an object, and operator() passes this, so a memberwise
// copy uses its own distances.
Sampling::Sampling(const Sampling& other) = default;

Sampling& Sampling::operator=(const Sampling& other) = default;

Sampling::~Sampling() { sampler_.clear(); }

// The fractions are ignored: the caller picks the nearest pixel through source.
void Sampling::sampling_nearest(const unsigned char* source, float fx, float fy, unsigned char* out) const {
    sampling_rules::Nearest{bytesPerPixel_, rowStride_}(source, fx, fy, out);
}

void Sampling::sampling_linear(const unsigned char* source, float fx, float fy, unsigned char* out) const {
    sampling_rules::Linear{bytesPerPixel_, rowStride_}(source, fx, fy, out);
}

void Sampling::sampling_bicubic(const unsigned char* source, float fx, float fy, unsigned char* out) const {
    sampling_rules::Bicubic{bytesPerPixel_, rowStride_}(source, fx, fy, out);
}

void Sampling::sampling_color(const unsigned char* source, float fx, float fy, unsigned char* out) const {
    sampling_rules::YcbcrLinear{bytesPerPixel_, rowStride_}(source, fx, fy, out);
}

void Sampling::color_linear(const unsigned char* source, float fx, float fy, unsigned char* out) const {
    sampling_rules::ColourLinear{bytesPerPixel_, rowStride_}(source, fx, fy, out);
}

void Sampling::sampling_linear_1D(const unsigned char* first, float t, unsigned char* out, int step) const {
    out[0] = sampling_rules::blend(first[0], first[step], t);
}

// Overshoot wraps to the low byte: 0, 255, 255, 0 at t = 0.5 gives 286, stored as 30.
void Sampling::sampling_bicubic_1D(const unsigned char* first, float t, unsigned char* out, int step) const {
    out[0] =
        static_cast<unsigned char>(sampling_rules::cubic(first[0], first[step], first[2 * step], first[3 * step], t));
}

}  // namespace geometric
