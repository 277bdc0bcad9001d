// Random degradations of sample images, the way printing, scanning and photographing degrade
// text: grey values disturbed at random pixels, pixels copied to random nearby places, small
// black offshoots grown from strokes and white gaps cut into them, and an illumination that
// changes across the page.
//
// Each changes the caller's image in place through get_pixel and set_pixel. Randomness comes
// from RandomGenerator objects the call creates with fixed seeds, drawn in a fixed order, so the
// same image and arguments always give the same result. The character-sample and text-line
// renderers jitter their renderings with jitter_pixels.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "common/image/random_generator.h"

namespace common {

// Nothing for images under 3 x 3. Otherwise trunc(h w ratio) times: a column (generator seeded
// 0), a row (seed 1) and an amount in [trunc(-amplitude), trunc(amplitude)] (seed 2) are drawn
// and the pixel becomes its value plus the amount, clamped to 0..255. Throws
// geometric::Geometricexception for an amplitude of 2^30 or more.
OVELIN_API void add_pixel_noise(Image& image, double ratio, double amplitude);

// trunc(h w ratio) times: a pixel (column seed 0, row seed 1) is copied to itself moved by two
// offsets in [-distance, distance] (a generator of seed 0 of its own) when that lands inside the
// image but off row 0 and column 0. Later copies can move values moved before. Throws for a
// distance of 2^30 or more either way.
OVELIN_API void jitter_pixels(Image& image, int distance, double ratio);

// Each pixel scaled by a gain and shifted by an offset that run linearly with its distance r
// from the top-left corner, from the near pair at r = 0 to the far pair at the diagonal's length
// D: gain = (r far_gain + (D - r) near_gain) / D, likewise the offset; trunc(value gain + offset)
// clamped to 0..255.
OVELIN_API void apply_illumination_gradient(Image& image, double far_gain, double far_offset, double near_gain,
                                            double near_offset);

// Nothing for images under 3 x 3. Otherwise, with an inner column, an inner row and a radius in
// 1..4 drawn from three generators of seed 0: trunc(h w density) offshoots grown from the drawn
// pixels, then trunc(h w density / 4) gaps cut, the generators going on from where they were.
OVELIN_API void add_offshoots_and_gaps(Image& image, double density);

// From a black seed (x, y), for each side (left, up, down, right) whose neighbour is white (or
// outside the image) a radius r is drawn and the ring side at distance r searched for a black
// pixel; for each hit a short black line is drawn outward from the ring. Nothing for a white seed
// or one outside the image.
OVELIN_API void add_black_offshoot(Image& image, int x, int y, RandomGenerator& radius);

// The same search; for each hit a white line of thickness 2 is drawn from the seed halfway to the
// hit. A hit whose midpoint is the seed itself cuts nothing.
OVELIN_API void cut_white_gap(Image& image, int x, int y, RandomGenerator& radius);

}  // namespace common
