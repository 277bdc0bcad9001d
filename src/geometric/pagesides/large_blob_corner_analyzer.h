// LargeBlobCornerAnalyzer: the edge analyzer of corner factories 4 and 5. The contours of the
// edge image's large blobs are sorted into the page's four sides by the blob boundary
// estimation; while that settles nothing, the blobs are dilated one step (closing gaps in a
// broken outline) and estimated again, a bounded number of times. Settled sides whose segments
// cover less than half of their side between its corners give way to the Hough transform's
// four sides of the same image, when it finds them.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pagesides/edge_analyzers.h"

namespace geometric_test {

class OVELIN_API LargeBlobCornerAnalyzer : public EdgeAnalyzer {
public:
    // Dilation steps after the first estimation.
    static constexpr int kMaximumDilations = 3;

    // 0 with the four sides appended to lines (positions 0 to 3, end points upper end first
    // for left and right, left end first for top and bottom) when an estimation settled the
    // page; -1 when none did within kMaximumDilations steps, or earlier when a step left the
    // image as it was (every later pass would find the same). The edge image is not changed.
    // Throws std::bad_cast when edges is not a BasicImage, the image class's allocation texts.
    std::int32_t extract_bounding_lines(const common::Image& edges, BoundingLines& lines) const override;

    // Estimation passes the last call ran (1 to kMaximumDilations + 1).
    int passes() const { return passes_; }

private:
    mutable int passes_ = 0;
};

}  // namespace geometric_test
