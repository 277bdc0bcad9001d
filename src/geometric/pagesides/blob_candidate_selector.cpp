/*
 * Picks up to two blobs by box area, then up to two by height and two by width, and returns them
 * in the order in which the estimator will try them. The three passes share one selection routine
 * that differs only in the size measure and its threshold. The set of used indexes links the
 * passes: it keeps a blob picked by one of them from being picked again by the next. Picks by
 * height or width are also tested for thinness, while picks by area keep state 1.
 */
#include "geometric/pagesides/blob_candidate_selector.h"

#include "geometric/pageanalysis/text_blob_examiner.h"

namespace geometric_test {

namespace {

constexpr double kElongated = 0.99;

}  // namespace

BlobCandidateSelector::BlobCandidateSelector(const BlobBoundaryEstimator& estimator)
    : sizeFraction_(estimator.sizeFraction_),
      borderMargin_(5),
      thinnessLimit_(estimator.minSegmentFraction_),
      contours_(estimator.contours_),
      boxes_(estimator.boxes_),
      width_(estimator.width_),
      height_(estimator.height_),
      used_(11) {
    used_.max_load_factor(1.0f);
}

void BlobCandidateSelector::select_candidates(std::vector<BlobCandidate>& candidates) {
    // A 1000 x 800 image with a fraction of 0.2 gives a threshold of 160000 pixels.
    const int area = static_cast<int>(static_cast<float>(width_) * sizeFraction_ * static_cast<float>(height_));
    select_two_largest(candidates, &geometric::Geobox<int>::area, area);
    mark_used(candidates);
    std::vector<BlobCandidate> tall_and_wide;
    select_tall_and_wide(tall_and_wide);
    candidates.insert(candidates.end(), tall_and_wide.begin(), tall_and_wide.end());
}

int BlobCandidateSelector::touched_sides(const geometric::Geobox<int>& box) const {
    const int m = borderMargin_;
    // Each comparison adds 1 when it holds. With margin 5 and width 1000, a box counts as touching
    // the left side up to minX_ 5 and the right side from maxX_ 994.
    return (box.minX_ <= m) + (box.minY_ <= m) + (box.maxX_ >= width_ - m - 1) + (box.maxY_ >= height_ - m - 1);
}

bool BlobCandidateSelector::is_near_two_borders(const geometric::Geobox<int>& box) const {
    return touched_sides(box) >= 2;
}

bool BlobCandidateSelector::is_available(int blob_index) const { return used_.count(blob_index) == 0; }

BlobCandidate BlobCandidateSelector::candidate_for(int blob_index, int key, int threshold) const {
    BlobCandidate candidate;
    candidate.blob_index = blob_index;
    candidate.near_two_borders = is_near_two_borders((*boxes_)[blob_index]);
    candidate.state = 1;
    candidate.below_threshold = key < threshold;
    return candidate;
}

// Finds the two largest unused blobs in one scan; on equal size the earlier index keeps its rank.
// The list may already hold picks of a former pass, so its front and back need not come from this
// call.
void BlobCandidateSelector::select_two_largest(std::vector<BlobCandidate>& candidates, SizeKey key, int threshold) {
    const std::vector<geometric::Geobox<int>>& boxes = *boxes_;
    int largest = -1, second = -1;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (!is_available(i)) continue;
        const int size = (boxes[i].*key)();
        if (largest < 0) {
            largest = i;
        } else if (size > (boxes[largest].*key)()) {
            second = largest;
            largest = i;
        } else if (second < 0 || size > (boxes[second].*key)()) {
            second = i;
        }
    }
    if (largest < 0) return;

    const double half = threshold * 0.5;
    const int largest_size = (boxes[largest].*key)();
    const BlobCandidate first = candidate_for(largest, largest_size, threshold);
    // Half the threshold is enough to be kept: with 160000, a blob of 100000 is added but marked
    // as below the threshold.
    if (largest_size > half) candidates.push_back(first);
    // A largest blob that is below the threshold and away from the borders ends the search, since
    // the second cannot be larger.
    if ((first.below_threshold && !first.near_two_borders) || second < 0) return;

    const int second_size = (boxes[second].*key)();
    const BlobCandidate next = candidate_for(second, second_size, threshold);
    // A blob near two borders gives way to a full-sized one that is not, so the latter is tried
    // first.
    if (!candidates.empty() && candidates.front().near_two_borders && !next.near_two_borders &&
        second_size >= threshold) {
        candidates.insert(candidates.begin(), next);
    } else if (second_size > half) {
        candidates.push_back(next);
    }
    // A last candidate lying inside the first one's box is dropped.
    if (candidates.size() >= 2 && boxes[candidates.front().blob_index].contain(boxes[candidates.back().blob_index])) {
        candidates.pop_back();
    }
}

void BlobCandidateSelector::select_tall_and_wide(std::vector<BlobCandidate>& candidates) {
    select_two_largest(candidates, &geometric::Geobox<int>::height,
                       static_cast<int>(static_cast<float>(height_) * sizeFraction_));
    // Marked before the width pass, or a blob both tall and wide could be chosen twice.
    mark_used(candidates);
    select_two_largest(candidates, &geometric::Geobox<int>::width,
                       static_cast<int>(static_cast<float>(width_) * sizeFraction_));
    classify_candidates(candidates);
}

void BlobCandidateSelector::classify_candidates(std::vector<BlobCandidate>& candidates) const {
    for (BlobCandidate& candidate : candidates) {
        geometric::TextBlobExaminer::TextBlobFeature feature;
        geometric::TextBlobExaminer::get_features_from_blob((*contours_)[candidate.blob_index], feature);
        if (geometric::TextBlobExaminer::get_blob_eccentricity(feature) < kElongated) {
            candidate.state = 1;
            continue;
        }
        const geometric::Geobox<int>& box = (*boxes_)[candidate.blob_index];
        const bool narrow = box.width() < box.height();
        const float shorter = static_cast<float>(narrow ? box.width() : box.height());
        const float ratio = shorter / static_cast<float>(narrow ? width_ : height_);
        // The shorter side is measured against the image side in the same direction. With limit
        // 0.1 and image width 1000, an upright blob 60 wide gives 0.06 and state 0, one 120 wide
        // gives 0.12 and state 2.
        candidate.state = ratio < thinnessLimit_ ? 0 : (ratio > thinnessLimit_ ? 2 : 1);
    }
}

void BlobCandidateSelector::mark_used(const std::vector<BlobCandidate>& candidates) {
    for (const BlobCandidate& candidate : candidates) used_.insert(candidate.blob_index);
}

}  // namespace geometric_test
