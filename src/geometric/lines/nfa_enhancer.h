// Validation of a rectangle by its NFA, with the improvement steps tried when the plain
// figure falls short: finer precision, reduced width, each side moved in, finer precision.
//
// Used on every rectangle of the detection and on the merged rectangles of the merge stage.
#pragma once

#include "geometric/lines/image_object.h"
#include "geometric/lines/line_segment_rect.h"

namespace geometric {

class NFAEnhancer {
public:
    NFAEnhancer(const ImageObject<double>& angles, double log_eps);

    // Writes the best -log10(NFA) found to log_nfa and improves rect in place (every field
    // but length and log_nfa). Returns 1 when the rectangle passes as it is, 2 to 6 when it
    // passes after improvement step 1 to 5, -1 when it fails.
    int enhance_nfa(LineSegmentRect& rect, double& log_nfa);

private:
    int enhance_via_finer_precision(LineSegmentRect& rect, double& log_nfa);
    int enhance_via_reduced_width(LineSegmentRect& rect, double& log_nfa);
    int enhance_via_reduced_rectangle_side1(LineSegmentRect& rect, double& log_nfa);
    int enhance_via_reduced_rectangle_side2(LineSegmentRect& rect, double& log_nfa);
    int enhance_via_shifted_side(LineSegmentRect& rect, double& log_nfa, double direction);
    // Takes the working copy over when its figure beats the best one.
    void take_if_better(const LineSegmentRect& candidate, LineSegmentRect& rect, double& log_nfa) const;
    int passed(double log_nfa) const { return log_nfa > log_eps_ ? 1 : -1; }

    ImageObject<double> angles_;
    double log_eps_;
    int tries_;
    double delta_;
    double log_nt_;
};

}  // namespace geometric
