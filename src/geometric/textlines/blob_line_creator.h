// BlobLineCreator: the lines of a page's slim blobs (the page analysis's vertical
// selection), ordered for the vertical vanishing-point solver so that the chosen lines
// spread across the page, with a verdict on how evenly they cover the page's width.
//
// The feature registration builds one over its page analysis for each search when the
// margin lines give no vertical vanishing point.
#pragma once

#include <utility>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/pageanalysis/pageanalysis.h"
#include "geometric/primitives/geoline_base_points.h"

namespace geometric {

class OVELIN_API BlobLineCreator {
public:
    // Lines were found, but some quarter of the range of their start points' x holds none.
    static constexpr int UNEVEN_BLOB_LINES = 10;

    // The analysis is borrowed.
    explicit BlobLineCreator(const Pageanalysis* analysis) : pageanalysis_(analysis) {}
    BlobLineCreator(const BlobLineCreator&) = default;
    BlobLineCreator& operator=(const BlobLineCreator&) = default;
    ~BlobLineCreator() = default;

    // lines and values come from the analysis's run_slim_blob_searching. Its status 0 (and a
    // null analysis) returns 0 with pairs untouched. Otherwise pairs receives the uniform
    // priority pairs of a default PrioritySelector over the values and the x of each line's
    // first point; the result is UNEVEN_BLOB_LINES when a quarter of those x values' range
    // (bin trunc(4 (x - smallest) / (largest - smallest + 1))) is empty, else the status
    // (1, 2 or 3: the pass of the slim-blob search that found the lines).
    int perform_blob_line_formulation(std::vector<GeolineBasePoints<float>>& lines, std::vector<double>& values,
                                      std::vector<std::pair<int, int>>& pairs) const;

    const Pageanalysis* pageanalysis_;
};

}  // namespace geometric
