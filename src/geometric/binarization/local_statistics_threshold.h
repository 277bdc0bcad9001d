// Thresholding by local statistics, shared by the textbook Sauvola ('s') and Wolf ('w')
// binarizations: a threshold per pixel of the full-window zone, copied out to the margins.
//
//   's': T = k m 0.0078 s + (1 - k) m
//   'w': T = m + k (s / R - 1) (m - M), M the page's darkest value, R the largest deviation
// A pixel is black when its grey value is below its threshold.
#pragma once

#include "common/image/image.h"
#include "geometric/binarization/image_matrix.h"

namespace geometric {

// Sets the black bits of output (zero-filled binary, the grey page's size) from the window
// wx x wy statistics of grey. Rows above and below the zone (where the window does not fit)
// take the thresholds of the nearest zone row, columns left and right of it those of the
// zone's first and last column; a page with no zone stays white. surface, when given (the
// page's size), receives every pixel's threshold. Throws Geometricexception for a mode other
// than 's' or 'w', a window side below 1, or an output or surface of another size;
// std::bad_alloc when the statistics do not fit.
void threshold_by_local_statistics(const common::Image& grey, common::BasicImage& output, char mode, double k,
                                   int windowWidth, int windowHeight, Image<double>* surface);

// Writes output row y: column x takes thresholds[x - first] for first <= x <= last, the
// first threshold left of it and the last right of it.
void binarize_row_with_thresholds(int y, const unsigned char* grey, const double* thresholds, int first, int last,
                                  common::BasicImage& output, Image<double>* surface);

}  // namespace geometric
