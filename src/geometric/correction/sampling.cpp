#include "geometric/correction/sampling.h"

#include "geometric/correction/color_transform.h"

namespace geometric {
namespace {

int bytes_per_pixel_of(common::ImageType type) {
    switch (type) {
        case common::IMAGE_GRAY: return 1;
        case common::IMAGE_RGB: return 3;
        case common::IMAGE_FOUR_BYTES: return 4;
        default: return 0;
    }
}

// first * (1 - t) + second * t in single precision, truncated; only the low byte is kept.
inline unsigned char blend(int first, int second, float t) {
    return static_cast<unsigned char>(
        static_cast<int>(static_cast<float>(second) * t + static_cast<float>(first) * (1.0f - t)));
}

// One bilinear channel: p at the channel's byte of pixel (ix, iy).
inline unsigned char bilinear(const unsigned char* p, int s, int r, float fx, float fy) {
    const unsigned char top = blend(p[0], p[s], fx);
    const unsigned char bottom = blend(p[r], p[r + s], fx);
    return blend(top, bottom, fy);
}

// Catmull-Rom cubic through B (t = 0) and C (t = 1), truncated toward zero, not clamped.
inline int cubic(int a, int b, int c, int d, float t) {
    const float c3 = static_cast<float>(-a + 3 * b - 3 * c + d);
    const float c2 = static_cast<float>(2 * a - 5 * b + 4 * c - d);
    const float c1 = static_cast<float>(c - a);
    const float c0 = static_cast<float>(2 * b);
    const float poly = ((c2 + c3 * t) * t + c1) * t + c0;
    return static_cast<int>(0.5 * static_cast<double>(poly));
}

}  // namespace

Sampling::Sampling(common::ImageType type, int width, InterpolationType interpolation)
    : interpolationOrder_(0), bytesPerPixel_(bytes_per_pixel_of(type)), rowStride_(bytesPerPixel_ * width) {
    if (bytesPerPixel_ == 0) return;
    switch (interpolation) {
        case INTERPOLATION_NEAREST: sampler_ = &Sampling::sampling_nearest; interpolationOrder_ = 0; break;
        case INTERPOLATION_BILINEAR: sampler_ = &Sampling::sampling_linear; interpolationOrder_ = 1; break;
        case INTERPOLATION_BICUBIC: sampler_ = &Sampling::sampling_bicubic; interpolationOrder_ = 2; break;
        case INTERPOLATION_YCBCR_BILINEAR: sampler_ = &Sampling::sampling_color; interpolationOrder_ = 2; break;
        case INTERPOLATION_COLOR_BILINEAR: sampler_ = &Sampling::color_linear; interpolationOrder_ = 1; break;
        default: break;
    }
}

Sampling::Sampling(const Sampling& other) = default;

Sampling& Sampling::operator=(const Sampling& other) {
    interpolationOrder_ = other.interpolationOrder_;
    bytesPerPixel_ = other.bytesPerPixel_;
    rowStride_ = other.rowStride_;
    sampler_ = other.sampler_;
    return *this;
}

Sampling::~Sampling() { sampler_.clear(); }

void Sampling::sampling_nearest(const unsigned char* source, float, float, unsigned char* out) const {
    out[0] = source[0];
}

void Sampling::sampling_linear(const unsigned char* source, float fx, float fy, unsigned char* out) const {
    out[0] = bilinear(source, bytesPerPixel_, rowStride_, fx, fy);
}

void Sampling::color_linear(const unsigned char* source, float fx, float fy, unsigned char* out) const {
    for (int k = 0; k < 3; ++k) out[k] = bilinear(source + k, bytesPerPixel_, rowStride_, fx, fy);
}

void Sampling::sampling_color(const unsigned char* source, float fx, float fy, unsigned char* out) const {
    const int y = bilinear(source, bytesPerPixel_, rowStride_, fx, fy);
    const int cr = bilinear(source + 1, bytesPerPixel_, rowStride_, fx, fy);
    const int cb = bilinear(source + 2, bytesPerPixel_, rowStride_, fx, fy);
    ColorTransform::ycbcr_to_rgb(y, cr, cb, out);
}

void Sampling::sampling_bicubic(const unsigned char* source, float fx, float fy, unsigned char* out) const {
    const int s = bytesPerPixel_;
    unsigned char rows[4];
    for (int j = -1; j <= 2; ++j) {
        const unsigned char* p = source + j * rowStride_;
        rows[j + 1] = static_cast<unsigned char>(cubic(p[-s], p[0], p[s], p[2 * s], fx));
    }
    out[0] = static_cast<unsigned char>(cubic(rows[0], rows[1], rows[2], rows[3], fy));
}

void Sampling::sampling_linear_1D(const unsigned char* first, float t, unsigned char* out, int step) const {
    out[0] = blend(first[0], first[step], t);
}

void Sampling::sampling_bicubic_1D(const unsigned char* first, float t, unsigned char* out, int step) const {
    out[0] = static_cast<unsigned char>(cubic(first[0], first[step], first[2 * step], first[3 * step], t));
}

}  // namespace geometric
