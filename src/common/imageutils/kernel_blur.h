// Grey filtering with a kernel of weights given as rows: a whole image blurred into another,
// the same weighted sum at one point, and an iterative correction that undoes a known blur.
//
// The filters work on darkness (255 minus the grey value), so pixels outside the image count as
// white paper. Kernels are applied as a correlation centred on (columns / 2, rows / 2) of the
// kernel, every row read with the first row's number of weights. Images are grey (throws
// geometric::Geometricexception otherwise, and when a kernel row is shorter than its first).
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace common {

// Every target row starts at fill; then, kernel row by kernel row, the weighted darkness of the
// source under that row is subtracted, truncated toward zero and clamped to 0..255 (so each
// kernel row truncates on its own). With fill 255 and weights summing to 1 this is the weighted
// mean with white edges. The target must be grey and at least the source's size (throws
// otherwise); it may be the source.
OVELIN_API void blur_image(const Image& source, Image& target, const std::vector<std::vector<double>>& kernel,
                           int fill);

// 255 minus the weighted darkness under the kernel centred at point (x, y), each tap's position
// truncated toward zero and skipped outside the image; 255 for a kernel without rows. Not
// clamped. The int form sums in 64 bits and saturates to the int range.
OVELIN_API int blur_pixel(const Image& image, const double point[2], const std::vector<std::vector<int>>& kernel);
OVELIN_API double blur_pixel(const Image& image, const double point[2], const std::vector<std::vector<double>>& kernel);

// Starting from the target's own content when it has the observed image's size and type (else
// from a copy of the observed image), each of ceil(iterations) rounds blurs the estimate with
// the kernel and moves every pixel by gain times the observed value minus the blurred one,
// clamped to 0..255 and truncated. The target receives the estimate; returns the last round's
// sum of absolute differences (0 without a round).
OVELIN_API double deblur_image(const Image& observed, BasicImage& target,
                               const std::vector<std::vector<double>>& kernel, double gain, double iterations,
                               int fill);

}  // namespace common
