// TextLineCreator: turns the eignpoint groups of a page (one group a text line) into
// straight text lines, rates them and orders pairs of them for the horizontal
// vanishing-point solver.
//
// The feature registration calls it at the start of its horizontal vanishing-point search
// with the merged groups and keeps the returned flag.
#pragma once

#include <utility>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

class OVELIN_API TextLineCreator {
public:
    TextLineCreator() = default;
    TextLineCreator(const TextLineCreator&) = default;
    TextLineCreator(TextLineCreator&&) = default;
    TextLineCreator& operator=(const TextLineCreator&) = default;
    TextLineCreator& operator=(TextLineCreator&&) = default;
    ~TextLineCreator() = default;

    // lines is resized to one line per group, line i the TextLine fitted to group i; weights
    // is replaced by the lines' self weights (obtain_line_self_weighting of their ratings);
    // pairs receives the natural priority pairs of a default PrioritySelector over those
    // weights and the lines' mean heights. True when the mean rating value (the spread of the
    // inliers about their line) is at most 1.0; no groups give no lines and true.
    static bool formulate_text_line(const std::vector<std::vector<Geocoordinate<float>>>& groups,
                                    std::vector<GeolineBase>& lines, std::vector<double>& weights,
                                    std::vector<std::pair<int, int>>& pairs);
};

}  // namespace geometric
