// BlobContourLineExtractor: the straight stretches of one blob contour as fitted lines.
//
// The contour is simplified to a polyline (Douglas-Peucker); for every polyline segment
// longer than a share of the shorter image side, the contour points near the segment (found
// through an R-tree) are fitted by least squares, and the line is kept when both segment
// ends lie close to it. The blob boundary estimation runs it on each candidate blob.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/pagesides/blob_boundary_estimator.h"
#include "geometric/pagesides/blob_candidate.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/primitives/geoline_base_points.h"

namespace geometric_test {

class OVELIN_API BlobContourLineExtractor {
public:
    // Takes the estimator's tolerance, minimum segment share, contours, boxes and image size.
    explicit BlobContourLineExtractor(const BlobBoundaryEstimator& estimator);

    // Appends one line per accepted segment of the candidate's contour, its points the
    // segment's two ends. A segment counts when it is longer than trunc(min(W, H) x share);
    // its line is fitted to the contour points closer than the tolerance to the segment and
    // kept when both ends lie closer than the tolerance to it. True when lines is not empty
    // afterwards.
    bool extract(const BlobCandidate& candidate, std::vector<geometric::GeolineBasePoints<int>>& lines) const;

    // The least-squares line through points, of y on x unless the initial line is vertical
    // or within 5 degrees of vertical, then of x on y; as (slope, -1, intercept), or
    // (1, 0, -mean x) for a vertical line. The initial line decides nothing else.
    static void fit_line_least_squares(geometric::GeolineBase& line,
                                       const std::vector<geometric::Geocoordinate<int>>& points,
                                       const geometric::GeolineBase& initial);

    int tolerance_;
    float minSegmentFraction_;
    const BlobBoundaryEstimator::Contours* contours_;
    const BlobBoundaryEstimator::Boxes* boxes_;
    int width_;
    int height_;
};

}  // namespace geometric_test
