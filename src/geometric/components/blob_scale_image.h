// Blob scale images: the blobs of a binary page sorted by pixel count and size into a grey
// map of scale numbers. The blob calculator's scale functions and the multi-scale
// binarization build their maps through it.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/components/connected_component_calculator.h"

namespace geometric {

// Labels binary on the calculator and sorts its blobs for scale number scale of the scales
// base to scaleCount - 1: a blob with fewer than minPixels or more than maxPixels pixels is
// erased from binary (left alone with keepFailingCounts); above base, a blob whose height
// (useHeight) or width is below minSize divided by the scale's factor over base is erased; every
// other blob is painted into scaleImage with the value scale + 1, enlarged by the scale's factor
// over base. Returns 1 when some blob had more than maxPixels pixels, else 0; 0 without
// touching anything when base < 0, scale lies outside base to scaleCount - 1, scaleImage is
// not grey or binary not binary. Scales count 1, 2, 4 ... 32 pixels a side.
OVELIN_API unsigned char make_blob_scale_image(ConnectedComponentCalculator& calculator, double maxPixels,
                                               double minPixels, int scale, common::BasicImage& scaleImage,
                                               common::BasicImage& binary, int base, int minSize, bool useHeight,
                                               int scaleCount, bool keepFailingCounts);

}  // namespace geometric
