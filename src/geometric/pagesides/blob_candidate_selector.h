// BlobCandidateSelector: the blobs whose contours the blob boundary estimation fits sides
// to: the two largest by box area, then the two tallest and the two widest of the rest,
// each a candidate when its size passes half a share of the image.
//
// A blob becomes a candidate once; an elongated, thin tall or wide blob is marked skipped.
#pragma once

#include <unordered_set>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/pagesides/blob_boundary_estimator.h"
#include "geometric/pagesides/blob_candidate.h"
#include "geometric/primitives/geobox.h"

namespace geometric_test {

class OVELIN_API BlobCandidateSelector {
public:
    // The size of a blob by which it is chosen: its box area, height or width.
    using SizeKey = int (geometric::Geobox<int>::*)() const;

    // Takes the estimator's contours, boxes, image size, size share and thinness limit.
    explicit BlobCandidateSelector(const BlobBoundaryEstimator& estimator);

    // Appends the area candidates (select_two_largest by area against trunc(W x share x H)),
    // then the tall and wide ones (select_tall_and_wide); only the latter are classified.
    void select_candidates(std::vector<BlobCandidate>& candidates);
    // Among the blobs not yet used: the largest key (the first on ties) becomes a candidate
    // when its key exceeds threshold / 2. Unless it stays below threshold while touching
    // fewer than two image sides, the second largest (a later blob as large as the largest
    // included) follows: put in front when the list's first candidate is near two borders,
    // the second is not and reaches threshold, else appended when above threshold / 2. A
    // last candidate whose box lies inside the first's is dropped. Nothing is marked used.
    void select_two_largest(std::vector<BlobCandidate>& candidates, SizeKey key, int threshold);
    // The two tallest against trunc(H x share) (then marked used), the two widest against
    // trunc(W x share), all appended and classified.
    void select_tall_and_wide(std::vector<BlobCandidate>& candidates);
    // state 1 for a contour of eccentricity below 0.99; otherwise, with r the shorter box
    // side over the image side across it (the width for a box narrower than tall), 0 when
    // r is below the thinness limit, 2 above it, 1 equal to it.
    void classify_candidates(std::vector<BlobCandidate>& candidates) const;
    void mark_used(const std::vector<BlobCandidate>& candidates);
    // The box touches at least two image sides within the border margin.
    bool is_near_two_borders(const geometric::Geobox<int>& box) const;
    bool is_available(int blob_index) const;

    float sizeFraction_;
    int borderMargin_;
    float thinnessLimit_;
    const BlobBoundaryEstimator::Contours* contours_;
    const BlobBoundaryEstimator::Boxes* boxes_;
    int width_;
    int height_;
    std::unordered_set<int> used_;

private:
    int touched_sides(const geometric::Geobox<int>& box) const;
    BlobCandidate candidate_for(int blob_index, int key, int threshold) const;
};

}  // namespace geometric_test
