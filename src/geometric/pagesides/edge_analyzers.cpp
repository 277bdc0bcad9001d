/*
 * Reduces an edge image to the boundary pixels of its few largest blobs and lets a Hough transform
 * form the page's sides from them. The blob limits scale with the image size.
 */
#include "geometric/pagesides/edge_analyzers.h"

#include <vector>

#include "geometric/lines/hough_transform.h"
#include "geometric/pagesides/large_blob_extractor.h"

namespace geometric_test {

EdgeAnalyzer::~EdgeAnalyzer() = default;

std::int32_t HoughEdgeAnalyzer::extract_bounding_lines(const common::Image& edges, BoundingLines& lines) const {
    const int width = edges.width();
    const int height = edges.height();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    geometric::LargeBlobExtractor extractor;
    // The product is taken in float, which avoids integer overflow on large images. For 1000 x 800
    // the limits are area 80000, width 50, height 40 and covered area 200000.
    extractor.minBlobArea_ = 0.1f * (w * h);
    extractor.minBlobWidth_ = 0.05f * w;
    extractor.minBlobHeight_ = 0.05f * h;
    extractor.coveredArea_ = 0.25f * (w * h);
    extractor.maxSelectedBlobs_ = 3;
    std::vector<int> xs, ys;
    extractor.obtain_large_blob(edges, xs, ys, true, false);

    geometric::HoughTransform hough(width, height);
    std::vector<geometric::BoundingLine> candidates;
    bool horizontal = false;
    return hough.get_bounding_lines(xs, ys, lines.lines_, candidates, horizontal) ? 1 : -1;
}

std::int32_t KernelHoughEdgeAnalyzer::extract_bounding_lines(const common::Image&, BoundingLines&) const { return 0; }

}  // namespace geometric_test
