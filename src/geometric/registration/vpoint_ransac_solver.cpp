/*
 * Finds a vanishing point by a robust line fit through the dual points of the input lines, then
 * refines it on the inliers. Two lines are simply intersected; more go through fit_dual_points,
 * which returns inliers as line indices next to their unscaled dual points. Least-squares fits
 * through those points give candidates, and the shared evaluation chooses among them, except that
 * the vertical search without pairs takes its adaptive fit directly. Line indices and point
 * indices differ as soon as a line passes through the origin, so each step has to keep to the
 * right one.
 */
#include "geometric/registration/vpoint_ransac_solver.h"

#include "geometric/primitives/line_fitting.h"
#include "geometric/primitives/line_intersection.h"
#include "geometric/registration/vanishing_point_candidates.h"

namespace geometric {

namespace {

constexpr double kAdaptiveTolerance = 0.0001;

// Two lines that do not meet are reported as parallel lines, which is a different answer from the
// parallel hypothesis winning in the evaluation.
VanishingPointOutput intersect_pair(const GeolineBase& first, const GeolineBase& second, Geocoordinate<double>& vp) {
    return calculate_line_intersection(first, second, vp) ? VANISHING_POINT_FOUND : VANISHING_POINT_PARALLEL_LINES;
}

}  // namespace

VpointRansacSolver::VpointRansacSolver(Direction direction, int width, int height,
                                       const RansacVanishingPointConstrains& constraints)
    : direction_(direction), threshold_(constraints.distanceFactor_), width_(width), height_(height) {
    ransac_.delta_ = constraints.delta_;
    ransac_.probability_ = constraints.probability_;
    ransac_.useGivenPairs_ = constraints.useGivenPairs_;
    ransac_.count_ = constraints.iterations_;
    // fit_dual_points enlarges vertical dual points by the same factor, so the tolerance has to
    // grow with them to select the same inliers.
    if (direction_ != DIRECTION_HORIZONTAL) ransac_.delta_ *= kVerticalDualScale;
}

VanishingPointOutput VpointRansacSolver::special_treatment_for_input_lines(const std::vector<GeolineBase>& lines,
                                                                           std::vector<int>& inliers,
                                                                           Geocoordinate<double>& vp) {
    if (lines.size() < 2) return VANISHING_POINT_NONE;
    // Not a final answer: it tells the caller to continue with the fit, and inliers and vp are
    // still unchanged.
    if (lines.size() > 2) return VANISHING_POINT_SEARCH_GOES_ON;
    inliers.assign({0, 1});
    return intersect_pair(lines[0], lines[1], vp);
}

// Converts the lines, translates the given pairs, runs the fit and maps its inliers back to lines.
// On success inliers and dual_points have equal length and order; on failure inliers is empty and
// dual_points is left alone.
bool VpointRansacSolver::fit_dual_points(const std::vector<GeolineBase>& lines, std::vector<int>& inliers,
                                         std::vector<Geocoordinate<double>>& dual_points) {
    const bool vertical = direction_ != DIRECTION_HORIZONTAL;
    std::vector<Geocoordinate<double>> points;
    std::vector<int> lineOfPoint;
    convert_lines_to_dual_points(lines, points, lineOfPoint, vertical ? kVerticalDualScale : 1.0);

    // The pairs name lines; the fit needs them as indices of dual points.
    std::vector<int> pointOfLine(lines.size(), -1);
    for (std::size_t j = 0; j < lineOfPoint.size(); ++j)
        pointOfLine[static_cast<std::size_t>(lineOfPoint[j])] = static_cast<int>(j);
    GeoRansacLine fit;
    // Works on a copy, so the member keeps its pairs as line indices; translating them in place
    // would corrupt them for another call.
    fit.ransac_ = ransac_;
    fit.ransac_.givenPairs_.clear();
    for (const auto& pair : ransac_.givenPairs_) {
        // The range check has to precede the lookups, which index pointOfLine directly.
        if (pair.first < 0 || pair.second < 0 || static_cast<std::size_t>(pair.first) >= lines.size() ||
            static_cast<std::size_t>(pair.second) >= lines.size()) {
            continue;
        }
        const int first = pointOfLine[static_cast<std::size_t>(pair.first)];
        const int second = pointOfLine[static_cast<std::size_t>(pair.second)];
        if (first >= 0 && second >= 0) fit.ransac_.givenPairs_.emplace_back(first, second);
    }

    std::vector<int> fitInliers;
    if (!fit.perform_ransac_fitting(points, fitInliers)) {
        inliers.clear();
        return false;
    }
    inliers.clear();
    dual_points.clear();
    for (int j : fitInliers) {
        inliers.push_back(lineOfPoint[static_cast<std::size_t>(j)]);
        Geocoordinate<double> p = points[static_cast<std::size_t>(j)];
        // Takes the scale out again, because A/C and B/C of a line fitted to scaled points would
        // not be image coordinates.
        if (vertical) {
            p.x /= kVerticalDualScale;
            p.y /= kVerticalDualScale;
        }
        dual_points.push_back(p);
    }
    return true;
}

VanishingPointOutput VpointRansacSolver::perform_ransac_vpoint_searching(const std::vector<GeolineBase>& lines,
                                                                         std::vector<int>& inliers,
                                                                         Geocoordinate<double>& vp) {
    const VanishingPointOutput special = special_treatment_for_input_lines(lines, inliers, vp);
    if (special != VANISHING_POINT_SEARCH_GOES_ON) return special;

    // This overload receives no pairs, so the fit must not depend on a list stored by an earlier
    // call.
    ransac_.useGivenPairs_ = false;
    std::vector<Geocoordinate<double>> duals;
    if (!fit_dual_points(lines, inliers, duals)) return VANISHING_POINT_NONE;
    if (inliers.size() < 2) return VANISHING_POINT_NONE;
    // Two inliers define the point exactly, so their lines are intersected without a further fit.
    if (inliers.size() == 2) return intersect_pair(lines[inliers[0]], lines[inliers[1]], vp);

    GeolineAdaptiveLeastSquare adaptive;
    adaptive.perform_adaptive_fitting(duals, true, kAdaptiveTolerance);
    if (direction_ != DIRECTION_HORIZONTAL) {
        // The vertical result is not scored, so neither threshold_ nor the image size affects it.
        return vanishing_point_of_dual_line(adaptive, vp) ? VANISHING_POINT_FOUND : VANISHING_POINT_NONE;
    }

    std::vector<Geocoordinate<double>> candidates;
    GeolineBase moments;
    fit_line_to_points(duals, moments);
    // vp serves as working space for both fits, so it can change even when the evaluation does not
    // answer found.
    if (vanishing_point_of_dual_line(moments, vp)) candidates.push_back(vp);
    if (vanishing_point_of_dual_line(adaptive, vp)) candidates.push_back(vp);
    std::vector<GeolineBase> inlierLines;
    select_lines_by_indices(lines, inliers, inlierLines);
    // The reference angle 0 makes the competing hypothesis that the lines are already horizontal;
    // a line at 178 degrees then costs 2. Only the inliers score, so outliers cannot sway the
    // choice.
    return evaluate_vanishing_point_candidates(width_, height_, direction_, threshold_, candidates, inlierLines, 0.0f,
                                               vp, kNoPreviousCandidate, false);
}

// Extends the search with given line pairs, weights, a previous point passed in through vp and an
// optional boundary line at the end of the list. Unlike the other overload it scores in both
// directions, and it can answer that the previous point stands.
VanishingPointOutput VpointRansacSolver::perform_ransac_vpoint_searching(
    const std::vector<GeolineBase>& lines, const std::vector<std::pair<int, int>>& pairs,
    const std::vector<double>& weights, std::vector<int>& inliers, Geocoordinate<double>& vp, float reference_angle,
    bool last_line_is_boundary) {
    if (lines.size() < 2) return VANISHING_POINT_NONE;
    if (lines.size() == 2) {
        inliers.assign({0, 1});
        return intersect_pair(lines[0], lines[1], vp);
    }
    // Weights are looked up by line index, so there must be one for each line; extra entries are
    // ignored.
    if (weights.size() < lines.size()) return VANISHING_POINT_NONE;

    ransac_.givenPairs_ = pairs;
    std::vector<Geocoordinate<double>> duals;
    if (!fit_dual_points(lines, inliers, duals)) return VANISHING_POINT_NONE;
    // Only the final inlier is compared with this index, so the test below relies on inliers being
    // in ascending order to recognise a boundary line that the fit already accepted.
    const int last = static_cast<int>(lines.size()) - 1;
    // The boundary line always takes part; without a dual point it scores but is not fitted.
    if (last_line_is_boundary && (inliers.empty() || inliers.back() != last)) {
        inliers.push_back(last);
        if (has_dual_point(lines.back())) {
            // Unscaled in both directions, to match the points that fit_dual_points hands back.
            duals.emplace_back(lines.back().a / lines.back().c, lines.back().b / lines.back().c);
        }
    }
    // Counts points rather than inliers, since the boundary line may be an inlier without a point,
    // and a line fit needs two points.
    if (duals.size() < 2) return VANISHING_POINT_NONE;

    std::vector<double> dualWeights;
    dualWeights.reserve(duals.size());
    for (int i : inliers) {
        if (has_dual_point(lines[static_cast<std::size_t>(i)]))
            dualWeights.push_back(weights[static_cast<std::size_t>(i)]);
    }
    std::vector<GeolineBase> inlierLines;
    select_lines_by_indices(lines, inliers, inlierLines);

    std::vector<Geocoordinate<double>> candidates;
    Geocoordinate<double> candidate;
    GeolineBase moments;
    fit_line_to_points(duals, moments);
    if (vanishing_point_of_dual_line(moments, candidate)) candidates.push_back(candidate);
    // Vertical lines get the adaptive fit as second candidate and horizontal ones the weighted
    // fit, so the caller's weights influence horizontal searches only.
    if (direction_ != DIRECTION_HORIZONTAL) {
        GeolineAdaptiveLeastSquare adaptive;
        adaptive.perform_adaptive_fitting(duals, true, kAdaptiveTolerance);
        if (vanishing_point_of_dual_line(adaptive, candidate)) candidates.push_back(candidate);
    } else {
        GeolineBase weighted;
        fit_weighted_line_step(weighted, duals, dualWeights);
        if (vanishing_point_of_dual_line(weighted, candidate)) candidates.push_back(candidate);
    }
    int previousIndex = kNoPreviousCandidate;
    if (vp.x != 0.0 || vp.y != 0.0) {
        // Taken before the push, so it is the index the previous point is about to get: 2 when
        // both fits gave a candidate, 0 when neither did.
        previousIndex = static_cast<int>(candidates.size());
        candidates.push_back(vp);
    }
    // Passing a real previousIndex has two effects: a winning previous point is answered as kept,
    // not as found, and the boundary line no longer scores alone.
    return evaluate_vanishing_point_candidates(width_, height_, direction_, threshold_, candidates, inlierLines,
                                               reference_angle, vp, previousIndex, last_line_is_boundary);
}

}  // namespace geometric
