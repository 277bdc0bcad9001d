// ProjectiveMatrix: the homography that a vanishing point implies, held in the form the
// vanishing-point solvers use it: the transpose of the homography, which maps a line of the
// image into the frame where the page sides are parallel, and its inverse.
//
// ProjectiveMatrixEstimator fills it; the candidate evaluation of the vanishing-point
// solvers measures the mapped line angles.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

class OVELIN_API ProjectiveMatrix {
public:
    // Row by row: the inverse of lineMatrix_, then lineMatrix_, the transpose of the
    // homography H (its entry h8 is 1). Zero until set.
    double inverseMatrix_[9] = {};
    double lineMatrix_[9] = {};

    ProjectiveMatrix() = default;
    ProjectiveMatrix(const ProjectiveMatrix&) = default;
    ProjectiveMatrix& operator=(const ProjectiveMatrix&) = default;

    // Both matrices become the identity: every line keeps its angle.
    void set_unit_matrix();

    // lineMatrix_ times the column (a, b, c): a line of the target frame as a line of the
    // source frame.
    GeolineBase map_line(const GeolineBase& line) const;
    // The angle of the mapped line by the GeolineBase rule, degrees in [0, 180).
    double calculate_mapped_line_angle(const GeolineBase& line) const;
    // One mapped angle per line, in order; angles is replaced.
    void calculate_mapped_line_angles(const std::vector<GeolineBase>& lines, std::vector<double>& angles) const;
};

}  // namespace geometric
