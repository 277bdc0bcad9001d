// The local statistics kernel of the textbook Sauvola, Wolf and multi-scale binarizations:
// the mean and standard deviation of every pixel's window, cut to the page, in double
// precision from two whole-page integral images.
#pragma once

#include "common/image/image.h"
#include "geometric/binarization/image_matrix.h"

namespace geometric {

// Inclusive sums of the grey values and of their squares over r <= y, c <= x, into two
// arrays of width x height doubles (rows width apart); pixels are unpadded rows from row(0).
void build_integral_images(const common::Image& grey, double* sums, double* squares);

// Mean and deviation of the window of mean's window width x height centred on every pixel
// and cut to the page; both matrices have the page's size. A negative variance counts as 0.
// Throws Geometricexception for a window side below 1 or matrices of another size,
// std::bad_alloc from the integral images.
void compute_local_statistics(const common::Image& grey, Image<double>& mean, Image<double>& deviation);

// The kernel, then ratio = mean / (deviation + 1e-10) at every pixel (ratio of the page's size).
void compute_local_statistics_with_ratio(const common::Image& grey, Image<double>& mean, Image<double>& deviation,
                                         Image<double>& ratio);

}  // namespace geometric
