// ImageCrossSectionProfiling<int>: the grey disparity across a candidate page side, the
// median grey level on the page side of the line minus the median on the far side,
// sampled at a fixed offset from the line on the grey working image.
//
// The bounding-line array uses it to accept a lone side, to find and remove weak sides at
// the end of its readiness tests, and to tell whether its result may seed a later search.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geoline_base_points.h"
#include "geometric/primitives/point_bounding_line.h"

namespace geometric_test {

// The disparity of a side along which no sample could be taken. Its magnitude is below
// every weakness threshold and it is not positive, so such a side never counts as evidence.
constexpr int kNoCrossSectionEvidence = -1;

template <typename T>
class ImageCrossSectionProfiling;

template <>
class OVELIN_API ImageCrossSectionProfiling<int> {
public:
    // Walks the side from its first to its second point (along y for a left or right side,
    // along x for any other position; for position -1 along x only when the line is within
    // 45 degrees of the horizontal) and samples the two pixels offset pixels across the line
    // on either side, where both lie inside the image. Pixels are read with get_pixel and
    // kept as their low eight bits. Returns the page-side median minus the outer median for
    // positions 0..3 (positive when the page is the brighter), or kNoCrossSectionEvidence
    // when no sample was taken (the side near the image border, outside the image, an empty
    // range or fewer than two points).
    int calculate_edge_cross_section_disparity(const common::Image& image,
                                               const geometric::GeolineBasePoints<int>& side, int offset,
                                               geometric::BoundingLinePosition position) const;
    // The same for a side's line, points and position.
    int calculate_edge_cross_section_disparity(const common::Image& image, const BoundingLine& side, int offset) const;

    // The element at index n / 2 of the sorted list (the upper middle for an even n); the
    // list is not changed, and an empty list leaves median unchanged.
    void obtain_median_gray(const std::vector<unsigned char>& list, unsigned char& median) const;
};

}  // namespace geometric_test
