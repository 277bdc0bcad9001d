// Repeated 3 x 3 dilation of a binary page in place, for the page analyses and the edge and
// blob registrations, which label the blobs of the dilated page.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API GeoMorphIterativeDilation {
public:
    GeoMorphIterativeDilation(int iterations, bool clear_padding);
    GeoMorphIterativeDilation& operator=(const GeoMorphIterativeDilation&) = default;

    // Overwrites the pixels of image (the caller's, although the image is passed as const)
    // with iterations_ rounds of: the image together with the pixels that have a black
    // 8-neighbour; the first round keeps only the latter, so a lone pixel becomes a ring.
    // With clearPadding_ the first two columns past the width, where they lie within the
    // stride, are cleared in every row.
    void dilate_image_iterative(const common::BasicImage& image);

    std::int32_t iterations_;
    bool clearPadding_;
};

}  // namespace geometric
