// The analysis blobs of the operational registration: every blob of a binary contour image
// that is large in area, width or height, with its traced contour and its box, as the blob
// boundary estimation takes them.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/primitives/geobox.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric_test {

class OVELIN_API AnalysisBlobExtractor {
public:
    // Shares of the image: area, width and height.
    float areaFraction_ = 0.1f;
    float widthFraction_ = 0.05f;
    float heightFraction_ = 0.05f;
    // Carried with the record; the extraction does not read it.
    int reserved_ = 5;

    AnalysisBlobExtractor() = default;
    AnalysisBlobExtractor(const AnalysisBlobExtractor&) = default;
    AnalysisBlobExtractor& operator=(const AnalysisBlobExtractor&) = default;

    // Labels the binary image and, for each blob in label order whose box area reaches
    // height x (width x areaFraction_) or whose box width or height reaches its share of the
    // image (in float), appends its whole traced contour (in trace order) to contours and its
    // box to boxes, so that contour k belongs to box k. Returns 0. Throws std::bad_cast when
    // image is not a BasicImage.
    int extract_analysis_blobs(const common::Image& image,
                               std::vector<std::vector<geometric::Geocoordinate<int>>>& contours,
                               std::vector<geometric::Geobox<int>>& boxes);
};

}  // namespace geometric_test
