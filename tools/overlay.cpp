/*
 * Draws a four-cornered outline in red on a copy of a photo, leaving the caller's photo untouched.
 * The input is first brought to three bytes a pixel, because the stamping code writes red, green
 * and blue bytes without checking the format. Lines are rows of overlapping filled squares, and
 * clipping happens separately for each square.
 */
#include "overlay.h"

#include <algorithm>
#include <cmath>

namespace tool {

namespace {

Raster colour_copy(const Raster& photo) {
    if (photo.channels == 3 && !photo.binary) return photo;
    Raster colour = Raster::colour(photo.width, photo.height);
    for (int y = 0; y < photo.height; ++y) {
        const unsigned char* in = photo.pixels.data() + static_cast<std::size_t>(y) * photo.row_bytes();
        unsigned char* out = colour.pixels.data() + static_cast<std::size_t>(y) * colour.row_bytes();
        for (int x = 0; x < photo.width; ++x) {
            // Binary rows pack eight pixels a byte, leftmost in the highest bit, and a set bit is
            // black: x = 10 reads byte 1 shifted right by 5.
            const unsigned char v = photo.binary ? ((in[x >> 3] >> (7 - (x & 7)) & 1) ? 0 : 255) : in[x];
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = v;
        }
    }
    return colour;
}

// A filled square of side 2 * half + 1 centred on (cx, cy).
void stamp(Raster& picture, double cx, double cy, int half) {
    // Tested in double before the casts below, since converting a far-off coordinate to int would
    // be undefined.
    if (cx < -half || cy < -half || cx >= picture.width + half || cy >= picture.height + half) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx)) - half);
    const int x1 = std::min(picture.width - 1, static_cast<int>(std::floor(cx)) + half);
    const int y0 = std::max(0, static_cast<int>(std::floor(cy)) - half);
    const int y1 = std::min(picture.height - 1, static_cast<int>(std::floor(cy)) + half);
    for (int y = y0; y <= y1; ++y) {
        unsigned char* row = picture.pixels.data() + static_cast<std::size_t>(y) * picture.row_bytes();
        for (int x = x0; x <= x1; ++x) {
            row[3 * x] = 255;
            row[3 * x + 1] = 0;
            row[3 * x + 2] = 0;
        }
    }
}

}  // namespace

Raster draw_quadrilateral(const Raster& photo, const ControlPointCorners& corners) {
    Raster picture = colour_copy(photo);
    const double diagonal = std::hypot(photo.width, photo.height);
    // A 3000 x 4000 photo has diagonal 5000, so half is 8: lines are 17 pixels wide and corner
    // squares 49. The minimum of 1 keeps lines on small photos 3 pixels wide.
    const int half = std::max(1, static_cast<int>(diagonal / 600.0));
    for (int k = 0; k < 4; ++k) {
        const double x0 = corners.x[k], y0 = corners.y[k];
        const double x1 = corners.x[(k + 1) % 4], y1 = corners.y[(k + 1) % 4];
        // At most one stamp a pixel of length, and never more than the diagonal allows
        // (corners far outside the photo draw only their visible part's worth of steps).
        const double length = std::min(std::hypot(x1 - x0, y1 - y0), 4.0 * diagonal);
        // At least one step, so coinciding corners do not divide by zero below.
        const int steps = std::max(1, static_cast<int>(length));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            stamp(picture, x0 + t * (x1 - x0), y0 + t * (y1 - y0), half);
        }
        stamp(picture, x0, y0, 3 * half);
    }
    return picture;
}

}  // namespace tool
