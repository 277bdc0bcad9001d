// ProjectiveMatrixEstimator: the homography that sends the image frame onto the virtual
// corners of a vanishing point, solved from four point pairs, stored with its inverse in a
// ProjectiveMatrix. Lines of the image mapped through it become parallel exactly when they
// pass through the vanishing point; the vanishing-point solvers score candidates with it.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/registration/projective_matrix.h"

namespace geometric {

class OVELIN_API ProjectiveMatrixEstimator {
public:
    ProjectiveMatrixEstimator(int width, int height) : width_(width), height_(height) {}
    ProjectiveMatrixEstimator(const ProjectiveMatrixEstimator&) = default;
    ProjectiveMatrixEstimator& operator=(const ProjectiveMatrixEstimator&) = default;
    ~ProjectiveMatrixEstimator() = default;

    // The matrix of a vanishing point in direction (non-zero: vertical). False, matrix
    // untouched, when the point's coordinate along its direction (y for vertical, x for
    // horizontal) lies within [0, height] (or [0, width]), when a coordinate is not finite,
    // or when a system is singular; false with matrix the unit matrix when the virtual
    // corners cannot be formed.
    bool estimate_projective_matrix(const Geocoordinate<double>& vp, Direction direction,
                                    ProjectiveMatrix& matrix) const;

    // The homography H with h8 = 1 that maps sources[i] onto targets[i] (four pairs), stored
    // as its transpose and the inverse of that. False, matrix untouched, when there are not
    // four pairs or a pivot of either system is exactly 0.
    static bool estimate_matrix_via_correponding_points(const std::vector<Geocoordinate<float>>& targets,
                                                        const std::vector<Geocoordinate<float>>& sources,
                                                        ProjectiveMatrix& matrix);

private:
    std::int32_t width_;
    std::int32_t height_;
};

}  // namespace geometric
