// Edge analyzers of the corner factory: the second part of the bounding-edge pipeline, which
// finds the page's four bounding lines in the 1-bit image an edge extractor made. The corner
// estimator (boundingline_corners_estimators.h) intersects and judges them.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pagesides/bounding_lines.h"

namespace geometric_test {

class OVELIN_API EdgeAnalyzer {
public:
    virtual ~EdgeAnalyzer();

    // Appends the page's sides to lines.lines_. Negative: no page found; otherwise four lines,
    // one per position, when the analyzer found the page.
    virtual std::int32_t extract_bounding_lines(const common::Image& edges, BoundingLines& lines) const = 0;
};

// The boundary pixels of the edge image's large blobs through the Hough transform.
class OVELIN_API HoughEdgeAnalyzer : public EdgeAnalyzer {
public:
    // 1 when the Hough transform formed all four sides, else -1 (the sides it did form stay
    // in lines). Throws std::bad_cast when edges is not a BasicImage.
    std::int32_t extract_bounding_lines(const common::Image& edges, BoundingLines& lines) const override;
};

// A placeholder that no factory builds: finds nothing and answers 0.
class OVELIN_API KernelHoughEdgeAnalyzer : public EdgeAnalyzer {
public:
    std::int32_t extract_bounding_lines(const common::Image& edges, BoundingLines& lines) const override;
};

}  // namespace geometric_test
