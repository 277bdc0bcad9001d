// Pixel noise, jitter, illumination gradients, and black offshoots and white gaps grown from a
// ring search around stroke pixels. The order of the draws is part of each result.
#include "common/imageutils/degradations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/image/geometricexception.h"
#include "common/imageutils/drawing.h"
#include "common/imageutils/imageutils_messages.h"
#include "geometric/primitives/int_conversion.h"

namespace common {

namespace {

constexpr double kLargestSpan = 1073741824.0;  // 2^30: the generators' bounds stay in 32 bits

// trunc(v) repetitions, none for v below 1 (or NaN).
long long repetitions(double v) { return v >= 1 ? static_cast<long long>(std::min(v, 9.0e18)) : 0; }

int clamp_byte(long long v) { return static_cast<int>(std::min<long long>(std::max<long long>(v, 0), 255)); }

// Takes 64-bit coordinates so that callers can test a position before narrowing it to int.
bool inside(const Image& image, long long x, long long y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

// A position outside the image counts as not black, so the ring walk may run over the border
// without a check of its own.
bool black_at(const Image& image, long long x, long long y) {
    return inside(image, x, y) && image.get_pixel(static_cast<int>(x), static_cast<int>(y)) == 1;
}

// The ring search around a black seed: for each side direction (left, up, down, right) whose
// neighbour is not black, a radius r is drawn and the ring side of half-size r walked; the
// first black pixel found calls on_hit(direction, r, k, hit x, hit y), k its step.
template <class OnHit>
void ring_search(Image& image, int x, int y, RandomGenerator& radius, OnHit on_hit) {
    // The seed is tested once, before the first direction; the remaining directions still run if
    // on_hit has since overwritten it. A seed that is not black draws no radius, so how far the
    // generator advances depends on the image.
    if (!black_at(image, x, y)) return;
    static const int kDirections[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (int d = 0; d < 4; ++d) {
        const int dx = kDirections[d][0], dy = kDirections[d][1];
        if (black_at(image, x + dx, y + dy)) continue;
        // Drawn only for an open side. A radius of 0 or less is used up but searches nothing.
        const long long r = radius.generate();
        if (r <= 0) continue;
        for (long long k = 0; k < 2 * r; ++k) {
            // For the left direction this gives (x - r + k, y - r), the row above the seed walked
            // rightward: from (10, 10) with r = 2 it visits (8, 8), (9, 8), (10, 8) and (11, 8).
            // Up walks the left side downward, down the right side upward, and right the bottom
            // side leftward. Each walk stops one short of its far corner.
            const long long px = x + r * (dx + dy) - k * dx, py = y + r * (dx + dy) - k * dy;
            if (black_at(image, px, py)) {
                // Whatever on_hit draws is already in the image when the next direction tests its
                // neighbour and walks its side.
                on_hit(d, r, k, px, py);
                break;
            }
        }
    }
}

}  // namespace

void add_pixel_noise(Image& image, double ratio, double amplitude) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(std::abs(amplitude) < kLargestSpan))
        throw geometric::Geometricexception(imageutils_messages::kNoiseAmplitudeOutOfRange);
    const int w = image.width(), h = image.height();
    if (w < 3 || h < 3) return;
    RandomGenerator columns(0, w - 1, 0), rows(0, h - 1, 1);
    // The casts cut toward zero, so an amplitude of 2.7 gives amounts from -2 to 2.
    RandomGenerator amounts(static_cast<int>(-amplitude), static_cast<int>(amplitude), 2);
    // A 100 x 50 image with ratio 0.25 gets 1250 draws. A pixel can be drawn more than once, and
    // its amounts then add up, clamped after each.
    const long long n = repetitions(static_cast<double>(h) * w * ratio);
    for (long long i = 0; i < n; ++i) {
        const int x = columns.generate(), y = rows.generate(), amount = amounts.generate();
        // The sum is signed 64-bit, so a value of 5 with an amount of -20 becomes -15 and clamps
        // to 0 instead of wrapping around.
        image.set_pixel(x, y,
                        static_cast<unsigned>(clamp_byte(static_cast<long long>(image.get_pixel(x, y)) + amount)));
    }
}

void jitter_pixels(Image& image, int distance, double ratio) {
    // Widened to double before abs, because the absolute value of the smallest int does not fit an
    // int.
    if (!(std::abs(static_cast<double>(distance)) < kLargestSpan))
        throw geometric::Geometricexception(imageutils_messages::kJitterDistanceOutOfRange);
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return;
    RandomGenerator columns(0, w - 1, 0), rows(0, h - 1, 1), offsets(-distance, distance, 0);
    const long long n = repetitions(static_cast<double>(h) * w * ratio);
    for (long long i = 0; i < n; ++i) {
        const int x = columns.generate(), y = rows.generate();
        // Both offsets come from one generator, x before y; separate statements keep that order
        // fixed. They are drawn even when the copy is then dropped, so a miss does not shift the
        // later draws.
        const long long x2 = static_cast<long long>(x) + offsets.generate();
        const long long y2 = static_cast<long long>(y) + offsets.generate();
        if (x2 >= 1 && x2 < w && y2 >= 1 && y2 < h)
            image.set_pixel(static_cast<int>(x2), static_cast<int>(y2), image.get_pixel(x, y));
    }
}

void apply_illumination_gradient(Image& image, double far_gain, double far_offset, double near_gain,
                                 double near_offset) {
    const long long w = image.width(), h = image.height();
    // Cannot be zero where it is used as a divisor, since the loops run only when both sides are
    // at least 1.
    const double diagonal = std::sqrt(static_cast<double>(w * w + h * h));
    for (long long y = 0; y < h; ++y)
        for (long long x = 0; x < w; ++x) {
            // In a 30 x 40 image the diagonal is 50, so pixel (15, 20) has r = 25 and s = 25 and
            // takes the mean of both pairs: gains of 1.0 and 0.5 give 0.75. Even the last pixel
            // has r below the diagonal, so the far pair is approached but not reached.
            const double r = std::sqrt(static_cast<double>(x * x + y * y)), s = diagonal - r;
            const double gain = (r * far_gain + s * near_gain) / diagonal;
            const double offset = (r * far_offset + s * near_offset) / diagonal;
            const int xi = static_cast<int>(x), yi = static_cast<int>(y);
            const double value = image.get_pixel(xi, yi) * gain + offset;
            image.set_pixel(xi, yi, static_cast<unsigned>(clamp_byte(geometric::truncate_to_int(value))));
        }
}

void add_offshoots_and_gaps(Image& image, double density) {
    const int w = image.width(), h = image.height();
    if (w < 3 || h < 3) return;
    // Bounds one pixel in from the border keep all four neighbours of a seed inside the image.
    RandomGenerator columns(1, w - 2, 0), rows(1, h - 2, 0), radii(1, 4, 0);
    const double pixels = static_cast<double>(h) * w;
    // These count tries, not marks: a seed that is not black, or whose rings meet no black pixel,
    // uses up its turn. The gaps are cut after the offshoots and can start from or hit pixels
    // those have drawn.
    const long long offshoots = repetitions(pixels * density), gaps = repetitions(pixels * density * 0.25);
    for (long long i = 0; i < offshoots; ++i) {
        const int x = columns.generate(), y = rows.generate();
        add_black_offshoot(image, x, y, radii);
    }
    for (long long i = 0; i < gaps; ++i) {
        const int x = columns.generate(), y = rows.generate();
        cut_white_gap(image, x, y, radii);
    }
}

void add_black_offshoot(Image& image, int x, int y, RandomGenerator& radius) {
    ring_search(image, x, y, radius, [&](int direction, long long r, long long k, long long, long long) {
        // Start on the ring and half the radius outward, per side; halves truncate toward zero.
        long long p1x, p1y, ex, ey;
        // (ex, ey) is half the vector from seed to hit, and the start is that vector turned a
        // quarter so that it lands on the side facing the direction. Seed (10, 10), direction 0, r
        // = 4 and k = 1 mean a hit at (7, 6); the line then runs from (6, 13) by (-1, -2) to (5,
        // 11).
        switch (direction) {
            case 0: p1x = x - r, p1y = y + r - k, ex = (k - r) / 2, ey = -r / 2; break;
            case 1: p1x = x + r - k, p1y = y - r, ex = -r / 2, ey = (k - r) / 2; break;
            case 2: p1x = x - r + k, p1y = y + r, ex = r / 2, ey = (r - k) / 2; break;
            default: p1x = x + r, p1y = y - r + k, ex = (r - k) / 2, ey = r / 2; break;
        }
        const double from[2] = {static_cast<double>(p1x), static_cast<double>(p1y)};
        const double to[2] = {static_cast<double>(p1x + ex), static_cast<double>(p1y + ey)};
        // With r = 1 both halves truncate to 0 and the line is the single pixel at its start.
        draw_thick_line(image, from, to, 1, 1);
    });
}

void cut_white_gap(Image& image, int x, int y, RandomGenerator& radius) {
    ring_search(image, x, y, radius, [&](int, long long, long long, long long hx, long long hy) {
        // Seed (10, 10) and hit (7, 6) give (8.5, 8), cut to (8, 8). Truncation makes hits one
        // pixel away unequal: (9, 9) yields (9, 9), while (11, 11) falls back on the seed.
        const double to[2] = {std::trunc(0.5 * static_cast<double>(hx) + 0.5 * x),
                              std::trunc(0.5 * static_cast<double>(hy) + 0.5 * y)};
        // Without this return draw_thick_line would take the zero length for a dot and whiten a 2
        // x 2 block.
        if (to[0] == x && to[1] == y) return;  // the midpoint on the seed: no gap
        const double from[2] = {static_cast<double>(x), static_cast<double>(y)};
        draw_thick_line(image, from, to, 0, 2);
    });
}

}  // namespace common
