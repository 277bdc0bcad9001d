// Square Gabor kernels: a sine or cosine wave of a frequency and orientation under a circular
// Gaussian envelope (the fast exponential), as integers scaled by 256 or as doubles divided by
// the envelope's area sigma * 6.283 * sigma.
//
// Entry [r][c] holds the offsets i = r + lo (vertical) and j = c + lo (horizontal), lo =
// trunc(-extent sigma), up to hi = trunc(sigma extent): envelope fast_exp(-(j^2 / sigma^2 +
// i^2 / sigma^2) / 2), phase (j sin(theta) f + i cos(theta) f) * 6.283. The kernel's old rows are
// discarded; a negative sigma * extent gives an empty kernel. Each throws
// geometric::Geometricexception for a sigma of 0 or NaN.
#pragma once

#include <vector>

#include "api/ovelin_export.h"

namespace common {

// trunc(-sin(phase) * envelope * 256); the double form -sin(phase) * envelope / (sigma 6.283 sigma).
OVELIN_API void make_gabor_sine_kernel(std::vector<std::vector<int>>& kernel, double sigma, double frequency,
                                       double theta, double extent);
OVELIN_API void make_gabor_sine_kernel(std::vector<std::vector<double>>& kernel, double sigma, double frequency,
                                       double theta, double extent);
// trunc(cos(phase) * envelope * 256); the double form cos(phase) * envelope / (sigma 6.283 sigma).
OVELIN_API void make_gabor_cosine_kernel(std::vector<std::vector<int>>& kernel, double sigma, double frequency,
                                         double theta, double extent);
OVELIN_API void make_gabor_cosine_kernel(std::vector<std::vector<double>>& kernel, double sigma, double frequency,
                                         double theta, double extent);

}  // namespace common
