// The texts of the exceptions the page analyses, the quality scores and the resolution estimate
// throw (in geometric::Geometricexception), one for each condition, so that one condition reads
// the same from every operation.
#pragma once

namespace geometric {
namespace pageanalysis_messages {

inline constexpr char kPageMissing[] = "the page to analyse is missing";
inline constexpr char kAnalysisMissing[] = "the page analysis is missing";

inline constexpr char kAreaAnalysisNeedsBinary[] = "the area page analysis needs a binary page";
inline constexpr char kGroundDisparityNeedsBinary[] = "the ground-disparity page analysis needs a binary page";
inline constexpr char kGroundDisparityNeedsGrey[] =
    "the ground-disparity page analysis needs a grey page of the binary page's size";
inline constexpr char kSolidBlackSearchNeedsBinary[] = "the solid-black search needs a binary page";
inline constexpr char kClassificationPagesDiffer[] = "the classification pages differ in type or size";
inline constexpr char kSeparationNeedsGrey[] = "the text/picture separation needs a grey page";

inline constexpr char kMarginsNeedFourLines[] = "the document margins need four lines";
inline constexpr char kMarginsNeedFourCorners[] = "the document margins need four corners";
inline constexpr char kLocalQualitiesNotServed[] = "not implemented yet";
inline constexpr char kQualityNeedsGrey[] = "the quality score needs a grey page";
inline constexpr char kNotBinarized[] = "the page could not be binarized";

inline constexpr char kPyramidLevelOutOfRange[] = "the pyramid level must lie between 0 and 6";
inline constexpr char kPyramidTooDeep[] = "the pyramid has more than 6 levels";

}  // namespace pageanalysis_messages
}  // namespace geometric
