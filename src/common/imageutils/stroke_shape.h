// How heavy and how ragged the strokes of a sample image are: a copy with its share of black
// pixels scaled, one-pixel notches and bumps smoothed away, and strokes thinned to lines one
// pixel wide. Each returns a new image and leaves the input as it is.
//
// The character-sample and text-line renderers vary the darkness of their samples with
// adjust_black_ratio.
#pragma once

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace common {

// A copy of a binary image whose black ratio r is moved to r * factor (factor below 1, thinner)
// or 1 - (1 - r) / factor (factor 1 or more, heavier) within 0.01, by
// adjust_black_ratio_morphologically with sigma for its final threshold search. Throws
// geometric::Geometricexception on other types.
OVELIN_API boost::shared_ptr<BasicImage> adjust_black_ratio(const Image& image, double factor, int sigma);

// A grey image (a binary input read as black 0, white 255; colour throws) whose inner pixels of
// 0 or 255 are decided by their 3 x 3 neighbourhood: a white notch between black sides turns
// black, a black bump beside white sides turns white, an isolated black pixel stays and a white
// pixel enclosed by black turns black; other values and the border are copied.
OVELIN_API boost::shared_ptr<BasicImage> smooth_binary_edges(const Image& image);

// A binary image of the black pixels (get_pixel 1) thinned to lines: inner pixels (all four side
// neighbours black) are marked, and contour pixels beside a marked one are deleted unless
// is_kept_by_thinning says their neighbourhood keeps them, until nothing is marked or deleted.
OVELIN_API boost::shared_ptr<BasicImage> thin_binary_image(const Image& image);

// The keep rule of the thinning for a neighbourhood code (bits 1 north-west, 2 north, 4
// north-east, 8 east, 16 south-east, 32 south, 64 south-west, 128 west, set where that neighbour
// is black): the contour pixel stays when true. Codes outside 0..255 give false.
OVELIN_API bool is_kept_by_thinning(int code);

}  // namespace common
