// The toolkit's straight-line Hough vote (angle-major accumulator, origin at the image centre)
// and the ring search for the nearest black pixel. Separate from the engine's page-side Hough
// transform.
#include <algorithm>
#include <cmath>

#include "common/image/image.h"
#include "common/imageutils/imageutils_internal.h"

namespace common {

using namespace imageutils_internal;

namespace imageutils_internal {

// Finds straight-line evidence and nearby black pixels by reading single pixels. The ring search
// tests growing square rings, so its distance is the larger of the column and row offsets: a pixel
// 3 across and 4 down is at 4. It returns limit both for a hit on that ring and for no hit. For
// the line vote, hough_accumulate chooses the table size and hough_accumulate_core adds the votes
// on top of existing cells, so a fresh count needs an empty or zeroed accumulator.
int ring_distance_to_black(const Image& image, int x, int y, int limit) {
    if (image.get_pixel(x, y) == 1) return 0;
    if (limit < 1) return limit;
    const long long w = image.width(), h = image.height();
    // Past the farthest image border no ring holds a pixel.
    const long long reach = std::max(std::max<long long>(x, w - 1 - x), std::max<long long>(y, h - 1 - y));
    // Capping at reach keeps a huge limit from walking rings wholly outside the image.
    const long long last = std::min<long long>(limit, reach);
    auto black = [&](long long c, long long r) {
        return image.get_pixel(static_cast<int>(c), static_cast<int>(r)) == 1;
    };
    for (long long d = 1; d <= last; ++d) {
        const long long c0 = std::max(x - d, 0LL), c1 = std::min(x + d, w - 1);
        for (const long long r : {y - d, y + d}) {
            if (r < 0 || r >= h) continue;
            for (long long c = c0; c <= c1; ++c)
                if (black(c, r)) return static_cast<int>(d);
        }
        // The row scans above already covered the corners, so the column scans start and end one
        // pixel inside them.
        const long long r0 = std::max(y - d + 1, 0LL), r1 = std::min(y + d - 1, h - 1);
        for (const long long c : {x - d, x + d}) {
            if (c < 0 || c >= w) continue;
            for (long long r = r0; r <= r1; ++r)
                if (black(c, r)) return static_cast<int>(d);
        }
    }
    return limit;
}

}  // namespace imageutils_internal

void BasicImage::hough_accumulate(std::vector<int>& accumulator, int* angle_count, int* distance_count) const {
    const long long w = image_width, h = image_height;
    const int angles = 360;
    // The diagonal is truncated: 400 by 300 pixels gives 500 bins. Squaring as long long avoids
    // int overflow.
    const int distances = static_cast<int>(std::sqrt(static_cast<double>(h * h + w * w)));
    if (angle_count != nullptr) *angle_count = angles;
    if (distance_count != nullptr) *distance_count = distances;
    hough_accumulate_core(accumulator, angles, distances);
}

void BasicImage::hough_accumulate_core(std::vector<int>& accumulator, int angle_count, int distance_count) const {
    // This must precede the casts to size_t, which would turn a negative count into a huge size.
    if (angle_count < 0 || distance_count < 0)
        throw geometric::Geometricexception(imageutils_messages::kNegativeAccumulatorCounts);
    const std::size_t distances = static_cast<std::size_t>(distance_count);
    accumulator.resize(static_cast<std::size_t>(angle_count) * distances, 0);
    std::vector<double> cosines(static_cast<std::size_t>(angle_count)), sines(static_cast<std::size_t>(angle_count));
    for (int i = 0; i < angle_count; ++i) {
        // The angles span half a turn, so 360 of them are half a degree apart and index 180 is a
        // right angle.
        const double theta = static_cast<double>(i) / angle_count * 3.1415926;
        cosines[static_cast<std::size_t>(i)] = std::cos(theta);
        sines[static_cast<std::size_t>(i)] = std::sin(theta);
    }
    const int w = image_width, h = image_height;
    const long long ww = w, hh = h;
    const double diagonal = std::sqrt(static_cast<double>(ww * ww + hh * hh));
    const double bins = static_cast<double>(distance_count);
    int* cells = accumulator.data();
    for (int y = 0; y < h; ++y) {
        const double dy = y - h / 2;
        for (int x = 0; x < w; ++x) {
            if (get_pixel(x, y) == 0) continue;
            const double dx = x - w / 2;
            for (int i = 0; i < angle_count; ++i) {
                const double p = dx * cosines[static_cast<std::size_t>(i)] + dy * sines[static_cast<std::size_t>(i)];
                // The offset p lies within half a diagonal of 0, so the sum is not negative before
                // the cast. With 500 bins and diagonal 500, p = 0 lands in bin 250 and p = 100 in
                // bin 350.
                const std::size_t bin = static_cast<std::size_t>((p / diagonal + 0.5) * bins + 0.5);
                // Rounding can reach one past the end: a fraction of 0.9995 over 500 bins gives
                // 500.25, and that vote is dropped instead of landing in the next angle's cells.
                if (bin < distances) ++cells[static_cast<std::size_t>(i) * distances + bin];
            }
        }
    }
}

int BasicImage::distance_to_nearest_black(int x, int y, int limit) const {
    return ring_distance_to_black(*this, x, y, limit);
}

}  // namespace common
