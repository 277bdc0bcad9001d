/*
 * Scores a rectangle and, while the score does not exceed log_eps_, tries a fixed series of
 * changes to it. Each step varies its own copy and hands the variants to take_if_better, which
 * updates the caller's rect and log_nfa only on a gain. A later step therefore starts from the
 * best rectangle so far, and the order of steps affects the result.
 */
#include "geometric/lines/nfa_enhancer.h"

#include <cmath>

#include "geometric/lines/nfa.h"

namespace geometric {

NFAEnhancer::NFAEnhancer(const ImageObject<double>& angles, double log_eps)
    : angles_(angles), log_eps_(log_eps), tries_(5), delta_(0.5),
      log_nt_(log_number_of_tests(angles.width(), angles.height())) {}

void NFAEnhancer::take_if_better(const LineSegmentRect& candidate, LineSegmentRect& rect, double& log_nfa) const {
    const double value = calculate_rectangle_nfa(candidate, angles_, log_nt_);
    // A tie keeps the earlier rectangle, and log_nfa cannot fall from step to step.
    if (value > log_nfa) {
        log_nfa = value;
        copy_rectangle_geometry(candidate, rect);
    }
}

int NFAEnhancer::enhance_via_finer_precision(LineSegmentRect& rect, double& log_nfa) {
    LineSegmentRect work = rect;
    for (int n = 0; n < tries_; ++n) {
        // Halving goes on even after a round without gain, so the fifth round tests 1/32 of the
        // starting values.
        work.p /= 2.0;
        work.prec /= 2.0;
        take_if_better(work, rect, log_nfa);
    }
    return passed(log_nfa);
}

int NFAEnhancer::enhance_via_reduced_width(LineSegmentRect& rect, double& log_nfa) {
    LineSegmentRect work = rect;
    for (int n = 0; n < tries_; ++n) {
        // Keeps the width at 0.5 or more: 2.0 is tried as 1.5, 1.0 and 0.5, then the remaining
        // rounds do nothing.
        if (work.width - delta_ >= 0.5) {
            work.width -= delta_;
            take_if_better(work, rect, log_nfa);
        }
    }
    return passed(log_nfa);
}

// Moves both end points by a quarter of delta across the rectangle, towards
// direction * (-sin theta, cos theta), and narrows it by delta.
int NFAEnhancer::enhance_via_shifted_side(LineSegmentRect& rect, double& log_nfa, double direction) {
    LineSegmentRect work = rect;
    // Moving the axis by half of what the width loses holds one long side in place and brings the
    // other in by the full delta_.
    const double half_delta = delta_ / 2.0;
    for (int n = 0; n < tries_; ++n) {
        if (work.width - delta_ >= 0.5) {
            const double shift_x = direction * -std::sin(work.theta) * half_delta;
            const double shift_y = direction * std::cos(work.theta) * half_delta;
            work.x1 += shift_x;
            work.y1 += shift_y;
            work.x2 += shift_x;
            work.y2 += shift_y;
            work.width -= delta_;
            take_if_better(work, rect, log_nfa);
        }
    }
    return passed(log_nfa);
}

int NFAEnhancer::enhance_via_reduced_rectangle_side1(LineSegmentRect& rect, double& log_nfa) {
    return enhance_via_shifted_side(rect, log_nfa, 1.0);
}

int NFAEnhancer::enhance_via_reduced_rectangle_side2(LineSegmentRect& rect, double& log_nfa) {
    return enhance_via_shifted_side(rect, log_nfa, -1.0);
}

int NFAEnhancer::enhance_nfa(LineSegmentRect& rect, double& log_nfa) {
    log_nfa = calculate_rectangle_nfa(rect, angles_, log_nt_);
    if (log_nfa > log_eps_) return 1;
    if (enhance_via_finer_precision(rect, log_nfa) == 1) return 2;
    if (enhance_via_reduced_width(rect, log_nfa) == 1) return 3;
    if (enhance_via_reduced_rectangle_side1(rect, log_nfa) == 1) return 4;
    if (enhance_via_reduced_rectangle_side2(rect, log_nfa) == 1) return 5;
    if (enhance_via_finer_precision(rect, log_nfa) == 1) return 6;
    // Even on failure, rect and log_nfa keep the gains made on the way.
    return -1;
}

}  // namespace geometric
