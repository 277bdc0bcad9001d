// Message texts and the type check shared by the source files of the image class
// (construction and copying, conversions, statistics). Not part of the public interface.
#pragma once

#include "common/image/image.h"
#include "common/image/kernel_path.h"

namespace common {
namespace image_internal {

inline constexpr const char* kConstructMessage = "error while constructing image, could not allocate enough memory";
inline constexpr const char* kCopyMessage = "error while copying image, could not allocate enough memory";
inline constexpr const char* kResetMessage = "error while reseting image, could not allocate enough memory";
inline constexpr const char* kCopyConstructMessage =
    "error while copy-constructing image, could not allocate enough memory";
inline constexpr const char* kAllocateMessage = "error while allocating image, could not allocate enough memory";
inline constexpr const char* kShortRowMessage = "error while constructing image, a row is shorter than the first";
inline constexpr const char* kNotBinaryMessage = "the image is not a binary image";
inline constexpr const char* kNotGreyMessage = "the image is not a grey image";
inline constexpr const char* kNotColourMessage = "the image is not a colour image";

// Throws the matching "the image is not a ... image" text when image is not of type.
inline void require_type(const Image& image, ImageType type) {
    if (image.image_type() == type) return;
    if (type == IMAGE_BINARY) throw kNotBinaryMessage;
    if (type == IMAGE_GRAY) throw kNotGreyMessage;
    throw kNotColourMessage;
}

// (299 R + 587 G + 114 B) / 1000 of width colour pixels into width grey bytes; the fastest
// path takes AVX2 lanes where the processor has them. Both paths give the same bytes.
void weighted_grey_row(const unsigned char* source, unsigned char* target, int width, KernelPath path);

}  // namespace image_internal
}  // namespace common
