// EignpointsMerger: joins the point groups of EignpointsCluster that continue one text line
// across a gap, typically between columns or words set far apart. For every group it
// follows the text to the right of its last point through the page analysis, and pairs it
// with the first group whose left end starts near there on the same line; pairs are united
// transitively and their points concatenated. It also records the extreme ends of the text
// lines, which the feature registration's corner search uses.
//
// Made for one clustering of the feature registration and read right after; quadratic in
// the number of groups.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/pageanalysis/pageanalysis.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/textlines/eignpoints_merger_constraints.h"

namespace geometric {

class OVELIN_API EignpointsMerger {
public:
    // The analysis is borrowed; without one (null) every line continues at its own last point.
    EignpointsMerger(const Pageanalysis* analysis, const EignpointsMergerConstraints& constraints);
    EignpointsMerger(const EignpointsMerger&) = default;
    EignpointsMerger& operator=(const EignpointsMerger&) = default;
    ~EignpointsMerger() = default;

    // Fewer than two groups: false, merged and the end points untouched. Otherwise the end
    // points are set and merged receives the groups, each set of joined groups as one group
    // (its members' points in index order) at the place of its first member; true.
    //
    // Group i continues at the text end found right of its last point; group j (the first
    // in order) continues it when its left end lies within maxEndDistance_ of there and the
    // two groups' lines, at that column, are less than maxLineOffset_ apart in y. A group
    // whose own left end lies that near is passed over; so is an end that lies in no text.
    bool perform_eignpoint_group_merge(const std::vector<std::vector<Geocoordinate<float>>>& groups,
                                       std::vector<std::vector<Geocoordinate<float>>>& merged);

    // left and right ends of each group (obtain_leftmost_rightmost_points), and for each
    // group the bottom-right corner of the text that continues its line to the right
    // (Pageanalysis::obtain_regular_text_bottom_right with the eignpoint distance as gap),
    // (0, 0) when its right end lies in no regular blob. Groups must not be empty.
    void obtain_eignpoints_on_margins(const std::vector<std::vector<Geocoordinate<float>>>& groups,
                                      std::vector<Geocoordinate<float>>& left_ends,
                                      std::vector<Geocoordinate<float>>& right_ends,
                                      std::vector<Geocoordinate<float>>& continuations) const;

    EignpointsMergerConstraints constraints_;
    const Pageanalysis* pageAnalysis_;
    // Text ends: the highest and the lowest line end (left ends first, a right end only when
    // strictly beyond), the leftmost left end and the rightmost right end.
    Geocoordinate<float> topPoint_;
    Geocoordinate<float> bottomPoint_;
    Geocoordinate<float> leftPoint_;
    Geocoordinate<float> rightPoint_;

private:
    void set_text_end_points(const std::vector<Geocoordinate<float>>& left_ends,
                             const std::vector<Geocoordinate<float>>& right_ends);
};

}  // namespace geometric
