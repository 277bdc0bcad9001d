// Smoothing kernels of the image toolkit and the convolution of a matrix of doubles: Gaussian
// kernels for x and y (not normalised: their weights come from the fast exponential), a square
// Gaussian kernel, uniform box kernels, and a true convolution that counts zero outside.
//
// The blurs of the toolkit build their kernels here; the font code caches Gaussian kernel
// pairs by sigma. Nothing here touches an image.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/fast_exponential.h"

namespace common {

// Rows of doubles, every row as long as the first. A kernel is a matrix too: a column kernel
// is n rows of one weight, a row kernel one row of n weights.
using Matrix = std::vector<std::vector<double>>;

// The exponential of every Gaussian and Gabor weight: 0 for t < -100, else the double whose
// upper 32 bits are trunc(1512775 t + 1072632447) and whose lower 32 bits are 0; fast_exp(0)
// is 0.9710078239440918.
inline double fast_exp(double t) { return geometric::fast_exponential(t); }

// kx becomes a column kernel for sigma_x and ky a row kernel for sigma_y: with s = sigma / 2 and
// h = trunc(extent s + 1), 2h + 1 weights fast_exp(-i^2 / (2 s^2)) / sqrt(6.28318 s^2) for
// i = -h .. h. Both outputs are cleared first. Throws geometric::Geometricexception unless both
// deviations are positive.
OVELIN_API void make_gaussian_kernels_xy(Matrix& kx, Matrix& ky, double sigma_x, double sigma_y, int extent);
// Both deviations sigma, extent 2 (half width trunc(sigma + 1)).
OVELIN_API void make_gaussian_kernels(Matrix& kx, Matrix& ky, double sigma);
// A square kernel: s = sigma / 2, h = trunc(2 s + 1), weights fast_exp(-(i^2 + j^2) / (2 s^2))
// / (6.28318 s^2), row i, column j. Throws unless sigma is positive.
OVELIN_API void make_gaussian_kernel_2d(Matrix& kernel, double sigma);
// row_kernel becomes one row of trunc(2 sigma_x) weights, column_kernel trunc(2 sigma_y) rows of
// one weight, each weight 1 / count; a deviation below 0.5 gives an empty kernel (one empty row,
// or no rows).
OVELIN_API void make_box_kernels_xy(Matrix& row_kernel, Matrix& column_kernel, double sigma_x, double sigma_y);

// The input convolved with the kernel (rotated by 180 degrees, centred on (rows / 2, columns / 2)
// of the kernel), the input counting as zero outside; the result has the input's size. For each
// cell the products are summed over the kernel rows, then columns, in increasing order. Throws
// geometric::Geometricexception when a row of the input or the kernel is shorter than its first.
OVELIN_API Matrix convolve(const Matrix& input, Matrix kernel);

}  // namespace common
