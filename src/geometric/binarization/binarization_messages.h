// The texts of the exceptions the binarizations throw, one for each condition, so that one
// condition reads the same from every method.
#pragma once

namespace geometric {
namespace binarization_messages {

// Being inline, each array is a single object across all sources that include the header. This
// text serves both the constructor and run_binarization.
inline constexpr char kOutputMissing[] = "the output image is empty";
inline constexpr char kInputMissing[] = "the input image is empty";
// Size mismatches have separate texts for the output, the statistics and the threshold surface, so
// the message tells which one did not match.
inline constexpr char kOutputNotBinaryOfPageSize[] = "the output must be a binary image of the page's size";
inline constexpr char kMultiScaleNeedsGrey[] = "the multi-scale binarization needs a grey image";
inline constexpr char kFastSauvolaNeedsGrey[] = "the fast Sauvola binarization needs a grey page";
inline constexpr char kFirstScaleOutOfRange[] = "the first scale must lie between 0 and 4";
inline constexpr char kWindowBelowOne[] = "The window size must be at least 1";
// The leading space is part of the text, so code comparing messages must keep it.
inline constexpr char kWindowTooLarge[] = " The window size is too large";
inline constexpr char kStatisticsNotOfPageSize[] = "the statistics matrices must have the page's size";
inline constexpr char kUnknownThresholdMode[] = "unknown local threshold mode";
inline constexpr char kThresholdSurfaceNotOfPageSize[] = "the threshold surface must have the page's size";
inline constexpr char kAllocationFailed[] = "Allocating memory failed!";
inline constexpr char kWrongSmoothingWeight[] = "Wrong weighting parameter for smoothing";
// Differs from kAllocationFailed, so a handler can tell the two conditions apart.
inline constexpr char kSmoothingAllocationFailed[] = "Locating error failed!";

}  // namespace binarization_messages
}  // namespace geometric
