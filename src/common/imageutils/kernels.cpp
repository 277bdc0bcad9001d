// Gaussian and box kernels and the direct convolution of a matrix, summed in a fixed order
// so that every blur built on them gives the same bits on every run.
#include "common/imageutils/kernels.h"

#include <algorithm>
#include <cmath>

#include "common/image/geometricexception.h"
#include "common/imageutils/imageutils_messages.h"
#include "common/imageutils/weighted_sums.h"
#include "geometric/primitives/int_conversion.h"

namespace common {

namespace {

// Written as a negated comparison so that a NaN deviation is rejected too; the test sigma <= 0
// would let it through. Both Gaussian makers depend on this before they divide by the squared
// deviation.
void require_positive(double sigma) {
    if (!(sigma > 0)) throw geometric::Geometricexception(imageutils_messages::kGaussianDeviationNotPositive);
}

// The 2h + 1 weights fast_exp(-(i i) / (2 s s)) * scale for i = -h .. h.
std::vector<double> gaussian_weights(double s, int h, double scale) {
    std::vector<double> weights;
    // The counter is 64 bits wide so that i * i cannot overflow for a large h.
    for (long long i = -h; i <= h; ++i) weights.push_back(fast_exp(-static_cast<double>(i * i) / (2 * s * s)) * scale);
    return weights;
}

// Rows (or columns) of a matrix are at least as long as its first; throws otherwise.
std::size_t checked_columns(const Matrix& m) {
    const std::size_t columns = m.empty() ? 0 : m[0].size();
    // Only shorter rows are refused. A longer row passes, and convolve ignores its surplus
    // entries.
    for (const std::vector<double>& row : m)
        if (row.size() < columns) throw geometric::Geometricexception(imageutils_messages::kShortMatrixRow);
    return columns;
}

}  // namespace

// Both deviations are checked before either output changes, so a rejected one leaves kx and ky as
// they were. For sigma 3 and extent 2, s is 1.5 and h is trunc(4.0) = 4, giving 9 weights.
void make_gaussian_kernels_xy(Matrix& kx, Matrix& ky, double sigma_x, double sigma_y, int extent) {
    require_positive(sigma_x);
    require_positive(sigma_y);
    const double sx = sigma_x * 0.5, sy = sigma_y * 0.5;
    const int hx = geometric::truncate_to_int(extent * sx + 1.0), hy = geometric::truncate_to_int(extent * sy + 1.0);
    const std::vector<double> x_weights = gaussian_weights(sx, hx, 1 / std::sqrt(6.28318 * sx * sx));
    Matrix column;
    for (double w : x_weights) column.push_back({w});
    kx.swap(column);
    ky.assign(1, gaussian_weights(sy, hy, 1 / std::sqrt(6.28318 * sy * sy)));
}

void make_gaussian_kernels(Matrix& kx, Matrix& ky, double sigma) { make_gaussian_kernels_xy(kx, ky, sigma, sigma, 2); }

// Each weight takes one exponential of the summed squares, so the result is not exactly the
// product of the kernel pair: fast_exp(0) is about 0.971, which enters the centre weight once here
// but twice, as about 0.943, in the product.
void make_gaussian_kernel_2d(Matrix& kernel, double sigma) {
    require_positive(sigma);
    const double s = sigma * 0.5;
    const long long h = geometric::truncate_to_int(2 * s + 1.0);
    const double scale = 1 / (6.28318 * s * s);
    Matrix rows;
    for (long long i = -h; i <= h; ++i) {
        std::vector<double> row;
        for (long long j = -h; j <= h; ++j)
            row.push_back(fast_exp(-static_cast<double>(j * j + i * i) / (2 * s * s)) * scale);
        rows.push_back(std::move(row));
    }
    kernel.swap(rows);
}

void make_box_kernels_xy(Matrix& row_kernel, Matrix& column_kernel, double sigma_x, double sigma_y) {
    // Clamping at 0 keeps a negative deviation from turning into a huge unsigned size below.
    const int nx = std::max(geometric::truncate_to_int(2 * sigma_x), 0);
    const int ny = std::max(geometric::truncate_to_int(2 * sigma_y), 0);
    row_kernel.assign(1, std::vector<double>(static_cast<std::size_t>(nx), 1.0 / nx));
    column_kernel.assign(static_cast<std::size_t>(ny), std::vector<double>(1, 1.0 / ny));
}

Matrix convolve(const Matrix& input, Matrix kernel) {
    const std::size_t rows = input.size(), columns = checked_columns(input);
    const std::size_t kernel_rows = kernel.size(), kernel_columns = checked_columns(kernel);
    // Rotated by 180 degrees: rows in reverse order, each row reversed.
    std::reverse(kernel.begin(), kernel.end());
    // Only the counted columns are reversed; reversing a longer row whole would bring its surplus
    // entries into the sum.
    for (std::vector<double>& row : kernel)
        std::reverse(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(kernel_columns));
    // With an even count the centre lies right of the middle: 4 taps have centre 2 and cover
    // shifts -2 to 1.
    const long long centre_row = static_cast<long long>(kernel_rows / 2),
                    centre_column = static_cast<long long>(kernel_columns / 2);
    const long long c = static_cast<long long>(columns);

    Matrix result(rows, std::vector<double>(columns, 0.0));
    // Columns whose taps all lie inside a row; the columns before and after them are summed
    // tap by tap, skipping the taps outside.
    const long long reach_right = static_cast<long long>(kernel_columns) - 1 - centre_column;
    // For 10 columns and 5 taps, first is 2 and last is 8. For 3 columns and 9 taps both become 3,
    // so the first edge loop handles the whole row.
    const long long first = std::min(centre_column, c);
    const long long last = std::max(first, std::min(c, c - reach_right));
    std::vector<const double*> sources, taps;
    std::vector<long long> shifts;
    std::vector<double> weights;
    for (std::size_t i = 0; i < rows; ++i) {
        double* out = result[i].data();
        sources.clear();
        shifts.clear();
        weights.clear();
        for (std::size_t a = 0; a < kernel_rows; ++a) {
            const long long r = static_cast<long long>(i + a) - centre_row;
            // Kernel rows falling above or below the input count as zero, so they add no taps and
            // the lists are shorter near the top and bottom.
            if (r < 0 || r >= static_cast<long long>(rows)) continue;
            for (std::size_t b = 0; b < kernel_columns; ++b) {
                sources.push_back(input[static_cast<std::size_t>(r)].data());
                shifts.push_back(static_cast<long long>(b) - centre_column);
                weights.push_back(kernel[a][b]);
            }
        }
        if (last > first) {
            taps.resize(sources.size());
            // Here first equals centre_column, so even the leftmost shift points inside its row.
            for (std::size_t t = 0; t < sources.size(); ++t) taps[t] = sources[t] + first + shifts[t];
            weighted::sum_of_rows(taps.data(), weights.data(), static_cast<int>(taps.size()), out + first,
                                  static_cast<int>(last - first));
        }
        // Walks the taps in the order they were listed, keeping the summation order of kernel
        // rows, then columns.
        auto edge = [&](long long j) {
            double sum = 0.0;
            for (std::size_t t = 0; t < sources.size(); ++t) {
                const long long column = j + shifts[t];
                if (column >= 0 && column < c) sum += weights[t] * sources[t][column];
            }
            out[j] = sum;
        };
        for (long long j = 0; j < first; ++j) edge(j);
        for (long long j = last; j < c; ++j) edge(j);
    }
    return result;
}

}  // namespace common
