// VpointMarginSolver: the vertical vanishing point of the page's margin lines, from plain
// and weighted least-squares fits through their dual points (a/c, b/c), scored against the
// previous vanishing point and the reference-angle hypothesis.
//
// The feature stage runs it on its margin lines with one weight per line.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/registration/vanishing_point_output.h"

namespace geometric {

class OVELIN_API VpointMarginSolver {
public:
    VpointMarginSolver(int width, int height, float threshold, Direction direction)
        : width_(width), height_(height), direction_(direction), threshold_(threshold) {}
    VpointMarginSolver(const VpointMarginSolver&) = default;
    VpointMarginSolver& operator=(const VpointMarginSolver&) = default;
    ~VpointMarginSolver() = default;

    // With three or more lines only those weighing at least (1/n in float) / 3 are fitted
    // (all but the lightest when fewer than two would be); lines through the origin are
    // never fitted. weights is compacted in place to the fitted lines and normalised to sum
    // 1. Candidates: the moment and the weighted fit, and vp when it is not (0, 0); all
    // lines score them (evaluate_vanishing_point_candidates), so the previous point wins
    // with 1. Fewer than two lines, a weight count other than the line count (weights
    // untouched) or fewer than two fitted lines: 0.
    VanishingPointOutput perform_margin_vpoint_searching(const std::vector<GeolineBase>& lines,
                                                         std::vector<double>& weights, Geocoordinate<double>& vp,
                                                         float reference_angle) const;

private:
    std::int32_t width_;
    std::int32_t height_;
    Direction direction_;
    float threshold_;
};

}  // namespace geometric
