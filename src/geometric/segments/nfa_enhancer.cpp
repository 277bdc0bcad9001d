/*
 * Tries to raise the figure of a rectangle by scoring variants of it and keeping those that do
 * better. enhance_nfa runs the stages from the plain figure through finer tolerances and narrower
 * shapes, stopping at the first that passes the threshold. The rectangle and its figure are
 * updated in place, so each stage starts from the best variant so far. Variants of shape are
 * counted together by try_candidates. The column lists, candidates, prefix sums and figure cache
 * are shared scratch, so one object serves one call at a time.
 */
#include "geometric/segments/nfa_enhancer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "geometric/segments/level_line_angles.h"

namespace geometric {

// The number of tests is fixed by the image, so figures of different variants compare directly.
// The prefix array has one entry more than the image has rows, for the leading zero of a full
// column.
NFAEnhancer::NFAEnhancer(const ImageObject<double>& angles, double log_eps, AngleField* field)
    : angles_(angles),
      field_(field),
      log_eps_(log_eps),
      delta_(0.5),
      log_nt_(log_number_of_tests(angles.width(), angles.height())),
      prefix_(static_cast<std::size_t>(angles.height()) + 1, 0) {}

void NFAEnhancer::take_if_better(const LineSegmentRect& candidate, double value, LineSegmentRect& rect,
                                 double& log_nfa) const {
    // The strict comparison keeps the earlier variant on a tie and never takes a NaN.
    if (value > log_nfa) {
        log_nfa = value;
        copy_rectangle_geometry(candidate, rect);
    }
}

// Halves from the rectangle as it came in, whether or not a step was taken: p = 0.125 tries
// 0.0625, then 0.03125. The shape stays the same, so one n serves all steps, and aligned[t] must
// have been counted at prec halved t + 1 times.
void NFAEnhancer::try_finer_precisions(LineSegmentRect& rect, double& log_nfa, int n, const int* aligned) {
    LineSegmentRect work = rect;
    for (int t = 0; t < kTries; ++t) {
        work.p /= 2.0;
        work.prec /= 2.0;
        take_if_better(work, nfa_(n, aligned[t], work.p, log_nt_), rect, log_nfa);
    }
}

int NFAEnhancer::enhance_via_finer_precision(LineSegmentRect& rect, double& log_nfa) {
    rectangle_columns(rect, static_cast<int>(angles_.width()), static_cast<int>(angles_.height()), columns_[0]);
    double thresholds[kTries];
    double prec = rect.prec;
    // Halves prec and stores the result, so 0.4 yields 0.2, then 0.1, the same tolerances
    // try_finer_precisions gives its variants.
    for (int t = 0; t < kTries; ++t) thresholds[t] = prec /= 2.0;
    int n = 0;
    int aligned[kTries];
    count_aligned_points(columns_[0], angles_, rect.theta, thresholds, kTries, n, aligned, field_);
    try_finer_precisions(rect, log_nfa, n, aligned);
    return passed(log_nfa);
}

void NFAEnhancer::try_candidates(int count, LineSegmentRect& rect, double& log_nfa) {
    const int width = static_cast<int>(angles_.width());
    const int height = static_cast<int>(angles_.height());
    // These starting values leave the walk below empty when no candidate has a column in the
    // image.
    int first_x = INT_MAX, last_x = INT_MIN;
    for (int c = 0; c < count; ++c) {
        rectangle_columns(candidates_[c], width, height, columns_[c]);
        if (columns_[c].empty()) continue;
        first_x = std::min(first_x, columns_[c].front().x);
        last_x = std::max(last_x, columns_[c].back().x);
    }

    // The candidates share theta and prec, so a point's alignment is one test for all.
    const double theta = candidates_[0].theta;
    const double prec = candidates_[0].prec;
    const double* pixels = angles_.data();
    const float* rounded_pixels = field_ != nullptr ? field_->rounded().data() : nullptr;
    int* prefix = prefix_.data();
    int n[kTries] = {0}, k[kTries] = {0};
    // The position of each candidate in its column list; the lists increase in x, so one step
    // forward per matching column is enough.
    std::size_t next[kTries] = {0};
    const RectangleColumn* in_column[kTries];
    for (int x = first_x; x <= last_x; ++x) {
        int low = INT_MAX, high = INT_MIN;
        for (int c = 0; c < count; ++c) {
            in_column[c] = nullptr;
            if (next[c] < columns_[c].size() && columns_[c][next[c]].x == x) {
                in_column[c] = &columns_[c][next[c]++];
                low = std::min(low, in_column[c]->first);
                high = std::max(high, in_column[c]->last);
            }
        }
        // No candidate has points in this column.
        if (low > high) continue;
        const double* angle = pixels + x;
        int sum = 0;
        // prefix[i] is the number of aligned points in the first i rows from low, which lets
        // overlapping candidates share one test per point.
        prefix[0] = 0;
        if (rounded_pixels != nullptr) {
            const float* rounded = rounded_pixels + x;
            for (long y = low; y <= high; ++y) {
                const int decided = rounded_alignment(rounded[y * width], theta, prec);
                // A negative answer means the rounded angle cannot decide, and only then is the
                // exact one fetched.
                sum += decided >= 0 ? decided : is_aligned_angle(field_->exact(x + y * width), theta, prec) ? 1 : 0;
                prefix[y - low + 1] = sum;
            }
        } else {
            for (long y = low; y <= high; ++y) {
                sum += is_aligned_angle(angle[y * width], theta, prec) ? 1 : 0;
                prefix[y - low + 1] = sum;
            }
        }
        for (int c = 0; c < count; ++c) {
            if (in_column[c] == nullptr) continue;
            n[c] += in_column[c]->last - in_column[c]->first + 1;
            // With low = 10, rows 12 to 15 count prefix[6] - prefix[2].
            k[c] += prefix[in_column[c]->last - low + 1] - prefix[in_column[c]->first - low];
        }
    }
    for (int c = 0; c < count; ++c)
        take_if_better(candidates_[c], nfa_(n[c], k[c], candidates_[c].p, log_nt_), rect, log_nfa);
}

int NFAEnhancer::enhance_via_reduced_width(LineSegmentRect& rect, double& log_nfa) {
    LineSegmentRect work = rect;
    int count = 0;
    for (int t = 0; t < kTries; ++t) {
        // Stops the width at 0.5 or above: 2.0 gives 1.5, 1.0 and 0.5 at most, so there may be
        // fewer than kTries candidates.
        if (work.width - delta_ >= 0.5) {
            work.width -= delta_;
            candidates_[count++] = work;
        }
    }
    try_candidates(count, rect, log_nfa);
    return passed(log_nfa);
}

// Moves both end points by a quarter of delta across the rectangle, towards
// direction * (-sin theta, cos theta), and narrows it by delta.
int NFAEnhancer::enhance_via_shifted_side(LineSegmentRect& rect, double& log_nfa, double direction) {
    LineSegmentRect work = rect;
    const double half_delta = delta_ / 2.0;
    int count = 0;
    for (int t = 0; t < kTries; ++t) {
        if (work.width - delta_ >= 0.5) {
            const double shift_x = direction * -std::sin(work.theta) * half_delta;
            const double shift_y = direction * std::cos(work.theta) * half_delta;
            // Shifting by 0.25 while half the width shrinks by 0.25 holds one side still and
            // brings the other in by 0.5. With width 2 and direction 1, sides at -1 and 1 become
            // -0.5 and 1.
            work.x1 += shift_x;
            work.y1 += shift_y;
            work.x2 += shift_x;
            work.y2 += shift_y;
            work.width -= delta_;
            candidates_[count++] = work;
        }
    }
    try_candidates(count, rect, log_nfa);
    return passed(log_nfa);
}

int NFAEnhancer::enhance_via_reduced_rectangle_side1(LineSegmentRect& rect, double& log_nfa) {
    return enhance_via_shifted_side(rect, log_nfa, 1.0);
}

int NFAEnhancer::enhance_via_reduced_rectangle_side2(LineSegmentRect& rect, double& log_nfa) {
    return enhance_via_shifted_side(rect, log_nfa, -1.0);
}

// Returns the number of the stage that passed, from 1 for the unchanged rectangle to 6, or -1 when
// none did; even then rect and log_nfa hold the best variant found. The incoming log_nfa is
// overwritten.
int NFAEnhancer::enhance_nfa(LineSegmentRect& rect, double& log_nfa) {
    // The plain figure and the counts of the first precision step come from one walk.
    rectangle_columns(rect, static_cast<int>(angles_.width()), static_cast<int>(angles_.height()), columns_[0]);
    double thresholds[kTries + 1];
    thresholds[0] = rect.prec;
    for (int t = 1; t <= kTries; ++t) thresholds[t] = thresholds[t - 1] / 2.0;
    int n = 0;
    int aligned[kTries + 1];
    count_aligned_points(columns_[0], angles_, rect.theta, thresholds, kTries + 1, n, aligned, field_);
    log_nfa = nfa_(n, aligned[0], rect.p, log_nt_);
    if (log_nfa > log_eps_) return 1;
    // Skips the count at the rectangle's own tolerance, already scored above.
    try_finer_precisions(rect, log_nfa, n, aligned + 1);
    if (passed(log_nfa) == 1) return 2;
    if (enhance_via_reduced_width(rect, log_nfa) == 1) return 3;
    if (enhance_via_reduced_rectangle_side1(rect, log_nfa) == 1) return 4;
    if (enhance_via_reduced_rectangle_side2(rect, log_nfa) == 1) return 5;
    // The shape or tolerance may have changed since the first precision stage, so the points are
    // counted afresh from the present best.
    if (enhance_via_finer_precision(rect, log_nfa) == 1) return 6;
    return -1;
}

}  // namespace geometric
