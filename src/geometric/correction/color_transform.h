// In-place conversion of a colour image between R, G, B and full-range Y, Cr, Cb bytes
// (BT.601 weights in 16-bit fixed point), for the sampler that interpolates over YCbCr.
//
// A YCbCr pixel is three bytes in the order Y, Cr, Cb, chroma centred on 128.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API ColorTransform {
public:
    enum TransformType : std::int32_t {
        RGB2YUV = 0,
        YUV2RGB = 1,
    };

    explicit ColorTransform(TransformType type = RGB2YUV);
    ColorTransform& operator=(const ColorTransform& other);
    ~ColorTransform();

    void set_transform_type(TransformType type) { transformType_ = type; }
    TransformType transform_type() const { return transformType_; }

    // RGB2YUV runs trans_RGB2YUV, YUV2RGB runs trans_YUV2RGB, any other type does nothing.
    void color_transform(common::BasicImage& image) const;
    // Convert the height * width pixels of a colour image in place, rows taken as unpadded.
    // Images of another type, or whose buffer cannot hold those pixels, are left unchanged.
    static void trans_RGB2YUV(common::BasicImage& image);
    static void trans_YUV2RGB(common::BasicImage& image);

    // One pixel from Y, Cr, Cb to R, G, B (each clamped to 0 to 255).
    static void ycbcr_to_rgb(int y, int cr, int cb, unsigned char* rgb) {
        rgb[0] = clamp_byte(y + (cr - 128) * 91881 / 65536);
        rgb[1] = clamp_byte(y - (22553 * cb + 46802 * cr - 8877440) / 65536);
        rgb[2] = clamp_byte(y + (cb - 128) * 116130 / 65536);
    }

private:
    static unsigned char clamp_byte(int value) {
        return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }

    TransformType transformType_;
};

}  // namespace geometric
