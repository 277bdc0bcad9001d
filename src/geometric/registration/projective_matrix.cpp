/*
 * Maps line coefficients through a stored 3 x 3 matrix and reads the angles of the results. Only
 * lineMatrix_ takes part in the mapping; inverseMatrix_ is merely kept in step by the identity
 * reset.
 */
#include "geometric/registration/projective_matrix.h"

namespace geometric {

void ProjectiveMatrix::set_unit_matrix() {
    for (int i = 0; i < 9; ++i) {
        // In row-major order the diagonal entries are 0, 4 and 8, the multiples of 4.
        inverseMatrix_[i] = i % 4 == 0 ? 1.0 : 0.0;
        lineMatrix_[i] = inverseMatrix_[i];
    }
}

GeolineBase ProjectiveMatrix::map_line(const GeolineBase& line) const {
    const double* m = lineMatrix_;
    return GeolineBase(m[0] * line.a + m[1] * line.b + m[2] * line.c, m[3] * line.a + m[4] * line.b + m[5] * line.c,
                       m[6] * line.a + m[7] * line.b + m[8] * line.c);
}

double ProjectiveMatrix::calculate_mapped_line_angle(const GeolineBase& line) const { return map_line(line).angle(); }

void ProjectiveMatrix::calculate_mapped_line_angles(const std::vector<GeolineBase>& lines,
                                                    std::vector<double>& angles) const {
    angles.clear();
    angles.reserve(lines.size());
    for (const GeolineBase& line : lines) angles.push_back(calculate_mapped_line_angle(line));
}

}  // namespace geometric
