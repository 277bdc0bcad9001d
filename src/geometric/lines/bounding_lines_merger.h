// BoundingLinesMerger: merges two lists of page-side lines, side by side, keeping the line
// with the longer supporting segment.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line.h"

namespace geometric {

class OVELIN_API BoundingLinesMerger {
public:
    // Every target line whose position a source line shares and whose segment is shorter is
    // replaced by that source line (equal lengths keep the target's). Source lines whose
    // position no target line has are appended afterwards, in source order.
    static void merge_bounding_lines(std::vector<BoundingLine>& target, const std::vector<BoundingLine>& source);
};

}  // namespace geometric
