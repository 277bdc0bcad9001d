/*
 * Computes statistics for the whole page, then turns each row of the zone where the window fits
 * into a buffer of thresholds and compares the grey row with it. The margins get no
 * statistics-based thresholds of their own: columns are clamped into the buffer, and rows above
 * and below reuse it while it still holds the first or last zone row. Bits are only ever added to
 * the output, so it must arrive cleared.
 */
#include "geometric/binarization/local_statistics_threshold.h"

#include <algorithm>
#include <vector>

#include "common/image/geometricexception.h"
#include "geometric/binarization/binarization_messages.h"
#include "geometric/binarization/local_statistics.h"

namespace geometric {

void binarize_row_with_thresholds(int y, const unsigned char* grey, const double* thresholds, int first, int last,
                                  common::BasicImage& output, Image<double>* surface) {
    const int width = output.width();
    unsigned char* out = output.row(y);
    double* kept = surface != nullptr ? surface->row(y) : nullptr;
    for (int x = 0; x < width; ++x) {
        // Clamping the column extends the edge thresholds: with first 2 and last 7, column 0 reads
        // entry 0 and column 9 reads entry 5.
        const double t = thresholds[std::min(std::max(x, first), last) - first];
        if (grey[x] < t) out[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
        if (kept != nullptr) kept[x] = t;
    }
}

void threshold_by_local_statistics(const common::Image& grey, common::BasicImage& output, char mode, double k,
                                   int windowWidth, int windowHeight, Image<double>* surface) {
    if (mode != 's' && mode != 'w') throw Geometricexception(binarization_messages::kUnknownThresholdMode);
    const int width = grey.width();
    const int height = grey.height();
    if (output.image_type() != common::IMAGE_BINARY || output.width() != width || output.height() != height) {
        throw Geometricexception(binarization_messages::kOutputNotBinaryOfPageSize);
    }
    if (surface != nullptr && (surface->width() != width || surface->height() != height)) {
        throw Geometricexception(binarization_messages::kThresholdSurfaceNotOfPageSize);
    }
    Image<double> mean(width, height, windowWidth, windowHeight);
    Image<double> deviation(width, height, windowWidth, windowHeight);
    // The window sides travel inside the matrices; this call rejects a side below 1 before the
    // zone is derived from them.
    compute_local_statistics(grey, mean, deviation);

    const int hx = windowWidth / 2;
    const int hy = windowHeight / 2;
    const int first = hx;
    const int last = width - hx - 1;
    const int top = hy;
    const int bottom = height - hy - 1;
    // A width of 10 with a window of 5 gives columns 2 to 7; a width of 4 gives 2 to 1, so there
    // is no zone and neither output nor surface is written. This also keeps the buffer size below
    // positive.
    if (first > last || top > bottom) return;

    double darkest = 0.0;
    double widest = 0.0;
    // Both extremes cover the entire page, margins included, so they must be known before the
    // first threshold.
    if (mode == 'w') {
        unsigned char smallest = 255;
        for (int y = 0; y < height; ++y) {
            const unsigned char* p = grey.row(y);
            for (int x = 0; x < width; ++x) smallest = std::min(smallest, p[x]);
        }
        darkest = smallest;
        const double* d = deviation.data();
        for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
            widest = std::max(widest, d[i]);
    }

    std::vector<double> thresholds(static_cast<std::size_t>(last - first + 1));
    for (int y = top; y <= bottom; ++y) {
        const double* m = mean.row(y);
        const double* s = deviation.row(y);
        if (mode == 's') {
            // With k = 0.5, mean 100 and deviation 100 this gives 39 + 50 = 89; with deviation 0
            // it drops to 50.
            for (int x = first; x <= last; ++x) thresholds[x - first] = k * m[x] * 0.0078 * s[x] + (1.0 - k) * m[x];
        } else {
            // A page without contrast has R = 0: 0 / 0 thresholds compare false, so it stays white.
            for (int x = first; x <= last; ++x) {
                // At the largest deviation the threshold equals the mean. With k = 0.5, mean 200,
                // darkest 20 and half the largest deviation it is 200 - 0.25 * 180 = 155.
                thresholds[x - first] = m[x] + k * (s[x] / widest - 1.0) * (m[x] - darkest);
            }
        }
        // The margin rows must be written before the next zone row overwrites the buffer. A zone
        // of a single row serves both margins.
        if (y == top) {
            for (int above = 0; above < top; ++above) {
                binarize_row_with_thresholds(above, grey.row(above), thresholds.data(), first, last, output, surface);
            }
        }
        binarize_row_with_thresholds(y, grey.row(y), thresholds.data(), first, last, output, surface);
        if (y == bottom) {
            for (int below = bottom + 1; below < height; ++below) {
                binarize_row_with_thresholds(below, grey.row(below), thresholds.data(), first, last, output, surface);
            }
        }
    }
}

}  // namespace geometric
