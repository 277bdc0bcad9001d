// Slope images of grey images: relief images seen from one direction or a fan of directions,
// a table of slope directions in degrees, the conversion of a pair of slope-component images
// (bytes around an offset) to magnitude and direction bytes and back, and a clipped difference.
//
// Results are new grey images of the input's size and resolutions. Values truncate toward zero
// and bytes keep the low eight bits of what is stored into them. Inputs must be grey (throws
// geometric::Geometricexception otherwise); a second input must be at least as large as the first.
#pragma once

#include <boost/shared_ptr.hpp>

#include <utility>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace common {

using ImagePair = std::pair<boost::shared_ptr<BasicImage>, boost::shared_ptr<BasicImage>>;

// Relief seen from angle degrees: with c, s its cosine and sine, v = dx c + dy s for the forward
// differences dx = p(x + 1, y) - p(x, y) and dy = p(x, y + 1) - p(x, y); the pixel is 0 where
// v < 0, else trunc(v * 255 / (255 (|c| + |s|))). The last row and column are 0.
OVELIN_API boost::shared_ptr<BasicImage> directional_gradient_image(const Image& image, double angle);

// n relief images for the angles i * 360 / n, from the central differences gx = p(x + 1, y) -
// p(x - 1, y) and gy = p(x, y + 1) - p(x, y - 1) (0 on the outer ring), so the first and last
// rows and columns are 0. images is resized to n; n < 1 leaves it empty.
OVELIN_API void directional_gradient_images(const Image& image, std::vector<boost::shared_ptr<BasicImage>>& images,
                                            int n);

// directions[x][y] for the inner pixels, from the central differences: -1 where both are 0, 90 or
// 270 where gx is 0 and gy positive or negative, else trunc(atan(gy / gx) in degrees), plus 360
// when negative (opposite slopes fold together). The table is resized to width columns of height
// cells, new cells -1; cells it held keep their values, border cells are never computed.
OVELIN_API void gradient_direction_map(const Image& image, std::vector<std::vector<int>>& directions);

// With u = a - offset and v = b - offset: magnitude trunc(sqrt(u^2 + v^2)) and direction
// trunc(atan2(v, u) in [0, 2 pi) * 40.74366543152252) (a turn in 256 steps, a little short).
OVELIN_API ImagePair gradient_to_polar(const Image& horizontal, const Image& vertical, int offset);

// With a = direction * 0.024543692606171875 radians: horizontal trunc(offset + cos(a) * magnitude)
// and vertical trunc(offset + sin(a) * magnitude).
OVELIN_API ImagePair polar_to_gradient(const Image& magnitude, const Image& direction, int offset);

// a - b, or 0 where that is negative.
OVELIN_API boost::shared_ptr<BasicImage> subtract_images(const Image& a, const Image& b);

}  // namespace common
