// Darkness filtering of grey rows with a kernel of weights: the whole-image blur (sums formed a
// kernel row at a time, kernel column by kernel column over a row of pixels), the point blur
// and the iterative deblurring built on the blur.
#include "common/imageutils/kernel_blur.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "common/imageutils/imageutils_internal.h"
#include "common/imageutils/weighted_sums.h"
#include "geometric/primitives/int_conversion.h"

namespace common {

using namespace imageutils_internal;

namespace {

// The number of weights of every kernel row: the first row's; throws when a row is shorter.
template <class Weight>
std::size_t kernel_columns(const std::vector<std::vector<Weight>>& kernel) {
    // An empty kernel has 0 columns. Rows longer than the first are accepted and their extra
    // weights ignored.
    const std::size_t columns = kernel.empty() ? 0 : kernel[0].size();
    for (const std::vector<Weight>& row : kernel)
        if (row.size() < columns) throw geometric::Geometricexception(imageutils_messages::kShortMatrixRow);
    return columns;
}

// Truncates first and clamps afterwards, so 254.9 becomes 254, and 300 becomes 255 rather than
// wrapping in the cast to a byte.
unsigned char clamped_byte(double v) {
    const int t = geometric::truncate_to_int(v);
    return static_cast<unsigned char>(t < 0 ? 0 : t > 255 ? 255 : t);
}

// 255 - (sum over the kernel taps inside the image of darkness * weight), the tap positions
// truncated from point - centre + index.
template <class Weight, class Sum>
Sum weighted_darkness(const Image& image, const double point[2], const std::vector<std::vector<Weight>>& kernel) {
    // Shared by both blur_pixel overloads. Sum is chosen by the caller: integer weights are added
    // up in 64 bits, so large weights don't overflow an int.
    require_grey(image);
    const std::size_t columns = kernel_columns(kernel);
    const long long rows = static_cast<long long>(kernel.size());
    Sum sum = 0;
    for (long long i = 0; i < rows; ++i) {
        // The halving is integer division: 3 rows reach from -1 to +1 around the point, 4 rows
        // from -2 to +1.
        const int y = geometric::truncate_to_int(point[1] - static_cast<double>(rows / 2) + static_cast<double>(i));
        // A skipped tap adds no darkness, which is the same as reading a white pixel there.
        if (y < 0 || y >= image.height()) continue;
        const unsigned char* r = image.row(y);
        for (std::size_t j = 0; j < columns; ++j) {
            const int x =
                geometric::truncate_to_int(point[0] - static_cast<double>(columns / 2) + static_cast<double>(j));
            if (x < 0 || x >= image.width()) continue;
            sum += static_cast<Sum>(255 - r[x]) * static_cast<Sum>(kernel[static_cast<std::size_t>(i)][j]);
        }
    }
    // This is the plain sum of darkness; the callers subtract it from 255.
    return sum;
}

}  // namespace

// Starts each output row at fill and subtracts the weighted darkness of one kernel row after
// another. The target may be larger than the source, and its pixels beyond the source's size are
// left as they were.
void blur_image(const Image& source, Image& target, const std::vector<std::vector<double>>& kernel, int fill) {
    require_grey(source);
    require_grey(target);
    require_covering(source, target);
    const std::size_t columns = kernel_columns(kernel);
    // Blurring in place would read source rows already overwritten by the output, so the source is
    // copied first and the call repeated on the copy.
    if (&source == &target) {
        const BasicImage copy(source);
        blur_image(copy, target, kernel, fill);
        return;
    }
    const int w = source.width(), h = source.height();
    const long long rows = static_cast<long long>(kernel.size());
    const long long centre_row = rows / 2, centre_column = static_cast<long long>(columns / 2);
    std::vector<double> darkness(static_cast<std::size_t>(w)), sum(static_cast<std::size_t>(w));
    std::vector<const double*> taps(columns);
    for (int y = 0; y < h; ++y) {
        unsigned char* out = target.row(y);
        std::memset(out, static_cast<unsigned char>(fill), static_cast<std::size_t>(w));
        for (long long i = 0; i < rows; ++i) {
            const long long sy = y - centre_row + i;
            // Kernel rows above or below the image count as white and subtract nothing.
            if (sy < 0 || sy >= h) continue;
            const unsigned char* in = source.row(static_cast<int>(sy));
            for (int x = 0; x < w; ++x) darkness[static_cast<std::size_t>(x)] = 255 - in[x];
            const double* weights = kernel[static_cast<std::size_t>(i)].data();
            // Pixels whose taps all lie inside the row, then the edge pixels tap by tap.
            const long long first = std::min<long long>(centre_column, w);
            // With 10 pixels and 5 columns the centre is 2, first is 2 and last is 8, so pixels 2
            // to 7 take the fast path. With 3 pixels and 9 columns first and last are both 3, and
            // every pixel goes through edge.
            const long long last =
                std::max<long long>(first, w - (static_cast<long long>(columns) - 1 - centre_column));
            // Each pointer is the darkness row shifted by one tap, so that the same index in all
            // of them belongs to the same output pixel. In the example of 5 columns, tap j starts
            // at darkness[j].
            for (std::size_t j = 0; j < columns; ++j)
                taps[j] = darkness.data() + first + static_cast<long long>(j) - centre_column;
            weighted::sum_of_rows(taps.data(), weights, static_cast<int>(columns), sum.data() + first,
                                  static_cast<int>(last - first));
            auto edge = [&](long long x) {
                double s = 0.0;
                for (std::size_t j = 0; j < columns; ++j) {
                    const long long sx = x + static_cast<long long>(j) - centre_column;
                    // Taps left or right of the row are dropped without rescaling the remaining
                    // weights, so the surroundings act as white.
                    if (sx >= 0 && sx < w) s += darkness[static_cast<std::size_t>(sx)] * weights[j];
                }
                sum[static_cast<std::size_t>(x)] = s;
            };
            for (long long x = 0; x < first; ++x) edge(x);
            for (long long x = last; x < w; ++x) edge(x);
            // The running value is stored as a byte after every kernel row, so truncation and
            // clamping happen once per row. Two rows of 10.3 take 255 to 244 and then 233, while
            // subtracting 20.6 at once would give 234. Splitting or merging kernel rows can
            // therefore change the result.
            for (int x = 0; x < w; ++x) out[x] = clamped_byte(out[x] - sum[static_cast<std::size_t>(x)]);
        }
    }
}

// An empty kernel gives white before the image type is looked at. The result is limited to the int
// range, not to a byte: a single weight of 2 on a pixel of 55 gives 255 - 400 = -145.
int blur_pixel(const Image& image, const double point[2], const std::vector<std::vector<int>>& kernel) {
    if (kernel.empty()) return 255;
    const long long value = 255 - weighted_darkness<int, long long>(image, point, kernel);
    return static_cast<int>(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX));
}

// Returned neither rounded nor clamped, so fractions and values outside 0 to 255 reach the caller.
double blur_pixel(const Image& image, const double point[2], const std::vector<std::vector<double>>& kernel) {
    if (kernel.empty()) return 255;
    return 255 - weighted_darkness<double, double>(image, point, kernel);
}

// Repeatedly blurs an estimate and moves each pixel by gain times the gap between the observed and
// the blurred value. Returns the sum of absolute gaps of the last round, measured before that
// round's correction.
double deblur_image(const Image& observed, BasicImage& target, const std::vector<std::vector<double>>& kernel,
                    double gain, double iterations, int fill) {
    require_grey(observed);
    // Called only for its check, so that a short kernel row throws before the target is touched.
    kernel_columns(kernel);
    BasicImage estimate(observed);
    const bool resume = target.height() == observed.height() && target.width() == observed.width() &&
                        target.image_type() == observed.image_type();
    // A target matching in size and type supplies the starting estimate, so a further call
    // continues from the earlier result; otherwise the start is the observed image. If target is
    // the observed image itself, it receives the identical copy and still holds the observed
    // pixels during the rounds.
    if (resume) target.swap(estimate);
    BasicImage blurred(estimate.height(), estimate.width(), IMAGE_GRAY);
    const int w = estimate.width(), h = estimate.height();
    double total = 0.0;
    // The count may be fractional: 2.5 runs 3 rounds. Zero or less runs none, returns 0 and leaves
    // the starting estimate as the result.
    for (double round = 0; round < iterations; round += 1) {
        blur_image(estimate, blurred, kernel, fill);
        total = 0.0;
        for (int y = 0; y < h; ++y) {
            const unsigned char* seen = observed.row(y);
            const unsigned char* b = blurred.row(y);
            unsigned char* e = estimate.row(y);
            for (int x = 0; x < w; ++x) {
                // With 100 observed, 120 blurred and a gain of 0.5, d is -20 and an estimate of 90
                // becomes 80. The moved value is limited to 0..255 before the cast drops its
                // fraction.
                const int d = seen[x] - b[x];
                total += std::abs(d);
                const double moved = e[x] + d * gain;
                e[x] = static_cast<unsigned char>(moved > 255.0 ? 255.0 : moved > 0.0 ? moved : 0.0);
            }
        }
    }
    // The target takes over the estimate only now, including its size and type when it did not
    // match before.
    target.swap(estimate);
    return total;
}

}  // namespace common
