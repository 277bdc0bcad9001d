/*
 * Places a line first by the half of the image its first end point falls in, then, if it has a
 * partner, by the order of the two first end points. The Axis constants carry the coordinate and
 * the two positions, so the same helpers serve both directions. Lines are judged in order of
 * arrival, since each decision depends on those already in the list.
 */
#include "geometric/lines/bounding_line_judger.h"

namespace geometric {

namespace {

// One direction of the judgement: the coordinate of the first end point that orders the
// lines, and the positions of the lower and the higher of the two.
struct Axis {
    float Geocoordinate<float>::*coordinate;
    BoundingLinePosition low;
    BoundingLinePosition high;
};

constexpr Axis kAlongY{&Geocoordinate<float>::y, BOUNDING_LINE_TOP, BOUNDING_LINE_BOTTOM};
constexpr Axis kAlongX{&Geocoordinate<float>::x, BOUNDING_LINE_LEFT, BOUNDING_LINE_RIGHT};

// A point exactly on the half takes the high position, because the comparison is strict.
void set_by_centre(BoundingLine& line, const Axis& axis, float half) {
    line.position_ = half > line.firstEndPoint_.*axis.coordinate ? axis.low : axis.high;
}

// The order of the pair overrides the centre test, which only feeds the result. With half 500, an
// existing top line at y 100 and a new one at y 300, the centre test says top, the new line ends
// as bottom and the result is false.
bool set_pair(BoundingLine& existing, BoundingLine& line, const Axis& axis, float half) {
    // Saved now because the existing line's position is overwritten below.
    const BoundingLinePosition before = existing.position_;
    set_by_centre(line, axis, half);
    const BoundingLinePosition centre = line.position_;
    const bool line_is_higher = line.firstEndPoint_.*axis.coordinate > existing.firstEndPoint_.*axis.coordinate;
    line.position_ = line_is_higher ? axis.high : axis.low;
    existing.position_ = line_is_higher ? axis.low : axis.high;
    return centre != before;
}

}  // namespace

// The integer division comes before the conversion, so a width of 101 gives a half of 50, not
// 50.5.
BoundingLineJudger::BoundingLineJudger(int width, int height)
    : width_(width),
      height_(height),
      halfWidth_(static_cast<float>(width / 2)),
      halfHeight_(static_cast<float>(height / 2)) {}

void BoundingLineJudger::SetSingleVerticalLinePosition(BoundingLine& line) { set_by_centre(line, kAlongX, halfWidth_); }

void BoundingLineJudger::setSingleHorizontalLinePostion(BoundingLine& line) {
    set_by_centre(line, kAlongY, halfHeight_);
}

bool BoundingLineJudger::setTwoHorizontalLinePositon(BoundingLine& existing, BoundingLine& line) {
    return set_pair(existing, line, kAlongY, halfHeight_);
}

bool BoundingLineJudger::setTwoVerticalLinePosition(BoundingLine& existing, BoundingLine& line) {
    return set_pair(existing, line, kAlongX, halfWidth_);
}

bool BoundingLineJudger::formulateBoundingLine(std::vector<BoundingLine>& lines, BoundingLine& line, bool horizontal) {
    const Axis& axis = horizontal ? kAlongY : kAlongX;
    const float half = horizontal ? halfHeight_ : halfWidth_;
    const std::size_t n = lines.size();
    bool result = true;
    if (n == 0) {
        set_by_centre(line, axis, half);
    } else if (n <= 2) {
        BoundingLine& partner = lines.back();
        if (partner.position_ == axis.low || partner.position_ == axis.high) {
            result = set_pair(partner, line, axis, half);
        } else {
            set_by_centre(line, axis, half);
        }
    } else {
        result = set_pair(lines[2], line, axis, half);
    }
    // Appended last, so that the copy carries the final position and a reallocation cannot
    // invalidate the partner reference while it is in use.
    lines.push_back(line);
    return result;
}

}  // namespace geometric
