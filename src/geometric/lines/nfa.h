// The a contrario validation of the line segment detector: the number of tests of an
// image, the log-gamma approximations, the binomial-tail NFA and the NFA of a rectangle
// over a level-line angle image.
//
// All figures are -log10(NFA); a rectangle is meaningful when its figure exceeds log_eps.
#pragma once

#include "geometric/lines/image_object.h"
#include "geometric/lines/line_segment_rect.h"

namespace geometric {

// log10 of the number of tests of a width x height angle image:
// 5 (log10 W + log10 H) / 2 + log10 11.
double log_number_of_tests(double width, double height);

// Smallest region worth a rectangle: trunc(-logNT / log10 p).
int minimal_region_size(double log_nt, double p);

// ln Gamma(x) for x >= 1: Lanczos up to 15, Windschitl above.
double log_gamma_lanczos(double x);
double log_gamma_windschitl(double x);
double log_gamma(double x);

// -log10(NFA) of k aligned points among n, each aligned with probability p, for 0 <= k <= n
// and 0 < p < 1.
double calculate_nfa(int n, int k, double p, double log_nt);

// -log10(NFA) of a rectangle: its grid points inside the angle image are counted, with
// those aligned with its theta within its prec, and scored with its p.
double calculate_rectangle_nfa(const LineSegmentRect& rect, const ImageObject<double>& angles, double log_nt);

}  // namespace geometric
