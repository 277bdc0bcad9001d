#include "geometric/registration/projective_matrix_estimator.h"

#include <cmath>
#include <utility>

#include "geometric/registration/corner_calculator_projective.h"

namespace geometric {

namespace {

// In-place LU factorisation with partial pivoting of the n x n row-major matrix a: in each
// column the pivot is the first entry of largest magnitude on or below the diagonal, the
// multipliers are the entries below it times its reciprocal. False when a pivot is exactly 0.
bool factorize(double* a, int n, int* pivots) {
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i) {
            if (std::fabs(a[i * n + k]) > std::fabs(a[p * n + k])) p = i;
        }
        pivots[k] = p;
        if (a[p * n + k] == 0.0) return false;
        if (p != k) {
            for (int j = 0; j < n; ++j) std::swap(a[k * n + j], a[p * n + j]);
        }
        const double reciprocal = 1.0 / a[k * n + k];
        for (int i = k + 1; i < n; ++i) a[i * n + k] *= reciprocal;
        for (int i = k + 1; i < n; ++i) {
            const double l = a[i * n + k];
            for (int j = k + 1; j < n; ++j) a[i * n + j] -= l * a[k * n + j];
        }
    }
    return true;
}

// Solves with the factors of factorize: the row swaps, then the unit lower and the upper
// triangle. b holds the right-hand side and receives the solution.
void substitute(const double* lu, int n, const int* pivots, double* b) {
    for (int k = 0; k < n; ++k) {
        if (pivots[k] != k) std::swap(b[k], b[pivots[k]]);
    }
    for (int i = 0; i < n; ++i) {
        double sum = b[i];
        for (int j = 0; j < i; ++j) sum -= lu[i * n + j] * b[j];
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < n; ++j) sum -= lu[i * n + j] * b[j];
        b[i] = sum / lu[i * n + i];
    }
}

}  // namespace

bool ProjectiveMatrixEstimator::estimate_projective_matrix(const Geocoordinate<double>& vp, Direction direction,
                                                           ProjectiveMatrix& matrix) const {
    if (!std::isfinite(vp.x) || !std::isfinite(vp.y)) return false;
    const double along = direction != DIRECTION_HORIZONTAL ? vp.y : vp.x;
    const double limit = direction != DIRECTION_HORIZONTAL ? height_ : width_;
    if (along >= 0.0 && along <= limit) return false;

    std::vector<Geocoordinate<float>> targets, sources;
    CornerCalculatorProjective calculator(width_, height_);
    if (!calculator.estimate_cp_pairs(vp, direction, targets, sources)) {
        matrix.set_unit_matrix();
        return false;
    }
    return estimate_matrix_via_correponding_points(targets, sources, matrix);
}

bool ProjectiveMatrixEstimator::estimate_matrix_via_correponding_points(
    const std::vector<Geocoordinate<float>>& targets, const std::vector<Geocoordinate<float>>& sources,
    ProjectiveMatrix& matrix) {
    if (targets.size() != 4 || sources.size() != 4) return false;
    double a[64];
    double h[8];
    for (int i = 0; i < 4; ++i) {
        const double x = sources[i].x, y = sources[i].y;
        const double tx = targets[i].x, ty = targets[i].y;
        double* upper = a + i * 8;
        double* lower = a + (4 + i) * 8;
        const double upperRow[8] = {x, y, 1.0, 0.0, 0.0, 0.0, -x * tx, -y * tx};
        const double lowerRow[8] = {0.0, 0.0, 0.0, x, y, 1.0, -x * ty, -y * ty};
        for (int j = 0; j < 8; ++j) {
            upper[j] = upperRow[j];
            lower[j] = lowerRow[j];
        }
        h[i] = tx;
        h[4 + i] = ty;
    }
    int pivots[8];
    if (!factorize(a, 8, pivots)) return false;
    substitute(a, 8, pivots, h);

    // The transpose of H = ((h0, h1, h2), (h3, h4, h5), (h6, h7, 1)).
    const double transposed[9] = {h[0], h[3], h[6], h[1], h[4], h[7], h[2], h[5], 1.0};
    double lu[9];
    for (int i = 0; i < 9; ++i) lu[i] = transposed[i];
    int pivots3[3];
    if (!factorize(lu, 3, pivots3)) return false;
    double inverse[9];
    for (int column = 0; column < 3; ++column) {
        double unit[3] = {0.0, 0.0, 0.0};
        unit[column] = 1.0;
        substitute(lu, 3, pivots3, unit);
        for (int row = 0; row < 3; ++row) inverse[row * 3 + column] = unit[row];
    }
    for (int i = 0; i < 9; ++i) {
        matrix.inverseMatrix_[i] = inverse[i];
        matrix.lineMatrix_[i] = transposed[i];
    }
    return true;
}

}  // namespace geometric
