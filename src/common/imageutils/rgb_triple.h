// One colour pixel as its three bytes R, G, B, laid out as a pixel of a colour row, with its
// packed value (the value get_pixel gives) and a saturating sum.
#pragma once

#include "api/ovelin_export.h"

namespace common {

struct OVELIN_API RgbTriple {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;

    // R * 65536 + G * 256 + B.
    int packed_value() const { return (red << 16) | (green << 8) | blue; }
    // Channel by channel, a sum above 255 giving 255.
    RgbTriple operator+(const RgbTriple& other) const {
        auto add = [](unsigned a, unsigned b) { return static_cast<unsigned char>(a + b > 255u ? 255u : a + b); };
        return RgbTriple{add(red, other.red), add(green, other.green), add(blue, other.blue)};
    }
};

static_assert(sizeof(RgbTriple) == 3, "RgbTriple: one colour pixel, three bytes");

}  // namespace common
