/*
 * Reduces a grey page to two whole-page running totals, then answers every window query from them
 * with at most four lookups per total, so the cost per pixel does not grow with the window.
 * compute_local_statistics checks sizes, builds the totals in temporary arrays and writes mean and
 * deviation. The ratio variant runs that kernel first and divides its two results.
 */
#include "geometric/binarization/local_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "common/image/geometricexception.h"
#include "geometric/binarization/binarization_messages.h"

namespace geometric {

void build_integral_images(const common::Image& grey, double* sums, double* squares) {
    const int width = grey.width();
    const int height = grey.height();
    if (width <= 0 || height <= 0) return;
    const unsigned char* pixels = grey.row(0);
    const std::size_t w = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const unsigned char* p = pixels + y * w;
        double* s = sums + y * w;
        double* q = squares + y * w;
        double run_sum = 0.0;
        double run_square = 0.0;
        for (int x = 0; x < width; ++x) {
            const double value = p[x];
            run_sum += value;
            run_square += value * value;
            // The row's own running sum plus the total just above gives the whole rectangle. For
            // rows 1 2 and 3 4 the second row becomes 3 + 1 = 4 and 7 + 3 = 10. The first row has
            // nothing above to read.
            s[x] = y > 0 ? run_sum + s[x - static_cast<std::ptrdiff_t>(w)] : run_sum;
            q[x] = y > 0 ? run_square + q[x - static_cast<std::ptrdiff_t>(w)] : run_square;
        }
    }
}

void compute_local_statistics(const common::Image& grey, Image<double>& mean, Image<double>& deviation) {
    // The window sides are taken from mean alone; those stored in deviation are not read.
    if (mean.window_width() < 1 || mean.window_height() < 1) {
        throw Geometricexception(binarization_messages::kWindowBelowOne);
    }
    const int width = grey.width();
    const int height = grey.height();
    if (mean.width() != width || mean.height() != height || deviation.width() != width ||
        deviation.height() != height) {
        throw Geometricexception(binarization_messages::kStatisticsNotOfPageSize);
    }
    if (width <= 0 || height <= 0) return;
    // Halving rounds down, so an even side acts like the next odd one: 4 and 5 both reach two
    // pixels each way.
    const int hx = mean.window_width() / 2;
    const int hy = mean.window_height() / 2;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t cells = w * static_cast<std::size_t>(height);
    const std::unique_ptr<double[]> sums(new double[cells]);
    const std::unique_ptr<double[]> squares(new double[cells]);
    build_integral_images(grey, sums.get(), squares.get());

    // Sums are whole numbers far below 2^53, so every window sum is exact.
    for (int y = 0; y < height; ++y) {
        const int y0 = std::max(0, y - hy);
        const int y1 = std::min(height - 1, y + hy);
        const int rows = y1 - y0 + 1;
        const double* s1 = sums.get() + y1 * w;
        const double* q1 = squares.get() + y1 * w;
        const double* s0 = y0 > 0 ? sums.get() + (y0 - 1) * w : nullptr;
        const double* q0 = y0 > 0 ? squares.get() + (y0 - 1) * w : nullptr;
        double* m_row = mean.row(y);
        double* d_row = deviation.row(y);
        for (int x = 0; x < width; ++x) {
            const int x0 = std::max(0, x - hx);
            const int x1 = std::min(width - 1, x + hx);
            double sum = s1[x1];
            double square = q1[x1];
            if (s0 != nullptr) {
                sum -= s0[x1];
                square -= q0[x1];
            }
            // The corner removed with both the rows above and the columns to the left is added
            // back once. On the page 1 2 3 / 4 5 6 / 7 8 9, a 3 x 3 window at the last pixel is
            // cut to 2 x 2: 45 - 6 - 12 + 1 = 28, so the mean is 7.
            if (x0 > 0) {
                sum -= s1[x0 - 1];
                square -= q1[x0 - 1];
                if (s0 != nullptr) {
                    sum += s0[x0 - 1];
                    square += q0[x0 - 1];
                }
            }
            const double n = static_cast<double>(rows) * (x1 - x0 + 1);
            const double m = sum / n;
            const double variance = square / n - m * m;
            m_row[x] = m;
            // Rounding can push the variance of a flat window slightly below zero, and its root
            // would then be NaN.
            d_row[x] = std::sqrt(variance < 0.0 ? 0.0 : variance);
        }
    }
}

void compute_local_statistics_with_ratio(const common::Image& grey, Image<double>& mean, Image<double>& deviation,
                                         Image<double>& ratio) {
    compute_local_statistics(grey, mean, deviation);
    const std::size_t cells = static_cast<std::size_t>(std::max(0, mean.width())) * std::max(0, mean.height());
    const double* m = mean.data();
    const double* d = deviation.data();
    double* r = ratio.data();
    // The small addend keeps the quotient finite in a flat window, where the deviation is 0.
    for (std::size_t i = 0; i < cells; ++i) r[i] = m[i] / (d[i] + 1e-10);
}

}  // namespace geometric
