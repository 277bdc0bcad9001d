// Blurs that turn a binary or grey image into a new, smoothed grey image of its size and
// resolutions: the separable Gaussian blur, the separable box blur, a fixed 3 x 3 smoothing and
// a blur by a kernel of random weights. A grey input gives its bytes; any other type is read as
// binary (a non-zero pixel 0, a zero pixel 255). White (255) surrounds the image.
//
// The threshold search by black ratio blurs binary images with gaussian_blur.
#pragma once

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace common {

// gaussian_blur_xy(image, sigma, sigma, 2).
OVELIN_API boost::shared_ptr<BasicImage> gaussian_blur(const Image& image, double sigma);
// The image in a white margin of trunc(sigma + 1) pixels, convolved with the Gaussian kernel for
// x along the rows and then with the one for y along the columns (kernels of
// make_gaussian_kernels_xy, not normalised: a white page comes out 249 for sigma 2), each pixel
// trunc(min(value, 255)). Taps beyond the margin (an extent above 2) count as 0. Computed a row
// at a time, without the bordered matrix. Throws geometric::Geometricexception unless both
// deviations are positive.
OVELIN_API boost::shared_ptr<BasicImage> gaussian_blur_xy(const Image& image, double sigma_x, double sigma_y,
                                                          int extent);
// The image in a white margin of trunc(sigma + 1) pixels blurred with blur_image by the box row
// kernel, then by the box column kernel (make_box_kernels_xy), fill 255. A deviation below 0.5
// leaves its direction unblurred. Throws for a negative deviation.
OVELIN_API boost::shared_ptr<BasicImage> box_blur_xy(const Image& image, double sigma_x, double sigma_y);
// Grey only (throws otherwise): each inner pixel becomes (its 8 neighbours + 6 x itself) / 14 in
// integers; the first and last rows and columns are copied.
OVELIN_API boost::shared_ptr<BasicImage> smooth_3x3(const Image& image);
// The image in a white margin of n + 1 pixels convolved with an n x n kernel (n = trunc(size),
// at least 1) of weights drawn from RandomGenerator(0, 1000, seed) row by row and divided by their
// sum (a zero sum gives the kernel 1 at its first weight). The same size and seed give the same
// result. Throws for a negative size.
OVELIN_API boost::shared_ptr<BasicImage> random_kernel_blur(const Image& image, double size, int seed);

}  // namespace common
