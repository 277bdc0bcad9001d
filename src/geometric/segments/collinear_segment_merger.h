// The line segment detector's last stage: drops short segments, joins near-collinear
// neighbours end to end into one rectangle each, and re-validates the result by NFA.
//
// Runs inside LineSegmentGenerator::generate_line_segments, in working pixels, before the
// rescaling to input pixels.
#pragma once

#include <vector>

#include "geometric/segments/image_object.h"
#include "geometric/segments/line_segment_rect.h"

namespace geometric {

class LineSegmentGenerator;

// Sorts segments by length, longest first, and removes those shorter than min_length (in
// place); then each untaken segment, longest first, seeds a group that collects untaken
// segments within merge_gap of a member's end and within merge_angle_tolerance of the
// group's direction. Each group becomes one rectangle in merged; with merge_nfa_check, a
// group whose rectangle fails the NFA test (merge_log_eps, on angles) is dropped whole.
// Returns 0.
int merge_collinear_segments(const LineSegmentGenerator& parameters, const ImageObject<double>& angles,
                             std::vector<LineSegmentRect>& segments, std::vector<LineSegmentRect>& merged);

}  // namespace geometric
