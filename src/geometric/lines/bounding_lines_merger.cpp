/*
 * Compares every source line with the target lines by position, updates matches in place and holds
 * back the rest until the comparison is over.
 */
#include "geometric/lines/bounding_lines_merger.h"

namespace geometric {

void BoundingLinesMerger::merge_bounding_lines(std::vector<BoundingLine>& target,
                                               const std::vector<BoundingLine>& source) {
    // Appending later keeps source lines from matching each other, so two with the same new
    // position both get in.
    std::vector<const BoundingLine*> unmatched;
    for (const BoundingLine& line : source) {
        bool matched = false;
        for (BoundingLine& kept : target) {
            if (kept.position_ != line.position_) continue;
            matched = true;
            if (kept.segmentLength_ < line.segmentLength_) kept = line;
        }
        if (!matched) unmatched.push_back(&line);
    }
    for (const BoundingLine* line : unmatched) target.push_back(*line);
}

}  // namespace geometric
