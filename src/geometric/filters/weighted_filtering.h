// The 3 x 3 smoothing with a weighted centre that the corner search applies to slightly
// noisy pages before edge detection (weight 4).
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API WeightedFiltering {
public:
    // Filters the grey image `in` into `out`, which becomes a grey image of the same size at
    // 300 x 300 dpi (a wrapped buffer of that byte count is written in place; `out` may be
    // `in`). Every inner pixel becomes (weight * centre + sum of its 8 neighbours) /
    // (weight + 8), truncated toward zero and, for negative weights, clamped to 0..255; the
    // first and last row and column are copies of the input. Throws Geometricexception when
    // `in` is not grey or weight is -8.
    static void perform_filtering_3_by_3(const common::Image& in, common::BasicImage& out, int weight);
    // Does nothing: `out` is left as it was.
    static void perform_filtering_5_by_5(const common::Image& in, common::BasicImage& out, int weight);
};

}  // namespace geometric
