/*
 * Joins point groups that continue each other across a gap. A line is fitted to each group and its
 * ends are collected; a group is then paired with another whose left end lies near its
 * continuation point and whose line runs at nearly the same height there. The pairs are united
 * into index sets, from which the merged groups are built. The extreme text points are stored
 * along the way as members.
 */
#include "geometric/textlines/eignpoints_merger.h"

#include <cmath>
#include <set>

#include "geometric/lines/merged_point_groups.h"
#include "geometric/primitives/corrected_dimension.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/textlines/eignpoint_line_fitting.h"
#include "geometric/textlines/index_set_union.h"
#include "geometric/textlines/point_list_measures.h"

namespace geometric {

namespace {

// Solves a x + b y + c = 0 for y. A vertical line has b = 0 and gives an infinite or NaN height,
// which fails the offset test in the merge.
float height_of(const GeolineBase& line, float x) { return static_cast<float>(-(line.a * x + line.c) / line.b); }

}  // namespace

EignpointsMerger::EignpointsMerger(const Pageanalysis* analysis, const EignpointsMergerConstraints& constraints)
    : constraints_(constraints), pageAnalysis_(analysis) {}

void EignpointsMerger::obtain_eignpoints_on_margins(const std::vector<std::vector<Geocoordinate<float>>>& groups,
                                                    std::vector<Geocoordinate<float>>& left_ends,
                                                    std::vector<Geocoordinate<float>>& right_ends,
                                                    std::vector<Geocoordinate<float>>& continuations) const {
    left_ends.assign(groups.size(), Geocoordinate<float>());
    right_ends.assign(groups.size(), Geocoordinate<float>());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        obtain_leftmost_rightmost_points(groups[i], left_ends[i], right_ends[i]);
    }
    if (pageAnalysis_ == nullptr) {
        // The merge indexes continuations by group, so one entry per group is needed; without an
        // analysis the right ends themselves serve.
        continuations = right_ends;
    } else {
        pageAnalysis_->obtain_regular_text_bottom_right(right_ends, continuations, constraints_.eignpointDistance_);
    }
}

// Both lists must be non-empty, which the merge ensures by returning early for fewer than two
// groups. Top and bottom are sought over both lists, with ties going to the left ends; left and
// right each come from their own list.
void EignpointsMerger::set_text_end_points(const std::vector<Geocoordinate<float>>& left_ends,
                                           const std::vector<Geocoordinate<float>>& right_ends) {
    Geocoordinate<float> top = left_ends.front();
    Geocoordinate<float> bottom = left_ends.front();
    Geocoordinate<float> left = left_ends.front();
    for (const Geocoordinate<float>& p : left_ends) {
        if (p.y < top.y) top = p;
        if (p.y > bottom.y) bottom = p;
        if (p.x < left.x) left = p;
    }
    Geocoordinate<float> right_top = right_ends.front();
    Geocoordinate<float> right_bottom = right_ends.front();
    Geocoordinate<float> right = right_ends.front();
    for (const Geocoordinate<float>& p : right_ends) {
        if (p.y < right_top.y) right_top = p;
        if (p.y > right_bottom.y) right_bottom = p;
        if (p.x > right.x) right = p;
    }
    topPoint_ = right_top.y < top.y ? right_top : top;
    bottomPoint_ = right_bottom.y > bottom.y ? right_bottom : bottom;
    leftPoint_ = left;
    rightPoint_ = right;
}

bool EignpointsMerger::perform_eignpoint_group_merge(const std::vector<std::vector<Geocoordinate<float>>>& groups,
                                                     std::vector<std::vector<Geocoordinate<float>>>& merged) {
    const std::size_t n = groups.size();
    // This early return leaves merged and the stored extreme points as they were.
    if (n <= 1) return false;

    std::vector<GeolineBase> lines(n);
    for (std::size_t i = 0; i < n; ++i) fit_adaptive_line(lines[i], groups[i], false, 0.01);

    std::vector<Geocoordinate<float>> left_ends, right_ends, continuations;
    obtain_eignpoints_on_margins(groups, left_ends, right_ends, continuations);
    set_text_end_points(left_ends, right_ends);

    std::vector<std::vector<int>> pairs;
    for (std::size_t i = 0; i < n; ++i) {
        const Geocoordinate<float>& p = continuations[i];
        // A continuation at exactly (0, 0) counts as none: group i then starts no pair but can
        // still be the target of another.
        if (p.x == 0.0f && p.y == 0.0f) continue;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || !(corner_distance(p, left_ends[j]) < constraints_.maxEndDistance_)) continue;
            // Heights are compared on the fitted lines, so a single stray end point does not
            // decide. Lines (0.1, -1, 50) and (0.1, -1, 52) at x = 300 give 80 and 82, an offset
            // of 2.
            if (std::fabs(height_of(lines[j], p.x) - height_of(lines[i], p.x)) < constraints_.maxLineOffset_) {
                pairs.push_back({static_cast<int>(i), static_cast<int>(j)});
                // The first match in index order is taken, so a group starts at most one pair.
                break;
            }
        }
    }

    // A text line in three pieces yields the pairs {0, 1} and {1, 2}, hence the union step before
    // points are joined. True is returned even when no pair was found.
    std::vector<std::set<int>> sets;
    unite_overlapping_index_groups(pairs, sets);
    obtain_merged_point_groups(sets, groups, merged);
    return true;
}

}  // namespace geometric
