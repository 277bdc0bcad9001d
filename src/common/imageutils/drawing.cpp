// Lines, thick lines and boxes drawn pixel by pixel through set_pixel, each pixel clipped on
// its own. Integer steps are taken in 64 bits, so far-off coordinates cannot overflow.
#include "common/imageutils/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometric/primitives/int_conversion.h"

namespace common {

namespace {

// The bounds are tested in 64 bits before the casts, so a far-off coordinate cannot wrap into the
// image.
void draw_point(Image& image, long long x, long long y, int value) {
    if (x >= 0 && x < image.width() && y >= 0 && y < image.height())
        image.set_pixel(static_cast<int>(x), static_cast<int>(y), static_cast<unsigned int>(value));
}

long long truncated(double v) { return geometric::truncate_to_int(v); }

// The first row or column of a side or fill: trunc(max(v, 0)), and 0 for NaN.
long long first_index(double v) { return std::max(truncated(std::max(v, 0.0)), 0LL); }

}  // namespace

// Bresenham's line, both ends included; equal ends give one point. Every step is walked even where
// it lies outside the image, so the cost follows the length of the line and not its visible part.
void draw_line(Image& image, const double from[2], const double to[2], int value) {
    const long long x0 = truncated(from[0]), y0 = truncated(from[1]);
    const long long x1 = truncated(to[0]), y1 = truncated(to[1]);
    const long long dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
    const long long sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // err weighs the steps taken in x against those in y. From (0, 0) to (3, 1) it starts at 3 - 1
    // = 2, and the points are (0, 0), (1, 0), (2, 1) and (3, 1).
    long long err = dx - dy, x = x0, y = y0;
    while (x != x1 || y != y1) {
        draw_point(image, x, y, value);
        // Taken once per round, so the y test does not see the change the x step makes to err.
        const long long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        // The x step may already have reached the end; a y step after that would run past it and
        // the loop would miss its exit.
        if (x == x1 && y == y1) break;
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    // The loop leaves before drawing the end point, so it is drawn here.
    draw_point(image, x, y, value);
}

void draw_thick_line(Image& image, const double from[2], const double to[2], int value, int thickness) {
    if (thickness == 1) {
        draw_line(image, from, to, value);
        return;
    }
    const double t = thickness;
    const double length = std::sqrt((to[0] - from[0]) * (to[0] - from[0]) + (to[1] - from[1]) * (to[1] - from[1]));
    if (length == 0) {
        // A dot: the offsets a thick line would take across itself, in both directions.
        if (thickness < 2) return;
        // Thickness 2 covers the offsets -1 and 0, thickness 3 covers -1 to 1.
        const long long first = -(thickness / 2);
        const long long x = truncated(from[0]), y = truncated(from[1]);
        for (long long oy = first; oy < first + thickness; ++oy)
            for (long long ox = first; ox < first + thickness; ++ox) draw_point(image, x + ox, y + oy, value);
        return;
    }
    // (nx, ny) is perpendicular to the line and as long as the thickness; the strokes are spread
    // along it.
    const double nx = (to[1] - from[1]) * t / length;
    const double ny = -(to[0] - from[0]) * t / length;
    const long long ax = truncated(nx * 0.5), ay = truncated(ny * 0.5);
    // The offsets run from a towards b, with b left out. For (0, 0) to (10, 0) and thickness 3, ny
    // is -3, ay is -1 and by is 2, so lines are drawn at the offsets -1, 0 and 1.
    const long long bx = truncated(static_cast<double>(ax) - nx), by = truncated(static_cast<double>(ay) - ny);
    const long long dx = std::llabs(ax - bx), dy = std::llabs(ay - by);
    const long long sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    // Holds twice the error of draw_line, hence the steps of 2 * dy and 2 * dx and the direct
    // comparison with -dy and dx.
    long long e = 2 * (dx - dy), ox = ax, oy = ay;
    auto offset_line = [&] {
        const double a[2] = {from[0] + static_cast<double>(ox), from[1] + static_cast<double>(oy)};
        const double b[2] = {to[0] + static_cast<double>(ox), to[1] + static_cast<double>(oy)};
        draw_line(image, a, b, value);
    };
    // Each single-axis step is preceded by its own line, so a diagonal move also draws the offset
    // between its two steps; moving both axes at once could leave holes between neighbouring
    // lines.
    for (;;) {
        if (ox == bx && oy == by) break;
        if (e > -dy) {
            offset_line();
            e -= 2 * dy;
            ox += sx;
        }
        if (ox == bx && oy == by) break;
        if (e < dx) {
            offset_line();
            e += 2 * dx;
            oy += sy;
        }
    }
}

namespace {

// The four sides in the order left, top, right, bottom. Rows run from max(top, 0) and columns
// from max(left, 0) while below (exclusive) or up to (inclusive) the clipped far side.
void draw_sides(Image& image, const double box[4], int value, bool inclusive) {
    const double right = box[0], bottom = box[1], left = box[2], top = box[3];
    const double w = image.width(), h = image.height();
    // For whole numbers inside the image, a bottom of 5 ends the columns at row 5 when inclusive
    // and at row 4 when not. The image edge needs the matching form, h - 1 or h, to stay in range.
    const double row_end = inclusive ? std::min(bottom, h - 1) : std::min(bottom, h);
    const double column_end = inclusive ? std::min(right, w - 1) : std::min(right, w);
    auto within = [inclusive](long long i, double end) { return inclusive ? i <= end : i < end; };
    auto column = [&](double x) {
        // A side outside the image is left out, not moved to the border; the negated test also
        // drops NaN.
        if (!(x >= 0 && x < w)) return;
        for (long long y = first_index(top); within(y, row_end); ++y)
            image.set_pixel(static_cast<int>(truncated(x)), static_cast<int>(y), static_cast<unsigned int>(value));
    };
    auto row = [&](double y) {
        if (!(y >= 0 && y < h)) return;
        for (long long x = first_index(left); within(x, column_end); ++x)
            image.set_pixel(static_cast<int>(x), static_cast<int>(truncated(y)), static_cast<unsigned int>(value));
    };
    column(left);
    row(top);
    // The right and bottom sides lie at the box values themselves in both modes. When exclusive, a
    // box of right 8 and bottom 6 therefore leaves the corner pixel (8, 6) undrawn.
    column(right);
    row(bottom);
}

}  // namespace

void draw_rectangle(Image& image, const double box[4], int value) { draw_sides(image, box, value, true); }

// Replaces only the pixels equal to matched_value, from left and top up to but excluding right and
// bottom, then draws the sides.
void fill_and_draw_rectangle(Image& image, const double box[4], int side_value, int matched_value,
                             int replacement_value) {
    const double right = box[0], bottom = box[1], left = box[2], top = box[3];
    const double column_end = std::min(right, static_cast<double>(image.width()));
    const double row_end = std::min(bottom, static_cast<double>(image.height()));
    const unsigned int matched = static_cast<unsigned int>(matched_value);
    for (long long x = first_index(left); x < column_end; ++x)
        for (long long y = first_index(top); y < row_end; ++y)
            if (image.get_pixel(static_cast<int>(x), static_cast<int>(y)) == matched)
                image.set_pixel(static_cast<int>(x), static_cast<int>(y), static_cast<unsigned int>(replacement_value));
    // Drawn after the fill, so the sides win where they overlap it, and a side_value equal to
    // matched_value is not replaced.
    draw_sides(image, box, side_value, false);
}

}  // namespace common
