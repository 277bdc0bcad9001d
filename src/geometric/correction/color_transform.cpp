/*
 * Converts pixels in place, three bytes at a time, in integers scaled by 65536. Both directions
 * take their start and pixel count from colour_triples, whose count of 0 for an unfit image keeps
 * their loops from running. The stored type matters only to color_transform, which picks the
 * direction.
 */
#include "geometric/correction/color_transform.h"

#include <cstddef>
#include <cstdint>

namespace geometric {
namespace {

// The image's pixels as consecutive triples, or null when it is not a colour image whose
// buffer holds height * width of them.
unsigned char* colour_triples(common::BasicImage& image, std::size_t& count) {
    count = 0;
    if (image.image_type() != common::IMAGE_RGB || image.data() == nullptr) return nullptr;
    if (image.width() <= 0 || image.height() <= 0) return nullptr;
    // Two positive ints multiply to less than 2^62, so even three times the product fits in 64
    // bits.
    const std::uint64_t pixels = static_cast<std::uint64_t>(image.width()) * static_cast<std::uint64_t>(image.height());
    if (pixels * 3 > image.size_in_bytes()) return nullptr;
    count = static_cast<std::size_t>(pixels);
    return image.data();
}

}  // namespace

ColorTransform::ColorTransform(TransformType type) : transformType_(type) {}

ColorTransform& ColorTransform::operator=(const ColorTransform& other) {
    transformType_ = other.transformType_;
    return *this;
}

ColorTransform::~ColorTransform() = default;

void ColorTransform::color_transform(common::BasicImage& image) const {
    if (transformType_ == RGB2YUV) trans_RGB2YUV(image);
    else if (transformType_ == YUV2RGB) trans_YUV2RGB(image);
}

void ColorTransform::trans_RGB2YUV(common::BasicImage& image) {
    std::size_t count = 0;
    unsigned char* p = colour_triples(image, count);
    for (std::size_t i = 0; i < count; ++i, p += 3) {
        const int r = p[0], g = p[1], b = p[2];
        // The weights sum to 65536, so white gives exactly 255 and no pixel exceeds it.
        const unsigned y = (19595u * r + 38470u * g + 7471u * b) >> 16;
        // Each chroma's weights sum to 0, so greys give 128. Division truncates towards zero: pure
        // red gives 127 + 128 = 255, its opposite 1, so no clamp is needed.
        const int cr = (32768 * r - 27440 * g - 5328 * b) / 65536 + 128;
        const int cb = (-11056 * r - 21712 * g + 32768 * b) / 65536 + 128;
        p[0] = static_cast<unsigned char>(y);
        p[1] = static_cast<unsigned char>(cr);
        p[2] = static_cast<unsigned char>(cb);
    }
}

void ColorTransform::trans_YUV2RGB(common::BasicImage& image) {
    std::size_t count = 0;
    unsigned char* p = colour_triples(image, count);
    // The bytes are passed by value, so writing through p cannot disturb them.
    for (std::size_t i = 0; i < count; ++i, p += 3) ycbcr_to_rgb(p[0], p[1], p[2], p);
}

}  // namespace geometric
