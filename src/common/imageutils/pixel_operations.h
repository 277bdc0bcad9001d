// Whole-image pixel operations of the image toolkit: quarter turns into new images, salt
// noise, and row and column projections; beside them the BasicImage members replace_value,
// invert, shift, multiply and and_not (declared with the image class).
//
// Nothing in the engine calls them; the toolkit's strips and the text samples build on them.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace common {

// A new image turned a quarter turn clockwise (height = source width, width = source height,
// the source's type and resolutions): source (x, y) lands at (height - 1 - y, x), so the
// top-left pixel lands at the top-right. Binary rows are turned in 8 x 8 bit blocks and come
// out with clean padding. Throws geometric::Geometricexception on a four-byte or untyped
// image and the image class's message when the new image cannot be allocated.
OVELIN_API boost::shared_ptr<BasicImage> rotate_clockwise(const Image& source);
// The same counter-clockwise: source (x, y) lands at (y, width - 1 - x), the top-left pixel at
// the bottom-left.
OVELIN_API boost::shared_ptr<BasicImage> rotate_counterclockwise(const Image& source);

// For every pixel, rows outer and columns inner, draws from [0, 10000] with Boost.Random's
// uniform integer distribution over an mt19937 seeded 5489 for the call; the pixel is set to
// 1 (black on a binary image) when the draw mod 100 is below percent. Every call marks the
// same positions of images of one size.
OVELIN_API void add_salt_noise(Image& image, int percent);

// Black pixels of each row and of each column (binary: set bits; grey: 0 bytes), the vectors
// resized to the height and the width. Throws the plain text "Function
// horizontal_and_vertical_projection does not work for now on image of type different from
// BasicImage." for any other image class, and geometric::Geometricexception on colour and
// four-byte images.
OVELIN_API void horizontal_and_vertical_projection(const Image& image, std::vector<int>& row_counts,
                                                   std::vector<int>& column_counts);

}  // namespace common
