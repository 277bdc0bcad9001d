// The common steps of the vanishing-point solvers: lines to dual points (a/c, b/c), a
// fitted dual line (A, B, C) back to its vanishing point (A/C, B/C), the gathers and masks
// of the working lists, and the choice among candidate vanishing points by how well each
// straightens the lines under the homography it implies.
//
// VpointRansacSolver and VpointMarginSolver run these; the feature stage also scores a
// known vanishing point with calculate_rectified_angle_deviation.
#pragma once

#include <cstddef>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/registration/projective_matrix.h"
#include "geometric/registration/vanishing_point_output.h"

namespace geometric {

// Index among the candidates that stands for "no previous vanishing point".
constexpr int kNoPreviousCandidate = 100;

// A line has a dual point (a / c, b / c) when |c| > DBL_EPSILON; a line through the origin
// has none.
OVELIN_API bool has_dual_point(const GeolineBase& line);

// points receives (a / c * scale, b / c * scale) for each line that has a dual point, and
// line_indices the index of its line.
OVELIN_API void convert_lines_to_dual_points(const std::vector<GeolineBase>& lines,
                                             std::vector<Geocoordinate<double>>& points, std::vector<int>& line_indices,
                                             double scale = 1.0);

// The vanishing point (A / C, B / C) of a dual line. False, vp untouched, when |C| <=
// DBL_EPSILON: the lines are parallel and meet nowhere.
OVELIN_API bool vanishing_point_of_dual_line(const GeolineBase& dual_line, Geocoordinate<double>& vp);

template <typename T>
void select_by_indices(const std::vector<T>& values, const std::vector<int>& indices, std::vector<T>& selected) {
    selected.clear();
    selected.reserve(indices.size());
    for (int i : indices) selected.push_back(values[static_cast<std::size_t>(i)]);
}

// Keeps the entries whose mask entry is set, in order.
template <typename T>
void keep_by_mask(std::vector<T>& values, const std::vector<char>& mask) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (mask[i]) values[kept++] = values[i];
    }
    values.resize(kept);
}

// Gathers by an index list, in list order; every index must name an entry.
inline void select_points_by_indices(const std::vector<Geocoordinate<double>>& points, const std::vector<int>& indices,
                                     std::vector<Geocoordinate<double>>& selected) {
    select_by_indices(points, indices, selected);
}
inline void select_lines_by_indices(const std::vector<GeolineBase>& lines, const std::vector<int>& indices,
                                    std::vector<GeolineBase>& selected) {
    select_by_indices(lines, indices, selected);
}
inline void select_values_by_indices(const std::vector<double>& values, const std::vector<int>& indices,
                                     std::vector<double>& selected) {
    select_by_indices(values, indices, selected);
}
// The mask holds one entry per value.
inline void keep_values_by_mask(std::vector<double>& values, const std::vector<char>& mask) {
    keep_by_mask(values, mask);
}
inline void keep_points_by_mask(std::vector<Geocoordinate<double>>& points, const std::vector<char>& mask) {
    keep_by_mask(points, mask);
}

// Mean of the values; 0 for none.
OVELIN_API double calculate_mean(const std::vector<double>& values);

// Mean deviation in degrees of the lines, mapped by the matrix, from the direction's axis:
// |90 - angle| for vertical (non-zero direction), min(angle, 180 - angle) for horizontal.
OVELIN_API double calculate_rectified_angle_deviation(const std::vector<GeolineBase>& lines,
                                                      const ProjectiveMatrix& matrix, Direction direction);

// Mean deviation in degrees of the lines' angles from reference_angle: |f - angle| for
// vertical; for horizontal the deviation across 0 / 180 (with f <= 90 an angle above 90
// deviates by 180 - angle + f, with f > 90 an angle up to 90 by angle + 180 - f).
OVELIN_API double calculate_reference_angle_deviation(const std::vector<GeolineBase>& lines, float reference_angle,
                                                      Direction direction);

// Chooses among candidate vanishing points the one whose homography (candidates inside
// their direction's image span have none and are skipped) straightens the scoring lines
// best; the first of equal costs wins. The scoring lines are all lines, or only the last
// one (the page boundary) when last_line_is_boundary is set, previous_index is
// kNoPreviousCandidate and the lines' angles spread by 1 degree or more.
// Results: 3 when the best is candidate previous_index (vp untouched); without a boundary
// line, when the reference-angle hypothesis costs less than the best candidate: 4 if that
// cost is within threshold, else 0; 0 when no candidate was scored or the best costs more
// than threshold; otherwise 1 with vp the best candidate. 0 for no lines.
OVELIN_API VanishingPointOutput evaluate_vanishing_point_candidates(
    int width, int height, Direction direction, float threshold, const std::vector<Geocoordinate<double>>& candidates,
    const std::vector<GeolineBase>& lines, float reference_angle, Geocoordinate<double>& vp, int previous_index,
    bool last_line_is_boundary);

}  // namespace geometric
