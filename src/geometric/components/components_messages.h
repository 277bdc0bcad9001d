// The texts of the exceptions the runs, blobs and their grey levels throw (in
// geometric::Geometricexception), one for each condition, so that one condition reads the same
// from every operation.
#pragma once

namespace geometric {
namespace components_messages {

inline constexpr char kRunsNeedBinaryOrGrey[] = "runs need a binary or grey page";
inline constexpr char kPointListsDiffer[] = "the point lists differ in length";
inline constexpr char kPointsSpanTooFar[] = "the points span more than an image holds";

inline constexpr char kComparedWithBinary[] = "blobs are compared with a binary image";
inline constexpr char kDrawnIntoBinary[] = "blobs are drawn into a binary image";
inline constexpr char kPaintedIntoGrey[] = "blobs are painted into a grey image";

inline constexpr char kGreyLevelPageTypes[] = "grey levels need binary, dilated binary and grey pages";
inline constexpr char kGreyLevelPagesDiffer[] = "the dilated and grey pages must match the binary page";
inline constexpr char kBlobOutsideBinary[] = "the binary page does not cover the blob";

}  // namespace components_messages
}  // namespace geometric
