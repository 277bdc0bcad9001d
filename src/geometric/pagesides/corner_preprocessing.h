// The corner search's two ways of turning a grey page into a 1-bit image whose large blobs
// trace the page outline: local-contrast binarization and edge detection adapted to the
// background noise.
//
// The bounding-line creator runs both; the corner engine's edge extractors call them
// directly. Inputs are grey BasicImages; set bits of the outputs are foreground.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API CornerPreprocessing {
public:
    CornerPreprocessing& operator=(const CornerPreprocessing&) { return *this; }

    // Foreground where the page exceeds its window x window box mean by more than the Otsu
    // threshold of that excess (max(page - mean, 0)); no despeckling, the one-pixel frame
    // clear. Throws std::bad_cast when input is not a BasicImage, Geometricexception when it
    // is not grey.
    static void perform_adaptive_binarization(const common::Image& input, common::BasicImage& output, int window);

    // Smooths the input by its background noise s (calculate_background_std): s > 5 a 7 x 7
    // box mean (and strong_smoothing becomes true), s > 3 a 5 x 5 box mean, s > 2 the 3 x 3
    // weighted filter of centre weight 4, else none (strong_smoothing false otherwise); then
    // Canny with thresholds trunc(0.05 mean) and trunc(0.1 mean) of the mean grey level of
    // the image used, trunc(0.04 mean) and trunc(0.08 mean) when it was smoothed. The edges
    // go to output as set bits, dilated `dilations` times by 3 x 3 with the row padding
    // cleared. Returns true. Throws std::bad_cast when input is not a BasicImage,
    // Geometricexception when it is not grey.
    static bool perform_edge_detection(const common::Image& input, common::BasicImage& output, bool& strong_smoothing,
                                       int dilations);
};

}  // namespace geometric
