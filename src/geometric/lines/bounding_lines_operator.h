// BoundingLinesOperator: the measures of a page's four bounding lines taken together: which
// line serves which side, the mean angles of the two pairs, the corners, the total segment
// length and the gaps left at the corners.
//
// Used by the edge and feature registrations and by the closure evaluation.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

class OVELIN_API BoundingLinesOperator {
public:
    // Records each line of position 0..3 in property (its side index, overwriting an earlier
    // line of that side, and the horizontal or vertical list, appended to) and orders its end
    // points in place: a left or right line runs downwards, a top or bottom line rightwards.
    // Lines of any other position are skipped.
    static void initializeBoundingLineProperty(std::vector<BoundingLine>& lines, BoundingLineProperty& property);

    // Mean angle in degrees of the lines in the horizontal (vertical) list, taken on the
    // half circle: angles more than 90 degrees from the list's first angle are shifted by
    // 180 before the single-precision mean, which is then brought into [0, 180). So 1 and
    // 179 average to 0, not 90. NaN for an empty list.
    static float getHorizontalAngle(const std::vector<BoundingLine>& lines, const BoundingLineProperty& property);
    static float getVerticalAngle(const std::vector<BoundingLine>& lines, const BoundingLineProperty& property);

    // corners becomes four points (entries present kept, new ones zero) and receives the
    // crossings left x top, top x right, right x bottom, bottom x left; a corner whose lines
    // are parallel, or whose side the property does not name, keeps its value.
    static void obtainBoundingLineControlPoints(const std::vector<BoundingLine>& lines,
                                                const BoundingLineProperty& property,
                                                std::vector<Geocoordinate<float>>& corners);

    // Sum of the lines' segment lengths.
    static int obtainSegmentLenSum(const std::vector<BoundingLine>& lines);

    // Sum of the four corner gaps between the sides' end points (ordered as after
    // initializeBoundingLineProperty): top-left, top-right, bottom-right, bottom-left.
    // Infinite when the property does not name all four sides: such lines do not close.
    static float obtainUnclosedDistance(const std::vector<BoundingLine>& lines, const BoundingLineProperty& property);
};

}  // namespace geometric
