// The texts of the exceptions the Hough transform and the line selections throw (in
// geometric::Geometricexception), one for each condition, so that one condition reads the same
// from every operation.
#pragma once

namespace geometric {
namespace lines_messages {

inline constexpr char kImageMissing[] = "the image is null";
inline constexpr char kWeightsAndPositionsDiffer[] = "the weights and positions differ in length";

}  // namespace lines_messages
}  // namespace geometric
