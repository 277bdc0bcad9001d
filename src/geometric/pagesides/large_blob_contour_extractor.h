// The large-blob extractor of the Hough-based edge analysis: every blob of a binary page
// that is large in area, width or height, handed on as its boundary pixels.
//
// Unlike geometric::LargeBlobExtractor it keeps every such blob, without a selection.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric_test {

struct OVELIN_API LargeBlobExtractorPara {
    float minBlobArea_;
    float minBlobWidth_;
    float minBlobHeight_;
    // Carried for the area selection; the extraction does not read it.
    float coveredArea_;
    int maxSelectedBlobs_;

    // 0.1 x width x height, 0.05 x width, 0.05 x height, 0.25 x width x height and 3, in float.
    explicit LargeBlobExtractorPara(const common::Image& image);
    LargeBlobExtractorPara(const LargeBlobExtractorPara&) = default;
    LargeBlobExtractorPara& operator=(const LargeBlobExtractorPara&) = default;
};

class OVELIN_API LargeBlobExtractor : public LargeBlobExtractorPara {
public:
    explicit LargeBlobExtractor(const common::Image& image) : LargeBlobExtractorPara(image) {}
    LargeBlobExtractor(const LargeBlobExtractor&) = default;
    LargeBlobExtractor& operator=(const LargeBlobExtractor&) = default;

    // Labels the binary image and appends to xs and ys, in label order, the traced boundary
    // (without the points in column 1 and row 1) of every blob whose box area, width or height
    // reaches its threshold. True when any blob was kept. Throws std::bad_cast when image is
    // not a BasicImage.
    bool obtain_large_blob(const common::Image& image, std::vector<int>& xs, std::vector<int>& ys);
};

}  // namespace geometric_test
