/*
 * Tries the candidate blobs one at a time and stops at the first whose lines complete the page
 * sides. The selector, the line extractor and the classifier are each built from this estimator.
 * The wrapper carries state from one candidate to the next, and the fallbacks after the loop work
 * on what the candidates left in it, so their order matters.
 */
#include "geometric/pagesides/blob_boundary_estimator.h"

#include "geometric/pagesides/blob_candidate_selector.h"
#include "geometric/pagesides/blob_contour_line_extractor.h"
#include "geometric/pagesides/blob_line_classifier.h"

namespace geometric_test {

BlobBoundaryEstimator::BlobBoundaryEstimator(const Contours& contours, const Boxes& boxes,
                                             BoundingLineArrayWrapper& wrapper)
    : state_(-1),
      sizeFraction_(0.2f),
      simplificationTolerance_(3),
      minSegmentFraction_(0.1f),
      width_(wrapper.width_),
      height_(wrapper.height_),
      contours_(&contours),
      boxes_(&boxes),
      wrapper_(&wrapper) {}

BlobBoundaryEstimator::BlobLineEstimationStatus BlobBoundaryEstimator::estimate_blob_lines() {
    BlobCandidateSelector selector(*this);
    std::vector<BlobCandidate> candidates;
    selector.select_candidates(candidates);
    const BlobContourLineExtractor extractor(*this);
    BlobLineClassifier classifier(*this);

    std::vector<geometric::GeolineBasePoints<int>> lines;
    for (BlobCandidate& candidate : candidates) {
        // The selector gives state 0 to elongated blobs that are too thin to fit sides to.
        if (candidate.state == 0) continue;
        lines.clear();
        if (!extractor.extract(candidate, lines)) continue;
        const BlobLineEstimationStatus status = classifier.classify(candidate, lines, 0);
        if (status == BOUNDARIES_SETTLED) {
            state_ = 0;
            return BOUNDARIES_SETTLED;
        }
        if (status == NOT_ENOUGH_BOUNDARIES) candidate.state = 0;
    }

    BoundingLineArrayWrapper& wrapper = *wrapper_;
    std::vector<int> starts;
    if (wrapper.is_small_polygon_candiate_boundary_available(starts)) {
        wrapper.replace_with_small_polygon_candiate_boundary(starts);
        // The wrapper now holds the small polygon's sides. They are copied before the clearing
        // because the combination may fail, and the copy is then the result.
        const BoundingLineArrayWrapper restored(wrapper);
        wrapper.clear_current_boundaries();
        if (wrapper.combine_multiple_candidate_boundaries()) {
            state_ = 2;
        } else {
            wrapper = restored;
            state_ = 0;
        }
        return BOUNDARIES_SETTLED;
    }
    if (wrapper.combine_multiple_candidate_boundaries()) {
        state_ = 2;
        return BOUNDARIES_SETTLED;
    }
    // Neither of the remaining returns touches state_, so it is still -1 after a first run that
    // settles nothing.
    if (wrapper.is_cross_boundaries_ready()) return CROSS_BOUNDARIES_READY;
    if (!wrapper.is_single_boundary_ready()) wrapper.clear_current_boundaries();
    return NOT_ENOUGH_BOUNDARIES;
}

}  // namespace geometric_test
