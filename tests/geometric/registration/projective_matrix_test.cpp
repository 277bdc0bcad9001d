/*
 * Checks the pair of 3x3 matrices that turns lines through a vanishing point parallel to an axis.
 * For accepted points the estimator fills the matrices, the corner calculator supplies point pairs
 * for the same input, and the sources are mapped by hand to see that they land on the targets.
 * Refused input must return false and leave the matrix alone, which is shown by filling it with
 * known numbers beforehand. The last cases cover a far point, the unit matrix and estimation
 * straight from point pairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometric/registration/corner_calculator_projective.h"
#include "geometric/registration/projective_matrix.h"
#include "geometric/registration/projective_matrix_estimator.h"
#include "support/case_names.h"

namespace {

using geometric::Direction;
using geometric::GeolineBase;
using geometric::ProjectiveMatrix;
using geometric::ProjectiveMatrixEstimator;
using Vp = geometric::Geocoordinate<double>;
using P = geometric::Geocoordinate<float>;

constexpr int W = 1000, H = 600;

// Fills both matrices with distinct nonzero values, 7 to 15 and -7 to -15, so that a zeroed,
// swapped or partly written matrix differs from it in some element.
ProjectiveMatrix sentinel_matrix() {
    ProjectiveMatrix m;
    for (int i = 0; i < 9; ++i) {
        m.inverseMatrix_[i] = 7.0 + i;
        m.lineMatrix_[i] = -7.0 - i;
    }
    return m;
}

// Holds only for a matrix that came from sentinel_matrix(). The comparison is exact because an
// untouched element has had no arithmetic done on it.
void expect_untouched(const ProjectiveMatrix& m) {
    const ProjectiveMatrix s = sentinel_matrix();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(m.inverseMatrix_[i], s.inverseMatrix_[i]);
        EXPECT_EQ(m.lineMatrix_[i], s.lineMatrix_[i]);
    }
}

// Each row: a vanishing point and its direction.
struct VpCase {
    double x, y;
    // Selects the axis that lines through the point become parallel to, and with it the coordinate
    // that must lie outside the image: x for horizontal, y for vertical.
    Direction direction;
};

class ProjectiveMatrixOfAVanishingPoint : public ::testing::TestWithParam<VpCase> {};

TEST_P(ProjectiveMatrixOfAVanishingPoint, MapsTheFrameOntoTheVirtualCorners) {
    const VpCase c = GetParam();
    const Vp vp(c.x, c.y);
    ProjectiveMatrix m;
    ASSERT_TRUE(ProjectiveMatrixEstimator(W, H).estimate_projective_matrix(vp, c.direction, m));

    std::vector<P> targets, sources;
    ASSERT_TRUE(geometric::CornerCalculatorProjective(W, H).estimate_cp_pairs(vp, c.direction, targets, sources));
    // H is the transpose of the line matrix: H(i, j) = lineMatrix_[j * 3 + i].
    const double* t = m.lineMatrix_;
    for (int i = 0; i < 4; ++i) {
        const double x = sources[i].x, y = sources[i].y;
        // The mapping is projective, so both coordinates are divided by this third component;
        // without the division only affine matrices would pass.
        const double w = t[2] * x + t[5] * y + t[8];
        const double u = (t[0] * x + t[3] * y + t[6]) / w;
        const double v = (t[1] * x + t[4] * y + t[7]) / w;
        // Makes the tolerance relative for far targets and absolute near the origin: a target at
        // (999, 599) is about 1165 from the origin and so may be off by about 0.0012.
        const double scale = std::max(1.0, std::hypot(double(targets[i].x), double(targets[i].y)));
        EXPECT_NEAR(u, targets[i].x, 1e-6 * scale) << "corner " << i;
        EXPECT_NEAR(v, targets[i].y, 1e-6 * scale) << "corner " << i;
    }
    // The two stored matrices are inverse to each other.
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) sum += m.inverseMatrix_[r * 3 + k] * m.lineMatrix_[k * 3 + col];
            EXPECT_NEAR(sum, r == col ? 1.0 : 0.0, 1e-9);
        }
    }
    // Lines through the vanishing point come out parallel to the direction's axis (the
    // virtual corners are floats, hence the tolerance).
    for (const Vp other : {Vp(100, 200), Vp(900, 550), Vp(-300, 20)}) {
        const double dx = other.x - vp.x, dy = other.y - vp.y;
        // The normal (dy, -dx) is perpendicular to the step from the vanishing point to the other
        // point, and the last term makes the line pass through both. The two points must differ,
        // or all three coefficients become zero.
        const GeolineBase through(dy, -dx, dx * vp.y - dy * vp.x);
        const double angle = m.calculate_mapped_line_angle(through);
        // A nearly horizontal line may come out just above 0 or just below 180 degrees, so the
        // nearer end counts: 179.99995 is a deviation of 0.00005.
        const double deviation =
            c.direction == geometric::DIRECTION_VERTICAL ? std::fabs(90.0 - angle) : std::min(angle, 180.0 - angle);
        EXPECT_LT(deviation, 1e-4) << other.x << ", " << other.y;
    }
}

// gtest needs parameter names to be unique within a suite, so the direction and both coordinates
// go into the name.
std::string projective_matrix_of_a_vanishing_point_name(const ::testing::TestParamInfo<VpCase>& info) {
    const VpCase& c = info.param;
    return case_names::join(c.direction, "X", c.x, "Y", c.y);
}

// The rows 1000.5 and -0.5 lie half a pixel outside the span and must still be accepted. The other
// coordinate is free: x = 400 is inside the image, yet the vertical point at y = -4000 is valid.
INSTANTIATE_TEST_SUITE_P(Table, ProjectiveMatrixOfAVanishingPoint,
                         ::testing::Values(VpCase{-2500, 300, geometric::DIRECTION_HORIZONTAL},
                                           VpCase{4000, 200, geometric::DIRECTION_HORIZONTAL},
                                           VpCase{-3000, -1500, geometric::DIRECTION_HORIZONTAL},
                                           VpCase{5000, 9000, geometric::DIRECTION_HORIZONTAL},
                                           VpCase{1000.5, 300, geometric::DIRECTION_HORIZONTAL},
                                           VpCase{400, -4000, geometric::DIRECTION_VERTICAL},
                                           VpCase{700, 8000, geometric::DIRECTION_VERTICAL},
                                           VpCase{-2000, -6000, geometric::DIRECTION_VERTICAL},
                                           VpCase{500, -0.5, geometric::DIRECTION_VERTICAL}),
                         projective_matrix_of_a_vanishing_point_name);

// Each row: a vanishing point whose coordinate along its direction lies in the image span,
// or that is not finite.
class ProjectiveMatrixRefused : public ::testing::TestWithParam<VpCase> {};

TEST_P(ProjectiveMatrixRefused, LeavesTheMatrix) {
    const VpCase c = GetParam();
    ProjectiveMatrix m = sentinel_matrix();
    EXPECT_FALSE(ProjectiveMatrixEstimator(W, H).estimate_projective_matrix(Vp(c.x, c.y), c.direction, m));
    expect_untouched(m);
}

// Some rows differ only in x, others only in y, so neither can be dropped from the name. NaN and
// infinity pass through here as well and must still give names gtest accepts.
std::string projective_matrix_refused_name(const ::testing::TestParamInfo<VpCase>& info) {
    const VpCase& c = info.param;
    return case_names::join(c.direction, "X", c.x, "Y", c.y);
}

// Both ends of the span are refused, and the upper end is W or H itself, not the last pixel: x =
// 1000 fails where 1000.5 passes. Distance along the other axis does not help, as (500, -9000)
// shows.
INSTANTIATE_TEST_SUITE_P(Table, ProjectiveMatrixRefused,
                         ::testing::Values(VpCase{1000, 300, geometric::DIRECTION_HORIZONTAL},
                                           VpCase{0, 300, geometric::DIRECTION_HORIZONTAL},
                                           VpCase{500, -9000, geometric::DIRECTION_HORIZONTAL},
                                           VpCase{5000, 600, geometric::DIRECTION_VERTICAL},
                                           VpCase{5000, 0, geometric::DIRECTION_VERTICAL},
                                           VpCase{std::nan(""), 300, geometric::DIRECTION_HORIZONTAL},
                                           VpCase{500, -1.0 / 0.0, geometric::DIRECTION_VERTICAL}),
                         projective_matrix_refused_name);

// With the point a billion pixels away the lines through it are almost parallel already, so little
// is left to correct. Indices 0, 4 and 8, the multiples of 4, form the diagonal.
TEST(ProjectiveMatrix, FarPointGivesNearlyTheIdentity) {
    ProjectiveMatrix m;
    ASSERT_TRUE(
        ProjectiveMatrixEstimator(W, H).estimate_projective_matrix(Vp(-1e9, 300), geometric::DIRECTION_HORIZONTAL, m));
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.lineMatrix_[i], i % 4 == 0 ? 1.0 : 0.0, 1e-5) << i;
}

TEST(ProjectiveMatrix, UnitMatrixKeepsEveryAngle) {
    ProjectiveMatrix m = sentinel_matrix();
    m.set_unit_matrix();
    const std::vector<GeolineBase> lines{{0.3, -1, 5}, {1, 0, -4}, {-2, -1, 0}};
    // Holds one entry more than there are lines, so the call has to replace the contents and size,
    // not append or overwrite in place.
    std::vector<double> angles{1.0, 2.0, 3.0, 4.0};
    m.calculate_mapped_line_angles(lines, angles);
    ASSERT_EQ(angles.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(angles[i], lines[i].angle());
}

// One matrix goes through the three refusals in turn and is checked once after them, so a write by
// any of them would show. The translation then has to overwrite the same matrix.
TEST(ProjectiveMatrix, SingularOrIncompletePairsLeaveTheMatrix) {
    ProjectiveMatrix m = sentinel_matrix();
    const std::vector<P> targets{P(0, 0), P(10, 0), P(10, 10), P(0, 10)};
    EXPECT_FALSE(
        ProjectiveMatrixEstimator::estimate_matrix_via_correponding_points(targets, std::vector<P>(4, P(3, 3)), m));
    // Three collinear sources.
    EXPECT_FALSE(
        ProjectiveMatrixEstimator::estimate_matrix_via_correponding_points(targets,
                                                                           {P(0, 0), P(5, 0), P(10, 0), P(0, 10)}, m));
    EXPECT_FALSE(ProjectiveMatrixEstimator::estimate_matrix_via_correponding_points(targets, {P(0, 0)}, m));
    expect_untouched(m);
    // A pure translation.
    ASSERT_TRUE(
        ProjectiveMatrixEstimator::estimate_matrix_via_correponding_points(targets,
                                                                           {P(-2, -3), P(8, -3), P(8, 7), P(-2, 7)},
                                                                           m));
    // Source (-2, -3) goes to (0, 0), a shift by (2, 3). The shift stands in elements 6 and 7, not
    // 2 and 5, because the line matrix is the transpose of the point mapping.
    const double expected[9] = {1, 0, 0, 0, 1, 0, 2, 3, 1};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.lineMatrix_[i], expected[i], 1e-12) << i;
}

}  // namespace
