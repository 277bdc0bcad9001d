/*
 * Fits a dual line through the margin lines' dual points, once plainly and once weighted, and lets
 * the shared evaluation choose between both results and the previous point. Light lines are left
 * out of the fits but still take part in the scoring. The mask is kept per line and then carried
 * over to the points, so that points and weights stay paired.
 */
#include "geometric/registration/vpoint_margin_solver.h"

#include "geometric/primitives/line_fitting.h"
#include "geometric/registration/vanishing_point_candidates.h"

namespace geometric {

VanishingPointOutput VpointMarginSolver::perform_margin_vpoint_searching(const std::vector<GeolineBase>& lines,
                                                                         std::vector<double>& weights,
                                                                         Geocoordinate<double>& vp,
                                                                         float reference_angle) const {
    const std::size_t n = lines.size();
    if (n < 2 || weights.size() != n) return VANISHING_POINT_NONE;

    std::vector<char> keep(n, 1);
    if (n >= 3) {
        // For four lines this is 0.25 / 3, about 0.083.
        const float least = static_cast<float>(1.0 / static_cast<double>(n)) / 3.0f;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            keep[i] = weights[i] >= least;
            kept += keep[i] ? 1 : 0;
        }
        if (kept < 2) {
            std::size_t lightest = 0;
            for (std::size_t i = 1; i < n; ++i) {
                if (weights[i] < weights[lightest]) lightest = i;
            }
            std::fill(keep.begin(), keep.end(), 1);
            keep[lightest] = 0;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Must use the same test as the conversion below, or the compacted weights would no longer
        // match the points.
        if (!has_dual_point(lines[i])) keep[i] = 0;
    }
    std::vector<Geocoordinate<double>> duals;
    std::vector<int> lineOfPoint;
    convert_lines_to_dual_points(lines, duals, lineOfPoint);
    std::vector<char> keepPoint;
    keepPoint.reserve(duals.size());
    for (int i : lineOfPoint) keepPoint.push_back(keep[static_cast<std::size_t>(i)]);
    keep_points_by_mask(duals, keepPoint);
    keep_values_by_mask(weights, keep);
    if (duals.size() < 2) return VANISHING_POINT_NONE;

    std::vector<Geocoordinate<double>> candidates;
    Geocoordinate<double> candidate;
    GeolineBase fitted;
    fit_line_to_points(duals, fitted);
    if (vanishing_point_of_dual_line(fitted, candidate)) candidates.push_back(candidate);
    fit_weighted_line_step(fitted, duals, weights);
    if (vanishing_point_of_dual_line(fitted, candidate)) candidates.push_back(candidate);
    // (0, 0) stands for no previous point. Being added last, the previous point loses a tie to a
    // fitted one.
    if (vp.x != 0.0 || vp.y != 0.0) candidates.push_back(vp);
    return evaluate_vanishing_point_candidates(width_, height_, direction_, threshold_, candidates, lines,
                                               reference_angle, vp, kNoPreviousCandidate, false);
}

}  // namespace geometric
