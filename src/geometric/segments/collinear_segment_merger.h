// The line segment detector's last stage: drops short segments, joins near-collinear
// neighbours end to end into one rectangle each, and re-validates the result by NFA.
//
// Runs inside LineSegmentGenerator::generate_line_segments, in working pixels, before the
// rescaling to input pixels.
#pragma once

#include <cstddef>
#include <vector>

#include "geometric/segments/angle_field.h"
#include "geometric/segments/image_object.h"
#include "geometric/segments/line_segment_rect.h"

namespace geometric {

class LineSegmentGenerator;

// The merge stage's working lists, kept by a detector from one call to the next so that
// their capacity is reused; every call overwrites what it reads.
struct MergeBuffers {
    std::vector<std::size_t> cell_starts;   // per end-point cell, and one past the last
    std::vector<std::size_t> cell_members;  // segment indices, cell by cell
    std::vector<std::size_t> cell_fill;
    std::vector<char> taken;
    std::vector<std::size_t> group;
    std::vector<std::size_t> candidates;
};

// Sorts segments by length, longest first, and removes those shorter than min_length (in
// place); then each untaken segment, longest first, seeds a group that collects untaken
// segments within merge_gap of a member's end and within merge_angle_tolerance of the
// group's direction. Each group becomes one rectangle in merged; with merge_nfa_check, a
// group whose rectangle fails the NFA test (merge_log_eps, on angles) is dropped whole.
// Appends to merged without clearing it. Returns 0. The form with buffers works in them,
// and with a field, the angles are the field's (NFAEnhancer): the same result.
int merge_collinear_segments(const LineSegmentGenerator& parameters, const ImageObject<double>& angles,
                             std::vector<LineSegmentRect>& segments, std::vector<LineSegmentRect>& merged);
int merge_collinear_segments(const LineSegmentGenerator& parameters, const ImageObject<double>& angles,
                             std::vector<LineSegmentRect>& segments, std::vector<LineSegmentRect>& merged,
                             MergeBuffers& buffers, AngleField* field = nullptr);

}  // namespace geometric
