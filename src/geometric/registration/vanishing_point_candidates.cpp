/*
 * Turns lines into dual points, turns a fitted dual line back into a vanishing point, and picks
 * the best of several candidate points. A line a x + b y + c = 0 through (X, Y) satisfies X (a/c)
 * + Y (b/c) + 1 = 0, so lines that meet in one point have dual points on one dual line, and A/C
 * and B/C of that dual line give X and Y. The choice at the end compares mean angle deviations in
 * degrees, so candidate costs, the parallel cost and the threshold share one unit.
 */
#include "geometric/registration/vanishing_point_candidates.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometric/lines/line_angle_comparator.h"
#include "geometric/registration/projective_matrix_estimator.h"

namespace geometric {

bool has_dual_point(const GeolineBase& line) { return std::fabs(line.c) > DBL_EPSILON; }

void convert_lines_to_dual_points(const std::vector<GeolineBase>& lines, std::vector<Geocoordinate<double>>& points,
                                  std::vector<int>& line_indices, double scale) {
    points.clear();
    line_indices.clear();
    points.reserve(lines.size());
    line_indices.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const GeolineBase& line = lines[i];
        if (!has_dual_point(line)) continue;
        points.emplace_back(line.a / line.c * scale, line.b / line.c * scale);
        line_indices.push_back(static_cast<int>(i));
    }
}

bool vanishing_point_of_dual_line(const GeolineBase& dual_line, Geocoordinate<double>& vp) {
    // The negated comparison also rejects a NaN C, which a plain <= test would let through.
    if (!(std::fabs(dual_line.c) > DBL_EPSILON)) return false;
    vp.x = dual_line.a / dual_line.c;
    vp.y = dual_line.b / dual_line.c;
    return true;
}

double calculate_mean(const std::vector<double>& values) {
    if (values.empty()) return 0.0;
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

double calculate_rectified_angle_deviation(const std::vector<GeolineBase>& lines, const ProjectiveMatrix& matrix,
                                           Direction direction) {
    std::vector<double> deviations;
    matrix.calculate_mapped_line_angles(lines, deviations);
    for (double& angle : deviations) {
        // Angles just below 180 and just above 0 are both nearly horizontal, so 178 and 2 each
        // deviate by 2; for vertical, 88 and 92 do.
        angle = direction != DIRECTION_HORIZONTAL ? std::fabs(90.0 - angle) : std::min(angle, 180.0 - angle);
    }
    return calculate_mean(deviations);
}

double calculate_reference_angle_deviation(const std::vector<GeolineBase>& lines, float reference_angle,
                                           Direction direction) {
    const double f = reference_angle;
    std::vector<double> deviations;
    deviations.reserve(lines.size());
    for (const GeolineBase& line : lines) {
        const double angle = line.angle();
        double deviation;
        if (direction != DIRECTION_HORIZONTAL) {
            deviation = std::fabs(f - angle);
        } else if (f <= 90.0) {
            // Measures across the 0 / 180 seam when the two angles lie on different sides of 90: f
            // = 2 and angle = 179 give 180 - 179 + 2 = 3, where the plain difference would be 177.
            deviation = angle > 90.0 ? 180.0 - angle + f : std::fabs(angle - f);
        } else {
            deviation = angle > 90.0 ? std::fabs(angle - f) : angle + 180.0 - f;
        }
        deviations.push_back(deviation);
    }
    return calculate_mean(deviations);
}

VanishingPointOutput evaluate_vanishing_point_candidates(int width, int height, Direction direction, float threshold,
                                                         const std::vector<Geocoordinate<double>>& candidates,
                                                         const std::vector<GeolineBase>& lines, float reference_angle,
                                                         Geocoordinate<double>& vp, int previous_index,
                                                         bool last_line_is_boundary) {
    if (lines.empty()) return VANISHING_POINT_NONE;
    std::vector<GeolineBase> boundaryOnly;
    // Lines that spread widely would blur the mean, so the boundary line alone then decides; with
    // a previous candidate in the list, all lines score. The negated test also takes this path for
    // a NaN spread.
    if (last_line_is_boundary && previous_index == kNoPreviousCandidate &&
        !(LineAngleComparator::calculate_angle_standard_derivation(lines) < 1.0)) {
        boundaryOnly.push_back(lines.back());
    }
    const std::vector<GeolineBase>& scoring = boundaryOnly.empty() ? lines : boundaryOnly;

    const ProjectiveMatrixEstimator estimator(width, height);
    // Stays at DBL_MAX when no candidate has a homography, so any finite parallel cost below beats
    // it.
    double best = DBL_MAX;
    int bestIndex = -1;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        ProjectiveMatrix matrix;
        if (!estimator.estimate_projective_matrix(candidates[i], direction, matrix)) continue;
        const double cost = calculate_rectified_angle_deviation(scoring, matrix, direction);
        // The strict comparison keeps the earlier of two equal candidates, so the order in which
        // the caller adds them matters, and a NaN cost is never chosen.
        if (best > cost) {
            best = cost;
            bestIndex = static_cast<int>(i);
        }
    }
    // Tested before the threshold, so a previous point that wins is kept whatever its cost. The
    // solvers pass at most three candidates, so kNoPreviousCandidate cannot match a real index
    // there.
    if (bestIndex >= 0 && bestIndex == previous_index) return VANISHING_POINT_PREVIOUS_KEPT;
    if (!last_line_is_boundary) {
        const double parallelCost = calculate_reference_angle_deviation(scoring, reference_angle, direction);
        // With a threshold of 2 and a best cost of 3, a parallel cost of 1.5 answers parallel and
        // 2.5 answers none. On equal costs the candidate goes on to the next test.
        if (best > parallelCost) {
            return parallelCost > threshold ? VANISHING_POINT_NONE : VANISHING_POINT_TAKEN_AS_PARALLEL;
        }
    }
    // The index test must come before the cast below, which would turn -1 into a huge index.
    if (bestIndex < 0 || best > threshold) return VANISHING_POINT_NONE;
    vp = candidates[static_cast<std::size_t>(bestIndex)];
    return VANISHING_POINT_FOUND;
}

}  // namespace geometric
