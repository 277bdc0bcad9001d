// VpointRansacSolver: the vanishing point of a set of candidate lines, found by a robust
// line fit through their dual points (a/c, b/c): lines through one point (vx, vy) have
// dual points on the line vx*X + vy*Y + 1 = 0.
//
// The feature stage runs it on text lines (horizontal) and on the lines of slim blobs
// (vertical); the corner detector on line segments runs the first overload. Vertical dual
// points are scaled by 100000 for the fit, with the agreement distance scaled alike.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/registration/geo_ransac_line.h"
#include "geometric/registration/ransac_vanishing_point_constrains.h"
#include "geometric/registration/vanishing_point_output.h"

namespace geometric {

class OVELIN_API VpointRansacSolver {
public:
    // Factor between the vertical dual points (and agreement distance) of the fit and their
    // true values.
    static constexpr double kVerticalDualScale = 100000.0;

    VpointRansacSolver(Direction direction, int width, int height, const RansacVanishingPointConstrains& constraints);
    VpointRansacSolver(const VpointRansacSolver&) = default;
    VpointRansacSolver& operator=(const VpointRansacSolver&) = default;
    ~VpointRansacSolver() = default;

    // Fewer than two lines: 0. Two: inliers {0, 1}, then 1 with vp their crossing, or 2 when
    // they do not meet. More: a RANSAC fit of the dual points (the given-pairs flag is
    // switched off for good) gives the inliers (indices into lines, ascending; lines through
    // the origin never take part). No robust line or fewer than two inliers: 0; two inliers
    // are intersected as above. Vertical: 1 with vp from the adaptive fit of the inlier dual
    // points. Horizontal: the moment and adaptive fits are the candidates (reference angle
    // 0) and the result is that of evaluate_vanishing_point_candidates; vp holds the
    // adaptive fit's point also when that gives 0 or 4.
    VanishingPointOutput perform_ransac_vpoint_searching(const std::vector<GeolineBase>& lines,
                                                         std::vector<int>& inliers, Geocoordinate<double>& vp);

    // As above with the first subsets taken from pairs (kept in the solver) while the flag
    // is on, one weight per line and vp the previous vanishing point ((0, 0) for none),
    // which joins the candidates and gives 3 when it stays best (vp untouched). With
    // last_line_is_boundary the last line always joins the inliers. Candidates: the moment
    // fit and the weighted (horizontal) or adaptive (vertical) fit of the inlier dual
    // points. Fewer than two lines, fewer weights than lines, no robust line or fewer than
    // two inlier dual points: 0.
    VanishingPointOutput perform_ransac_vpoint_searching(const std::vector<GeolineBase>& lines,
                                                         const std::vector<std::pair<int, int>>& pairs,
                                                         const std::vector<double>& weights, std::vector<int>& inliers,
                                                         Geocoordinate<double>& vp, float reference_angle,
                                                         bool last_line_is_boundary);

    Direction direction() const { return direction_; }
    const RansacLinePara& ransac_parameters() const { return ransac_; }
    float threshold() const { return threshold_; }

private:
    // Fewer than two lines: 0; more than two: 5 (the search goes on); two: inliers {0, 1}
    // and 1 with vp their crossing, or 2.
    VanishingPointOutput special_treatment_for_input_lines(const std::vector<GeolineBase>& lines,
                                                           std::vector<int>& inliers, Geocoordinate<double>& vp);
    // The RANSAC fit of the lines' dual points: inliers (line indices, ascending) and the
    // inlier dual points at their true scale. False when no line was found.
    bool fit_dual_points(const std::vector<GeolineBase>& lines, std::vector<int>& inliers,
                         std::vector<Geocoordinate<double>>& dual_points);

    Direction direction_;
    RansacLinePara ransac_;
    float threshold_;
    std::int32_t width_;
    std::int32_t height_;
};

}  // namespace geometric
