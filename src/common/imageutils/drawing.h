// Drawing into any image through set_pixel: one-pixel lines (Bresenham), thick lines made of
// parallel one-pixel lines, box outlines, and boxes whose inside has one value replaced.
//
// Points are two doubles x, y; boxes the four doubles x_end, y_end, x_begin, y_begin of the
// black-pixel box. Coordinates are truncated toward zero, never rounded; every pixel is clipped
// on its own, so lines and boxes may reach beyond the image. The value goes to set_pixel as it
// is (1 black in a binary image). Nothing is allocated and nothing thrown.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace common {

// Both end points and the Bresenham pixels between them; equal points draw one pixel.
OVELIN_API void draw_line(Image& image, const double from[2], const double to[2], int value);

// Thickness 1 is draw_line. Otherwise the one-pixel lines from + o to to + o for the offsets o
// walked from a = trunc(n / 2) towards (not reaching) b = a - n, n the perpendicular of the
// thickness's length: thickness 3 across a horizontal line gives the rows -1, 0 and 1, thickness
// 2 the rows -1 and 0. Equal end points draw a square dot of those offsets (thickness t >= 2:
// t x t pixels); a thickness of 0 draws nothing.
OVELIN_API void draw_thick_line(Image& image, const double from[2], const double to[2], int value, int thickness);

// The four sides of the box, bounds included: columns x_begin and x_end over the rows y_begin to
// y_end, rows y_begin and y_end over the columns x_begin to x_end; a side outside the image is
// not drawn, the others are clipped.
OVELIN_API void draw_rectangle(Image& image, const double box[4], int value);

// Inside the half-open box [x_begin, x_end) x [y_begin, y_end), pixels of matched_value become
// replacement_value; then the sides as draw_rectangle draws them but with exclusive upper ends,
// so the corner (x_end, y_end) is never drawn.
OVELIN_API void fill_and_draw_rectangle(Image& image, const double box[4], int side_value, int matched_value,
                                        int replacement_value);

}  // namespace common
