// The texts of the exceptions the filters throw (in geometric::Geometricexception), one for
// each condition, so that one condition reads the same from every operation.
#pragma once

namespace geometric {
namespace filters_messages {

inline constexpr char kAverageNeedsGrey[] = "AverageFiltering works on grey images only";
inline constexpr char kWeightedNeedsGrey[] = "WeightedFiltering works on grey images only";
inline constexpr char kWeightMinusEight[] = "WeightedFiltering needs a weight other than -8";
inline constexpr char kCannyNeedsGrey[] = "CannyEdgeDetector works on grey images only";
inline constexpr char kCannyNeedsAllocation[] = "CannyEdgeDetector needs allocation functions";
inline constexpr char kTransposeNeedsGreyOrColour[] = "Transpose works on grey and colour images only";
inline constexpr char kDownSamplingNeedsGrey[] = "the down-sampling needs a grey image";
inline constexpr char kDownSamplingFactorBelowOne[] = "the down-sampling factor must be at least 1";

}  // namespace filters_messages
}  // namespace geometric
