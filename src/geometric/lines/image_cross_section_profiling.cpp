/*
 * Measures how much brighter the page side of a candidate line is than its far side. The position,
 * or the angle when no position is assigned, picks the axis to walk; sample_across then solves the
 * line equation at each step and collects one grey value from either side. Each list is reduced to
 * its median, and the position decides which median is subtracted from the other.
 */
#include "geometric/lines/image_cross_section_profiling.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "geometric/primitives/int_conversion.h"

namespace geometric_test {

namespace {

using geometric::BOUNDING_LINE_LEFT;
using geometric::BOUNDING_LINE_NOT_ASSIGNED;
using geometric::BOUNDING_LINE_RIGHT;
using geometric::BOUNDING_LINE_TOP;

bool walks_along_x(const geometric::GeolineBase& line, geometric::BoundingLinePosition position) {
    switch (position) {
        case BOUNDING_LINE_LEFT:
        case BOUNDING_LINE_RIGHT: return false;
        // Without a position the slope decides: 30 or 150 degrees walks along x, while 45, 90 and
        // 135 walk along y. A b of practically zero is turned away first because the walk along x
        // divides by b.
        case BOUNDING_LINE_NOT_ASSIGNED: {
            if (std::fabs(line.b) <= DBL_EPSILON) return false;
            const double angle = line.angle();
            return angle < 45.0 || angle > 135.0;
        }
        default: return true;
    }
}

unsigned char grey_at(const common::Image& image, int x, int y) {
    return static_cast<unsigned char>(image.get_pixel(x, y) & 0xFFu);
}

// Samples at (cross - offset) and (cross + offset) across the walk, for every step of the
// walk from first to last that lies inside [0, along_size - 1] and whose two samples lie
// inside [0, across_size - 1]. cross_at gives the line's crossing at a step.
template <typename CrossAt, typename Read>
void sample_across(int first, int last, int along_size, int across_size, int offset, CrossAt cross_at, Read read,
                   std::vector<unsigned char>& before, std::vector<unsigned char>& after) {
    const int begin = std::max(first, 0);
    const int end = std::min(last, along_size - 1);
    for (int step = begin; step <= end; ++step) {
        // Held in 64 bits so that adding or subtracting the offset cannot overflow before the
        // range test.
        const std::int64_t cross = geometric::truncate_to_int(cross_at(step));
        const std::int64_t low = std::min(cross - offset, cross + offset);
        const std::int64_t high = std::max(cross - offset, cross + offset);
        // A step counts only when both samples exist, so the two lists stay equal in length and
        // describe the same steps. With an across size of 100 and an offset of 5, crossings 5 to
        // 94 are sampled.
        if (low < 0 || high > across_size - 1) continue;
        before.push_back(read(static_cast<int>(cross - offset), step));
        after.push_back(read(static_cast<int>(cross + offset), step));
    }
}

}  // namespace

int ImageCrossSectionProfiling<int>::calculate_edge_cross_section_disparity(
    const common::Image& image, const geometric::GeolineBasePoints<int>& side, int offset,
    geometric::BoundingLinePosition position) const {
    if (side.points.size() < 2) return kNoCrossSectionEvidence;
    // With a positive offset the second list holds the larger coordinates, which is the page side
    // of a left or top line. Every other position, the unassigned one included, takes the first
    // list as the page side.
    const bool inner_is_second = position == BOUNDING_LINE_LEFT || position == BOUNDING_LINE_TOP;
    const geometric::Geocoordinate<int>& p0 = side.points[0];
    const geometric::Geocoordinate<int>& p1 = side.points[1];
    const double a = side.a;
    const double b = side.b;
    const double c = side.c;
    std::vector<unsigned char> first;
    std::vector<unsigned char> second;
    if (walks_along_x(side, position)) {
        // The reader receives the crossing first and the step second, hence y before x in this
        // lambda.
        sample_across(
            p0.x, p1.x, image.width(), image.height(), offset,
            [&](int x) { return -(static_cast<double>(x) * a + c) / b; },
            [&](int y, int x) { return grey_at(image, x, y); }, first, second);
    } else {
        sample_across(
            p0.y, p1.y, image.height(), image.width(), offset,
            [&](int y) { return -(static_cast<double>(y) * b + c) / a; },
            [&](int x, int y) { return grey_at(image, x, y); }, first, second);
    }
    if (first.empty() || second.empty()) return kNoCrossSectionEvidence;
    unsigned char m1 = 0;
    unsigned char m2 = 0;
    obtain_median_gray(first, m1);
    obtain_median_gray(second, m2);
    return inner_is_second ? static_cast<int>(m2) - static_cast<int>(m1) : static_cast<int>(m1) - static_cast<int>(m2);
}

int ImageCrossSectionProfiling<int>::calculate_edge_cross_section_disparity(const common::Image& image,
                                                                            const BoundingLine& side,
                                                                            int offset) const {
    return calculate_edge_cross_section_disparity(image, side.line_, offset, side.position_);
}

void ImageCrossSectionProfiling<int>::obtain_median_gray(const std::vector<unsigned char>& list,
                                                         unsigned char& median) const {
    if (list.empty()) return;
    std::vector<unsigned char> ordered(list);
    const auto middle = ordered.begin() + static_cast<std::ptrdiff_t>(ordered.size() / 2);
    // Works on a copy because nth_element reorders its input; only the middle element needs its
    // sorted place. The values 10, 20, 30 and 40 give index 2, so 30.
    std::nth_element(ordered.begin(), middle, ordered.end());
    median = *middle;
}

}  // namespace geometric_test
