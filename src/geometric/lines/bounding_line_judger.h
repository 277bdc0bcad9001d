// BoundingLineJudger: gives each new page-side line its position (top or bottom, left or
// right) from its place in the image and from the line it is paired with.
//
// The Hough transform judges its lines one by one as it forms the page's bounding lines.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line.h"

namespace geometric {

class OVELIN_API BoundingLineJudger {
public:
    BoundingLineJudger(int width, int height);
    BoundingLineJudger(const BoundingLineJudger&) = default;
    BoundingLineJudger& operator=(const BoundingLineJudger&) = default;
    ~BoundingLineJudger() = default;

    // Sets the new line's position and appends a copy of it to lines. A horizontal line
    // alone, or after a last line that is neither top nor bottom, is top when its first end
    // point lies above the half height, else bottom; after a top or bottom last line (one or
    // two lines present), or always with the third line once three are present, the pair is
    // ordered by the y of their first end points and that line's position may change. Vertical
    // lines likewise with x, left and right. False when the new line lay on the half of the
    // image that its partner held; the line is appended all the same.
    bool formulateBoundingLine(std::vector<BoundingLine>& lines, BoundingLine& line, bool horizontal);

private:
    // The centre tests: left when the first end point lies left of the half width, else
    // right; top when it lies above the half height, else bottom.
    void SetSingleVerticalLinePosition(BoundingLine& line);
    void setSingleHorizontalLinePostion(BoundingLine& line);
    // The lower (greater y) of the two first end points becomes bottom, the other top; the
    // new line is top on a tie. True when the new line's centre test differs from the
    // existing line's position before the call.
    bool setTwoHorizontalLinePositon(BoundingLine& existing, BoundingLine& line);
    // The same with x: the greater becomes right, the new line left on a tie.
    bool setTwoVerticalLinePosition(BoundingLine& existing, BoundingLine& line);

    [[maybe_unused]] std::int32_t width_;  // kept in the record; the position tests use the halves
    [[maybe_unused]] std::int32_t height_;
    float halfWidth_;
    float halfHeight_;
};

}  // namespace geometric
