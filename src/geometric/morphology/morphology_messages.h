// The texts of the exceptions the morphology throws (in geometric::Geometricexception), one for
// each condition, so that one condition reads the same from every operation.
#pragma once

namespace geometric {
namespace morphology_messages {

inline constexpr char kOutputStrideUnserved[] = "the output cannot take the rows of an image with that stride";
inline constexpr char kCombinedLayoutsDiffer[] = "the images to combine must have the same row layout";
inline constexpr char kBarOutputLayout[] = "the bar output must be laid out like the input";

}  // namespace morphology_messages
}  // namespace geometric
