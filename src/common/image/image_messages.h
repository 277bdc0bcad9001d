// The texts the image class and its operators throw, one for each condition, so that one
// condition reads the same from every operation. The image class throws them as plain
// C strings; the image operators wrap theirs in geometric::Geometricexception. Internal.
#pragma once

namespace common {
namespace image_messages {

// A buffer that cannot be allocated, by the operation that asked for it.
inline constexpr char kConstructMessage[] = "error while constructing image, could not allocate enough memory";
inline constexpr char kCopyMessage[] = "error while copying image, could not allocate enough memory";
inline constexpr char kResetMessage[] = "error while reseting image, could not allocate enough memory";
inline constexpr char kCopyConstructMessage[] = "error while copy-constructing image, could not allocate enough memory";
inline constexpr char kAllocateMessage[] = "error while allocating image, could not allocate enough memory";

// A host's buffer whose shape the image cannot describe (a negative side or stride, a row
// past an int32, more than 2^32 - 1 bytes).
inline constexpr char kWrapMessage[] = "error while wrapping image, its size is out of range";

inline constexpr char kShortRowMessage[] = "error while constructing image, a row is shorter than the first";

// A conversion or statistic given an image of another type than the one it names.
inline constexpr char kNotBinaryMessage[] = "the image is not a binary image";
inline constexpr char kNotGreyMessage[] = "the image is not a grey image";
inline constexpr char kNotColourMessage[] = "the image is not a colour image";

// What an image class other than BasicImage does not serve.
inline constexpr char kSwapNotServed[] = "Function Swap can not works on image of type different from BasicImage.";
inline constexpr char kForceResolutionNotServed[] = "force_resolution_in_range not implemented for generic type";
// The other image of a swap, or an output that must take a result's buffer, is not a BasicImage.
inline constexpr char kSwapNeedsBasicImages[] = "The images you want to swap must be both of type BasicImage.";

// Pixel types an operation does not serve (thrown in geometric::Geometricexception).
inline constexpr char kNotGreyOrColour[] = "the image must be grey or colour";
inline constexpr char kNotBinaryGreyOrColour[] = "the image must be binary, grey or colour";
// A four-byte page where a later stage converts its page to grey (thrown as a C string).
inline constexpr char kFourByteToGreyNotServed[] = "BGRA to grey level conversion nog implemented yet in common";

}  // namespace image_messages
}  // namespace common
