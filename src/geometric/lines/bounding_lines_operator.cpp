/*
 * Links side lines to the sides of a page and measures the figure they form.
 * initializeBoundingLineProperty has to run first: it records which line serves which side and
 * puts the end points in a fixed order. The angle, corner and gap methods then look lines up
 * through those indices, so the list must not be reordered in between. Only the segment sum works
 * without the property.
 */
#include "geometric/lines/bounding_lines_operator.h"

#include <cmath>
#include <limits>
#include <utility>

#include "geometric/primitives/line_intersection.h"

namespace geometric {

namespace {

using Side = BoundingLineProperty::Side;

// The line serving side, or null when the property names none in lines.
const BoundingLine* side_line(const std::vector<BoundingLine>& lines, const BoundingLineProperty& property, Side side) {
    const std::int32_t index = property.sideIndices_[side];
    // Rejects negative indices before the cast, which would turn them into huge unsigned values,
    // and indices past the end of the list.
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return nullptr;
    return &lines[static_cast<std::size_t>(index)];
}

// Leaves the corner as it was when either side is missing.
void cross(const BoundingLine* first, const BoundingLine* second, Geocoordinate<float>& corner) {
    if (first != nullptr && second != nullptr) calculate_line_intersection(first->line_, second->line_, corner);
}

// A line's direction repeats every 180 degrees, so angles more than 90 from the first one are
// shifted by a half turn before averaging. For 170 and 20 the second becomes 200, the mean is 185
// and the result 5, where a plain mean would give 95.
float mean_angle_on_half_circle(const std::vector<BoundingLine>& lines, const std::vector<std::int32_t>& indices) {
    float sum = 0.0f;
    float reference = 0.0f;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        float angle = static_cast<float>(lines[static_cast<std::size_t>(indices[i])].line_.angle());
        if (i == 0) {
            reference = angle;
        } else if (angle - reference > 90.0f) {
            angle -= 180.0f;
        } else if (reference - angle > 90.0f) {
            angle += 180.0f;
        }
        sum += angle;
    }
    // With no indices this is 0 / 0; the NaN passes both range checks unchanged and is returned.
    float mean = sum / static_cast<float>(indices.size());
    if (mean < 0.0f) mean += 180.0f;
    if (mean >= 180.0f) mean -= 180.0f;
    return mean;
}

float end_point_gap(const Geocoordinate<float>& p, const Geocoordinate<float>& q) {
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const double squares = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    return static_cast<float>(std::sqrt(squares));
}

}  // namespace

// Indices are appended to the property's lists, so a property already filled would collect them
// twice. When two lines share a position, the later one takes the side slot while both stay in the
// direction list.
void BoundingLinesOperator::initializeBoundingLineProperty(std::vector<BoundingLine>& lines,
                                                           BoundingLineProperty& property) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        BoundingLine& line = lines[i];
        const auto index = static_cast<std::int32_t>(i);
        const bool vertical = line.position_ == BOUNDING_LINE_LEFT || line.position_ == BOUNDING_LINE_RIGHT;
        switch (line.position_) {
            case BOUNDING_LINE_LEFT: property.sideIndices_[BoundingLineProperty::LEFT_SIDE] = index; break;
            case BOUNDING_LINE_TOP: property.sideIndices_[BoundingLineProperty::TOP_SIDE] = index; break;
            case BOUNDING_LINE_RIGHT: property.sideIndices_[BoundingLineProperty::RIGHT_SIDE] = index; break;
            case BOUNDING_LINE_BOTTOM: property.sideIndices_[BoundingLineProperty::BOTTOM_SIDE] = index; break;
            // Continues the loop, not just the switch, so a line without a side position enters no
            // list and keeps its end point order.
            default: continue;
        }
        if (vertical) {
            property.verticalIndices_.push_back(index);
            // Vertical sides run from top to bottom and horizontal ones from left to right;
            // obtainUnclosedDistance relies on this to pair the ends that meet at a corner.
            if (line.firstEndPoint_.y > line.secondEndPoint_.y) std::swap(line.firstEndPoint_, line.secondEndPoint_);
        } else {
            property.horizontalIndices_.push_back(index);
            if (line.firstEndPoint_.x > line.secondEndPoint_.x) std::swap(line.firstEndPoint_, line.secondEndPoint_);
        }
    }
}

float BoundingLinesOperator::getHorizontalAngle(const std::vector<BoundingLine>& lines,
                                                const BoundingLineProperty& property) {
    return mean_angle_on_half_circle(lines, property.horizontalIndices_);
}

float BoundingLinesOperator::getVerticalAngle(const std::vector<BoundingLine>& lines,
                                              const BoundingLineProperty& property) {
    return mean_angle_on_half_circle(lines, property.verticalIndices_);
}

void BoundingLinesOperator::obtainBoundingLineControlPoints(const std::vector<BoundingLine>& lines,
                                                            const BoundingLineProperty& property,
                                                            std::vector<Geocoordinate<float>>& corners) {
    // Resizing keeps entries already present, so a corner that cannot be computed holds its
    // earlier value if the caller passed one in.
    corners.resize(4);
    const BoundingLine* left = side_line(lines, property, BoundingLineProperty::LEFT_SIDE);
    const BoundingLine* top = side_line(lines, property, BoundingLineProperty::TOP_SIDE);
    const BoundingLine* right = side_line(lines, property, BoundingLineProperty::RIGHT_SIDE);
    const BoundingLine* bottom = side_line(lines, property, BoundingLineProperty::BOTTOM_SIDE);
    // Corners go round the page from the top left: top right, bottom right, bottom left.
    cross(left, top, corners[0]);
    cross(top, right, corners[1]);
    cross(right, bottom, corners[2]);
    cross(bottom, left, corners[3]);
}

// Adds up all lines, including those that serve no side, whereas the gaps are measured on the four
// side lines alone.
int BoundingLinesOperator::obtainSegmentLenSum(const std::vector<BoundingLine>& lines) {
    int sum = 0;
    for (const BoundingLine& line : lines) sum += line.segmentLength_;
    return sum;
}

float BoundingLinesOperator::obtainUnclosedDistance(const std::vector<BoundingLine>& lines,
                                                    const BoundingLineProperty& property) {
    const BoundingLine* left = side_line(lines, property, BoundingLineProperty::LEFT_SIDE);
    const BoundingLine* top = side_line(lines, property, BoundingLineProperty::TOP_SIDE);
    const BoundingLine* right = side_line(lines, property, BoundingLineProperty::RIGHT_SIDE);
    const BoundingLine* bottom = side_line(lines, property, BoundingLineProperty::BOTTOM_SIDE);
    // An infinite distance keeps an incomplete page from passing any finite limit on the gaps.
    if (left == nullptr || top == nullptr || right == nullptr || bottom == nullptr) {
        return std::numeric_limits<float>::infinity();
    }
    // Each term joins the two ends nearest one corner, here the top line's left end and the left
    // line's upper end. Ends at (10, 10) and (13, 14) add 5 pixels.
    float sum = end_point_gap(top->firstEndPoint_, left->firstEndPoint_);
    sum += end_point_gap(top->secondEndPoint_, right->firstEndPoint_);
    sum += end_point_gap(right->secondEndPoint_, bottom->secondEndPoint_);
    sum += end_point_gap(bottom->firstEndPoint_, left->secondEndPoint_);
    return sum;
}

}  // namespace geometric
