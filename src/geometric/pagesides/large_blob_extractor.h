// The large-blob extractor of the bounding-line creator: a few blobs of a binary page picked
// by area, width and height, handed on as their pixels or boundary pixels for the Hough
// transform.
//
// LargeBlobExtractorPara holds the thresholds in pixels; the extractor is nothing but that
// record. Both take their values from a CornerSearchPara already converted to pixels.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/registration/corner_search_para.h"

namespace geometric {

struct OVELIN_API LargeBlobExtractorPara {
    // Least box area of a candidate blob.
    float minBlobArea_ = 0.0f;
    // A blob wider (taller) than this is taken by the width (height) selection.
    float minBlobWidth_ = 0.0f;
    float minBlobHeight_ = 0.0f;
    // Box area the area selection must cover.
    float coveredArea_ = 0.0f;
    // Most blobs one selection step may hold.
    int maxSelectedBlobs_ = 0;

    LargeBlobExtractorPara() = default;
    LargeBlobExtractorPara(const LargeBlobExtractorPara&) = default;
    LargeBlobExtractorPara& operator=(const LargeBlobExtractorPara&) = default;
    // Minimum blob size, minimum width, minimum height, covered area and blob count.
    LargeBlobExtractorPara& operator=(const CornerSearchPara& para);
};

class OVELIN_API LargeBlobExtractor : public LargeBlobExtractorPara {
public:
    LargeBlobExtractor() = default;
    explicit LargeBlobExtractor(const CornerSearchPara& para);
    LargeBlobExtractor(const LargeBlobExtractor&) = default;
    LargeBlobExtractor& operator=(const LargeBlobExtractor&) = default;

    // Labels the binary image (8-neighbourhood) and selects its blobs whose box area reaches
    // minBlobArea_: by area (select_large_area), then, when that step gave 1 and more than one
    // candidate is left, by width and then by height. Appends to xs and ys, blob by blob in
    // label order, every pixel of each selected blob or, with boundary_only, its traced
    // boundary (without the points in column 1 and row 1); a blob whose box ends at column
    // width - 2 then also loses its points right of column width - 3. True when a blob was
    // selected; false with the lists untouched otherwise. unused has no effect.
    // Throws std::bad_cast when image is not a BasicImage.
    bool obtain_large_blob(const common::Image& image, std::vector<int>& xs, std::vector<int>& ys, bool boundary_only,
                           bool unused);
};

}  // namespace geometric
