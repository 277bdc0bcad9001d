// Validation of a rectangle by its NFA, with the improvement steps tried when the plain
// figure falls short: finer precision, reduced width, each side moved in, finer precision.
//
// Used on every rectangle of the detection and on the merged rectangles of the merge stage.
// The tries of one step are counted in one walk over the angle image: the precision tries
// share the rectangle's points, the width and side tries share the angle and tolerance.
#pragma once

#include <vector>

#include "geometric/segments/image_object.h"
#include "geometric/segments/line_segment_rect.h"
#include "geometric/segments/nfa.h"

namespace geometric {

class NFAEnhancer {
public:
    // With a field, the angles are the field's, their roundings read where they decide
    // (count_aligned_points): the same figures and rectangles.
    NFAEnhancer(const ImageObject<double>& angles, double log_eps, AngleField* field = nullptr);

    // Writes the best -log10(NFA) found to log_nfa and improves rect in place (every field
    // but length and log_nfa). Returns 1 when the rectangle passes as it is, 2 to 6 when it
    // passes after improvement step 1 to 5, -1 when it fails.
    int enhance_nfa(LineSegmentRect& rect, double& log_nfa);

private:
    static constexpr int kTries = 5;

    int enhance_via_finer_precision(LineSegmentRect& rect, double& log_nfa);
    int enhance_via_reduced_width(LineSegmentRect& rect, double& log_nfa);
    int enhance_via_reduced_rectangle_side1(LineSegmentRect& rect, double& log_nfa);
    int enhance_via_reduced_rectangle_side2(LineSegmentRect& rect, double& log_nfa);
    int enhance_via_shifted_side(LineSegmentRect& rect, double& log_nfa, double direction);
    // The five finer precisions of rect over the points and counts of rect's columns, its
    // aligned counts at prec / 2, prec / 4, ... in aligned.
    void try_finer_precisions(LineSegmentRect& rect, double& log_nfa, int n, const int* aligned);
    // Counts the points of candidates_[0 .. count) and those aligned with their shared theta
    // and prec, each point of their union visited once; then takes the candidates over in
    // order whenever one beats the best figure.
    void try_candidates(int count, LineSegmentRect& rect, double& log_nfa);
    // Takes the candidate over when its figure beats the best one.
    void take_if_better(const LineSegmentRect& candidate, double value, LineSegmentRect& rect, double& log_nfa) const;
    int passed(double log_nfa) const { return log_nfa > log_eps_ ? 1 : -1; }

    ImageObject<double> angles_;
    AngleField* field_;
    double log_eps_;
    double delta_;
    double log_nt_;
    NfaCalculator nfa_;
    LineSegmentRect candidates_[kTries];
    std::vector<RectangleColumn> columns_[kTries];
    std::vector<int> prefix_;  // aligned points of a column up to each row
};

}  // namespace geometric
