// Edge extractors of the corner factory: the first part of the bounding-edge pipeline, which
// turns a grey working image into a 1-bit image whose large blobs trace the page outline.
// An edge analyzer (edge_analyzers.h) reads the result.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric_test {

class OVELIN_API EdgeExtractor {
public:
    virtual ~EdgeExtractor();

    // Fills edges from the grey image (set bits foreground). Answers 0. Throws std::bad_cast
    // when image is not a BasicImage, the library's exception when it is not grey.
    virtual std::int32_t extract_edges(const common::Image& image, common::BasicImage& edges) const = 0;
};

// Noise-adaptive Canny edges, dilated once.
class OVELIN_API CannyEdgeExtractor : public EdgeExtractor {
public:
    std::int32_t extract_edges(const common::Image& image, common::BasicImage& edges) const override;
};

// Local-contrast binarization over a 77-pixel window: what stands above its surroundings.
class OVELIN_API OTSUEdgeExtractor : public EdgeExtractor {
public:
    std::int32_t extract_edges(const common::Image& image, common::BasicImage& edges) const override;
};

}  // namespace geometric_test
