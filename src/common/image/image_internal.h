// The type check and the weighted grey row shared by the source files of the image class
// (construction and copying, conversions, statistics). Not part of the public interface.
#pragma once

#include "common/image/image.h"
#include "common/image/image_messages.h"
#include "common/image/kernel_path.h"

namespace common {
namespace image_internal {

// Throws the matching "the image is not a ... image" text when image is not of type.
inline void require_type(const Image& image, ImageType type) {
    if (image.image_type() == type) return;
    if (type == IMAGE_BINARY) throw image_messages::kNotBinaryMessage;
    if (type == IMAGE_GRAY) throw image_messages::kNotGreyMessage;
    throw image_messages::kNotColourMessage;
}

// (299 R + 587 G + 114 B) / 1000 of width colour pixels into width grey bytes; the fastest
// path takes AVX2 lanes where the processor has them. Both paths give the same bytes.
void weighted_grey_row(const unsigned char* source, unsigned char* target, int width, KernelPath path);

}  // namespace image_internal
}  // namespace common
