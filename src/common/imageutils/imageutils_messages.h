// The texts the image toolkit throws, one for each condition, so that one condition reads the
// same from every operation. They go out in geometric::Geometricexception, except the two
// plain C strings at the end. Texts the toolkit shares with the image class (pixel types that
// no operation serves, an output that is not a BasicImage) are that class's, in
// common/image/image_messages.h. Internal.
#pragma once

namespace common {
namespace imageutils_messages {

// Pixel types and sizes.
inline constexpr char kNotBinary[] = "the image must be binary";
inline constexpr char kNotGrey[] = "the image must be grey";
inline constexpr char kNotBinaryOrGrey[] = "the image must be binary or grey";
inline constexpr char kTypeMismatch[] = "the images must be of one pixel type";
inline constexpr char kSizeMismatch[] = "the images must be of one size";
inline constexpr char kTooSmall[] = "the second image is smaller than the first";
inline constexpr char kNoPixels[] = "the image has no pixels";

// Arguments out of their range.
inline constexpr char kNegativeTolerance[] = "the tolerance must not be negative";
inline constexpr char kNoiseAmplitudeOutOfRange[] = "the noise amplitude is out of range";
inline constexpr char kJitterDistanceOutOfRange[] = "the jitter distance is out of range";
inline constexpr char kStripCountBelowOne[] = "the strip count must be at least 1";
inline constexpr char kRunLengthBelowOne[] = "the run length must be at least 1";
inline constexpr char kPathLengthsCrossed[] = "the maximum path length is below the minimum less one";
inline constexpr char kNegativeAccumulatorCounts[] = "the accumulator needs non-negative angle and distance counts";

// Kernels and matrices of weights.
inline constexpr char kGaussianDeviationNotPositive[] = "the deviation of a Gaussian kernel must be positive";
inline constexpr char kGaborDeviationZero[] = "the Gabor deviation must not be 0";
inline constexpr char kNegativeBoxDeviations[] = "the box deviations must not be negative";
inline constexpr char kNegativeKernelSize[] = "the kernel size must not be negative";
inline constexpr char kShortMatrixRow[] = "a row of the matrix is shorter than its first";

// The path tracer's arguments.
inline constexpr char kTracerArgumentMissing[] = "the tracer needs its start, counters and path";
inline constexpr char kStartOutsideImage[] = "the start lies outside the image";
inline constexpr char kNoRoomForPath[] = "the path has no room";

// Plain C strings.
inline constexpr char kWrongDirection[] = "direction: wrong parameter.";
inline constexpr char kProjectionNeedsBasicImage[] =
    "Function horizontal_and_vertical_projection does not work for now on image of type different from BasicImage.";

}  // namespace imageutils_messages
}  // namespace common
