// BlobBoundaryEstimator: the page's four sides from the contours of its large blobs.
//
// A handful of candidate blobs are chosen (BlobCandidateSelector); the straight stretches of
// each candidate's contour (BlobContourLineExtractor) are sorted into left, top, right and
// bottom sides of a BoundingLineArrayWrapper (BlobLineClassifier) until one blob settles the
// page; failing that, the candidate side sets the wrapper kept along the way are combined.
// The operational registration runs it on the analysis blobs of its contour images.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/primitives/geobox.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric_test {

class OVELIN_API BlobBoundaryEstimator {
public:
    // The result of the boundary searches on blobs and line segments.
    enum BlobLineEstimationStatus : std::int32_t {
        BOUNDARIES_SETTLED = 0,
        NOTHING_USABLE = -1,
        CROSS_BOUNDARIES_READY = -2,
        NOT_ENOUGH_BOUNDARIES = -3,
    };

    using Contours = std::vector<std::vector<geometric::Geocoordinate<int>>>;
    using Boxes = std::vector<geometric::Geobox<int>>;

    // Keeps the three references (not owned; they must outlive the estimator); contour k
    // belongs to box k. The image size is the wrapper's.
    BlobBoundaryEstimator(const Contours& contours, const Boxes& boxes, BoundingLineArrayWrapper& wrapper);
    BlobBoundaryEstimator(const BlobBoundaryEstimator&) = default;
    BlobBoundaryEstimator& operator=(const BlobBoundaryEstimator&) = default;
    ~BlobBoundaryEstimator() = default;

    // Fits and classifies the candidates' lines into the wrapper in candidate order.
    // 0: a blob completed the sides (state_ 0), or kept candidate sets were combined (state_ 2)
    // or, failing that, the smallest complete kept set was restored (state_ 0). -2: two
    // crossing sides are ready. -3: not enough sides; the current sides are cleared unless a
    // single side is ready. Nothing throws but allocation.
    BlobLineEstimationStatus estimate_blob_lines();

    // 0 or 2 as above; -1 when the estimation settled nothing.
    int state_;
    // Size share of the image for the candidate selection.
    float sizeFraction_;
    // Contour simplification tolerance and point-to-line distance, in pixels.
    int simplificationTolerance_;
    // Least segment length as a share of the shorter image side; also the thinness limit of
    // the candidate selection.
    float minSegmentFraction_;
    int width_;
    int height_;
    const Contours* contours_;
    const Boxes* boxes_;
    BoundingLineArrayWrapper* wrapper_;
};

}  // namespace geometric_test
