// The Canny edge detector of grey pages: a Sobel gradient scaled down by 4, non-maximum
// suppression and hysteresis, into a map that is 255 on edges and 0 elsewhere.
//
// The corner search's preprocessing and contour generation run it with thresholds taken
// from the page's mean grey level, on the magnitude scale 0..180. It does no smoothing of
// its own: callers that want more run AverageFiltering or WeightedFiltering first.
#pragma once

#include <cstddef>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "common/image/kernel_path.h"

namespace geometric {

using CannyAllocate = void* (*)(std::size_t bytes);
using CannyRelease = void (*)(void* block);

class OVELIN_API CannyEdgeDetector {
public:
    // Makes `edges` a grey image of the input's size (stride = width, resolution fields kept)
    // holding the edge map of the grey image `grey`. Candidates are the local maxima of the
    // gradient magnitude across the gradient that reach `low`; the map is 255 on candidates
    // that reach `high` and on those above `low` that a trace from them reaches (a trace
    // examines neighbours 64 steps deep at most), 0 elsewhere. Working memory comes from the
    // runtime heap. Throws Geometricexception when `grey` is not grey and std::bad_alloc when
    // the working memory cannot be had; `edges` is then left as it was. `edges` may be `grey`.
    static void perform_edge_detect(int low, int high, const common::Image& grey, common::BasicImage& edges);
    // The same with the working memory taken from `allocate` and `release` (the map is
    // written into the buffer of `edges`).
    static void perform_edge_detect(int low, int high, const common::Image& grey, common::BasicImage& edges,
                                    CannyAllocate allocate, CannyRelease release);
};

// The detector over raw bytes: grey is rows x columns bytes, row after row. On success (0)
// *edge_map receives a rows x columns map from `allocate`, which the caller releases with
// the matching function, and *candidate_count the number of local maxima left by the
// suppression. Images under 4 rows or 4 columns have no such maxima: their map is all 0.
// Answers -1 when an allocation failed (a map already stored in *edge_map is then the
// caller's to release; its contents are meaningless) and -2, touching nothing, when a
// pointer is null or a size is below 1. Both kernel paths give the same map and count.
int canny_edge_detect_core(CannyAllocate allocate, CannyRelease release, const unsigned char* grey, int rows,
                           int columns, int low, int high, unsigned char** edge_map, int* candidate_count,
                           common::KernelPath path = common::KernelPath::fastest);

}  // namespace geometric
