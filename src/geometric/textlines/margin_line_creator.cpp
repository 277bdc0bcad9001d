/*
 * Finds near-vertical margin lines through the left and right ends of text lines. The ends are
 * grouped by distance, corresponding left and right groups get a common label, and each group is
 * fitted to a line and thinned of unsuitable points. Paired margins are compared in length and
 * lean, then close neighbours are joined and refitted. Groups, lines and labels are matched by
 * position, so a step that drops a group must drop its companions' entries while they are still in
 * use.
 */
#include "geometric/textlines/margin_line_creator.h"

#include <algorithm>
#include <cmath>

#include "geometric/lines/line_weightor.h"
#include "geometric/lines/merged_point_groups.h"
#include "geometric/textlines/corresponding_pairs.h"
#include "geometric/textlines/index_set_union.h"
#include "geometric/textlines/margin_line_fitting.h"
#include "geometric/textlines/point_list_measures.h"

namespace geometric {

namespace {

// Room the membership lists grow by.
constexpr std::size_t kMembershipBlock = 100;

// Removes the entries whose mask entry is false (entries beyond the mask stay), keeping the
// order of the rest.
template <typename T>
void keep_masked(std::vector<T>& values, const std::vector<bool>& keep) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (i >= keep.size() || keep[i]) {
            // Moving an element onto itself could leave it emptied, so entries already in place
            // are left alone.
            if (kept != i) values[kept] = std::move(values[i]);
            ++kept;
        }
    values.resize(kept);
}

std::size_t largest_group(const MarginLineCreator::PointGroups& groups) {
    std::size_t largest = 0;
    for (const MarginLineCreator::PointGroup& group : groups) largest = std::max(largest, group.size());
    return largest;
}

// Restores the two relaxed thresholds when a formulation ends.
class RelaxationScope {
public:
    RelaxationScope(float& disparity, float& ratio)
        : disparity_(disparity), ratio_(ratio), savedDisparity_(disparity), savedRatio_(ratio) {}
    RelaxationScope(const RelaxationScope&) = delete;
    RelaxationScope& operator=(const RelaxationScope&) = delete;
    ~RelaxationScope() {
        disparity_ = savedDisparity_;
        ratio_ = savedRatio_;
    }

private:
    float& disparity_;
    float& ratio_;
    const float savedDisparity_;
    const float savedRatio_;
};

}  // namespace

// The thresholds are copied, so later changes to the constraints do not reach this object. The
// analysis may be null; the text-line ends then serve as margin points themselves.
MarginLineCreator::MarginLineCreator(const MarginConstraints& constraints, int image_width, int image_height,
                                     const Pageanalysis* analysis)
    : minMarginPointCount_(constraints.minMarginPointCount_),
      maxPointDistance_(constraints.maxPointDistance_),
      minKeptPointRatio_(constraints.minKeptPointRatio_),
      maxAngleFromVertical_(constraints.maxAngleFromVertical_),
      maxAngleDisparity_(constraints.maxAngleDisparity_),
      minAwayDispersionProduct_(constraints.minAwayDispersionProduct_),
      maxLinkDistance_(constraints.maxLinkDistance_),
      minGroupPointCount_(constraints.minGroupPointCount_),
      frameMargin_(constraints.frameMargin_),
      maxMergeGap_(constraints.maxMergeGap_),
      minLengthRatio_(constraints.minLengthRatio_),
      minMarginSeparationRatio_(constraints.minMarginSeparationRatio_),
      imageWidth_(image_width),
      imageHeight_(image_height),
      pageanalysis_(analysis) {}

// True when at least two margins remain and, if exactly two, they stand far enough apart. False
// does not mean empty outputs: a lone margin is handed out with weight 1, and the merged results
// are already stored when the last two checks run.
bool MarginLineCreator::perform_margin_line_formulation(const PointGroups& text_lines, PointGroups& margin_groups,
                                                        std::vector<GeolineBase>& lines, std::vector<double>& weights) {
    // Has to come before the relaxation further down, so that on any return the next call starts
    // from the configured thresholds.
    const RelaxationScope scope(maxAngleDisparity_, minLengthRatio_);

    PointGroups left_ends;
    PointGroups right_ends;
    std::vector<std::pair<int, int>> pairs;
    if (!identify_left_right_eignpoints(text_lines, left_ends, right_ends, pairs)) return false;

    std::vector<int> left_indicator;
    std::vector<int> right_indicator;
    obtain_unique_margin_line_pair_indicator(pairs, left_indicator, static_cast<int>(left_ends.size()), right_indicator,
                                             static_cast<int>(right_ends.size()));
    PointGroups left_points;
    PointGroups right_points;
    formulate_margin_points(left_ends, left_points, LEFT_MARGIN);
    formulate_margin_points(right_ends, right_points, RIGHT_MARGIN);

    PointGroups left;
    PointGroups right;
    std::vector<GeolineBase> left_lines;
    std::vector<GeolineBase> right_lines;
    eleminate_margin_points(left_points, left_indicator, left, left_lines, LEFT_MARGIN);
    eleminate_margin_points(right_points, right_indicator, right, right_lines, RIGHT_MARGIN);

    if (left.size() + right.size() < 2) {
        // A single margin is still worth handing out; with none there is no line to weigh.
        if (left.size() == 1) {
            lines.push_back(left_lines.front());
            margin_groups = left;
        }
        if (right.size() == 1) {
            lines.push_back(right_lines.front());
            margin_groups = right;
        }
        if (left.size() + right.size() == 1) weights.push_back(1.0);
        return false;
    }

    // The smaller of the two sides' largest groups decides, so an empty side prevents relaxation.
    // With a minimum of 5, each side needs a group of at least 11 points; limits of 15 degrees and
    // 0.5 then become 20 and 0.4.
    const std::size_t longest = std::min(largest_group(left), largest_group(right));
    if (longest > 2 * static_cast<std::size_t>(std::max(minMarginPointCount_, 0))) {
        maxAngleDisparity_ += 5.0f;
        minLengthRatio_ -= 0.1f;
    }
    if (!compare_neighboring_margin_length_threshold(left, left_lines, left_indicator, right, right_lines,
                                                     right_indicator))
        return false;

    PointGroups joined = std::move(left);
    joined.insert(joined.end(), right.begin(), right.end());
    std::vector<GeolineBase> joined_lines = std::move(left_lines);
    joined_lines.insert(joined_lines.end(), right_lines.begin(), right_lines.end());
    merge_margin_lines(joined, joined_lines, margin_groups, lines, weights);

    if (lines.size() < 2) return false;
    // Two lines are compared where they cross the row y = 0, at x = -c / a. With a width of 1000
    // and a ratio of 0.2, a gap under 200 is refused; three or more lines skip this test.
    if (lines.size() == 2) {
        const float x0 = static_cast<float>(-lines[0].c / lines[0].a);
        const float x1 = static_cast<float>(-lines[1].c / lines[1].a);
        if (std::fabs(x0 - x1) < static_cast<float>(imageWidth_) * minMarginSeparationRatio_) return false;
    }
    return true;
}

// Each non-empty text line gives one end to each side, and the member lists record which text
// lines fed each group. Two groups in total are enough for true, even on the same side.
bool MarginLineCreator::identify_left_right_eignpoints(const PointGroups& text_lines, PointGroups& left,
                                                       PointGroups& right,
                                                       std::vector<std::pair<int, int>>& pairs) const {
    left.clear();
    right.clear();
    std::vector<std::vector<int>> left_members(kMembershipBlock);
    std::vector<std::vector<int>> right_members(kMembershipBlock);
    auto join =
        [this](const Geocoordinate<float>& end, PointGroups& groups, std::vector<std::vector<int>>& members, int line) {
        const std::size_t group = static_cast<std::size_t>(add_point_to_margin_group(end, groups));
        if (group >= members.size()) members.resize(members.size() + kMembershipBlock);
        members[group].push_back(line);
    };
    for (std::size_t t = 0; t < text_lines.size(); ++t) {
        if (text_lines[t].empty()) continue;
        Geocoordinate<float> left_end;
        Geocoordinate<float> right_end;
        obtain_leftmost_rightmost_points(text_lines[t], left_end, right_end);
        join(left_end, left, left_members, static_cast<int>(t));
        join(right_end, right, right_members, static_cast<int>(t));
    }
    left_members.resize(left.size());
    right_members.resize(right.size());

    // The same mask is applied to the member lists, otherwise the pairs found next would refer to
    // the wrong groups.
    keep_masked(left_members, eliminate_small_point_array(left, minGroupPointCount_));
    keep_masked(right_members, eliminate_small_point_array(right, minGroupPointCount_));
    CorrespondingPairs().search_corresponding_margins(left_members, right_members, pairs);
    return left.size() + right.size() >= 2;
}

// Joins the point to the first group in reach, not to the nearest. With a limit of 60, a point 50
// from group 0 and 5 from group 1 goes to group 0. Groups are not joined with each other here, so
// the result depends on the order of the text lines.
int MarginLineCreator::add_point_to_margin_group(const Geocoordinate<float>& point, PointGroups& groups) const {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].empty()) continue;
        float distance = 0.0f;
        int index = 0;
        point.nearest_distance(groups[i], distance, index);
        if (distance < maxLinkDistance_) {
            groups[i].push_back(point);
            return static_cast<int>(i);
        }
    }
    groups.push_back(PointGroup{point});
    return static_cast<int>(groups.size() - 1);
}

// Returns the mask it applied, so that the caller can filter lists parallel to the groups.
std::vector<bool> MarginLineCreator::eliminate_small_point_array(PointGroups& groups, int minimum) const {
    std::vector<bool> keep(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i)
        keep[i] = static_cast<long long>(groups[i].size()) >= static_cast<long long>(minimum);
    keep_masked(groups, keep);
    return keep;
}

// Groups with equal labels are compared later; all labels start out distinct. With two groups a
// side, left is {0, 1} and right {2, 3}. Pair (0, 1) gives both its groups 5, and a further pair
// (0, 0) passes that 5 on to right group 0.
void MarginLineCreator::obtain_unique_margin_line_pair_indicator(const std::vector<std::pair<int, int>>& pairs,
                                                                 std::vector<int>& left_indicator, int left_count,
                                                                 std::vector<int>& right_indicator, int right_count) {
    left_count = std::max(left_count, 0);
    right_count = std::max(right_count, 0);
    left_indicator.resize(static_cast<std::size_t>(left_count));
    right_indicator.resize(static_cast<std::size_t>(right_count));
    for (int i = 0; i < left_count; ++i) left_indicator[static_cast<std::size_t>(i)] = i;
    for (int j = 0; j < right_count; ++j) right_indicator[static_cast<std::size_t>(j)] = left_count + j;

    const int base = left_count + right_count;
    int fresh = base + 1;
    for (const std::pair<int, int>& pair : pairs) {
        if (pair.first < 0 || pair.first >= left_count || pair.second < 0 || pair.second >= right_count) continue;
        int& l = left_indicator[static_cast<std::size_t>(pair.first)];
        int& r = right_indicator[static_cast<std::size_t>(pair.second)];
        // A label of base or more came from an earlier pair and is reused, the left one first.
        // Fresh labels start at base + 1 and so cannot equal a starting label.
        const int label = l >= base ? l : r >= base ? r : fresh++;
        l = label;
        r = label;
    }
}

void MarginLineCreator::formulate_margin_points(const PointGroups& groups, PointGroups& margin_points,
                                                MarginDir side) const {
    if (pageanalysis_ == nullptr) {
        margin_points = groups;
        return;
    }
    PointGroups corners(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (side == LEFT_MARGIN) pageanalysis_->obtain_regular_text_bottom_left(groups[i], corners[i]);
        else pageanalysis_->obtain_regular_text_bottom_right(groups[i], corners[i], frameMargin_);
        // The analysis answers (0, 0) for a point that lies in no text blob: such a point
        // has no corner and would pull the margin to the image's origin.
        PointGroup& group = corners[i];
        group.erase(std::remove(group.begin(), group.end(), Geocoordinate<float>(0.0f, 0.0f)), group.end());
    }
    // A group that lost all its points stays as an empty entry, because its position must still
    // match its label; verify_vertical_margin_line rejects it later.
    margin_points = std::move(corners);
}

bool MarginLineCreator::eleminate_margin_points(const PointGroups& groups, std::vector<int>& indicator,
                                                PointGroups& surviving, std::vector<GeolineBase>& lines,
                                                MarginDir side) const {
    PointGroups kept_groups;
    std::vector<GeolineBase> kept_lines;
    std::vector<bool> keep(groups.size(), false);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Verification erases points, so it works on a copy, and the thinned copy is what
        // survives.
        PointGroup points = groups[i];
        GeolineBase line;
        if (!verify_vertical_margin_line(points, line, side)) continue;
        kept_groups.push_back(std::move(points));
        kept_lines.push_back(line);
        keep[i] = true;
    }
    surviving = std::move(kept_groups);
    lines = std::move(kept_lines);
    // An indicator entry of no group goes too.
    keep.resize(std::max(keep.size(), indicator.size()), false);
    // The comparison of both sides reads label i for group i, so the labels shrink with the
    // groups.
    keep_masked(indicator, keep);
    return true;
}

// Fits first, then removes the points far from the line and those near the image's edge. The
// points may be altered even when the answer is false. The line stays the fit to all incoming
// points; merge_margin_lines refits it to those left.
bool MarginLineCreator::verify_vertical_margin_line(PointGroup& points, GeolineBase& line, MarginDir side) const {
    if (points.empty()) return false;
    line = fit_margin_line(points);
    if (std::fabs(static_cast<float>(line.angle()) - 90.0f) > maxAngleFromVertical_) return false;
    float kept_share = 0.0f;
    if (!verify_point_dispersion(points, line, kept_share)) return false;
    float away_share = 0.0f;
    verfiy_point_away_frame(points, side, away_share);
    // The away share is taken of the points the dispersion test left, so the product is the share
    // of the original points still present. From 10 points, 8 near the line and 6 of those away
    // from the edge give 0.8 * 0.75 = 0.6. That passes a limit of 0.5 but fails the next test, as
    // 0.75 is below 0.8 and 6 below 7.
    if (away_share * kept_share < minAwayDispersionProduct_) return false;
    return !(away_share < 0.8f && points.size() < 7);
}

bool MarginLineCreator::verify_point_dispersion(PointGroup& points, const GeolineBase& line, float& kept_share) const {
    const double deviation = calculate_point_line_distance_deviation(line, points);
    // With maxPointDistance_ at 5, groups of up to 10 points may deviate by 10, larger ones by 15.
    const float limit = points.size() < 11 ? maxPointDistance_ + maxPointDistance_ : 3.0f * maxPointDistance_;
    if (deviation > limit) return false;

    kept_share = 0.0f;
    const std::size_t before = points.size();
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&](const Geocoordinate<float>&
                                        p) { return line.distance_to_point(p.x, p.y) > maxPointDistance_; }),
                 points.end());
    // More than the minimum has to remain: at 5, a group of 5 fails and one of 6 goes on.
    if (static_cast<long long>(points.size()) <= static_cast<long long>(minMarginPointCount_)) return false;
    kept_share = static_cast<float>(points.size()) / static_cast<float>(before);
    return kept_share > minKeptPointRatio_;
}

// Drops the points close to the image edge on the margin's own side. With a width of 1000 and a
// frame margin of 10, a left margin keeps x above 10 and a right one x below 989.
void MarginLineCreator::verfiy_point_away_frame(PointGroup& points, MarginDir side, float& away_share) const {
    const float right_edge = static_cast<float>(imageWidth_ - 1);
    auto away = [&](const Geocoordinate<float>& p) {
        return side == LEFT_MARGIN ? p.x - frameMargin_ > 0.0f : p.x + frameMargin_ < right_edge;
    };
    const std::size_t before = points.size();
    points.erase(std::remove_if(points.begin(), points.end(), [&](const Geocoordinate<float>& p) { return !away(p); }),
                 points.end());
    away_share = before == 0 ? 0.0f : static_cast<float>(points.size()) / static_cast<float>(before);
}

// Compares the left and right margins that share a label and marks the much shorter or the more
// leaning one. The marks take effect once some pair passes the length test. If every pair is too
// unequal, no group is removed, and the answer is false unless the last ratio was 0.
bool MarginLineCreator::compare_neighboring_margin_length_threshold(
    PointGroups& left, std::vector<GeolineBase>& left_lines, const std::vector<int>& left_indicator, PointGroups& right,
    std::vector<GeolineBase>& right_lines, const std::vector<int>& right_indicator) const {
    if (left.empty() || right.empty()) return true;
    // Groups, lines and labels go together; none is read past the shortest of a side.
    const std::size_t left_count = std::min({left.size(), left_lines.size(), left_indicator.size()});
    const std::size_t right_count = std::min({right.size(), right_lines.size(), right_indicator.size()});
    const std::vector<double> left_heights = calculate_group_heights(left);
    const std::vector<double> right_heights = calculate_group_heights(right);

    // Lowered for each balanced pair of this comparison only.
    float length_ratio_limit = minLengthRatio_;
    bool changed = false;
    double last = 0.0;
    std::vector<bool> drop_left(left.size(), false);
    std::vector<bool> drop_right(right.size(), false);
    for (std::size_t i = 0; i < left_count; ++i) {
        for (std::size_t j = 0; j < right_count; ++j) {
            if (left_indicator[i] != right_indicator[j]) continue;
            const bool right_is_shorter = right_heights[j] <= left_heights[i];
            const double shorter = std::min(left_heights[i], right_heights[j]);
            const double longer = std::max(left_heights[i], right_heights[j]);
            const std::size_t fewer = std::min(left[i].size(), right[j].size());
            const std::size_t more = std::max(left[i].size(), right[j].size());
            const double count_ratio = more == 0 ? 0.0 : static_cast<double>(fewer) / static_cast<double>(more);
            const double length_ratio = longer == 0.0 ? 1.0 : shorter / longer;
            last = length_ratio;
            // The lower limit also holds for later pairs: from 0.5, two balanced pairs in a row
            // are judged at 0.4 and 0.3. Groups of 6 and 10 points are balanced, at 0.6.
            if (count_ratio > 0.5) length_ratio_limit -= 0.1f;
            if (length_ratio < length_ratio_limit) {
                (right_is_shorter ? drop_right[j] : drop_left[i]) = true;
                continue;
            }
            const double left_lean = std::fabs(90.0 - left_lines[i].angle());
            const double right_lean = std::fabs(90.0 - right_lines[j].angle());
            last = std::fabs(left_lean - right_lean);
            // Lean ignores direction, so 80 and 100 degrees count as equal. At a limit of 15, a
            // left margin at 85 and a right one at 112 lean 5 and 22, and the right one is
            // dropped.
            if (last > maxAngleDisparity_) (left_lean > right_lean ? drop_left[i] : drop_right[j]) = true;
            changed = true;
        }
    }
    if (changed) {
        drop_left.flip();
        drop_right.flip();
        const std::vector<bool>& keep_left = drop_left;
        const std::vector<bool>& keep_right = drop_right;
        // The labels are not filtered along, so they may no longer match the groups by position
        // after this call.
        keep_masked(left, keep_left);
        keep_masked(left_lines, keep_left);
        keep_masked(right, keep_right);
        keep_masked(right_lines, keep_right);
    }
    // When no labels matched, last is still 0, and the unpaired margins are passed on as a
    // success.
    if (last == 0.0) changed = true;
    return changed;
}

// Joins margins that cross the image's middle row close together and fits each resulting group
// anew. Left and right margins are treated alike, so one of each can be joined. The output groups
// and lines are replaced and share one order.
void MarginLineCreator::merge_margin_lines(const PointGroups& groups, const std::vector<GeolineBase>& lines,
                                           PointGroups& merged_groups, std::vector<GeolineBase>& merged_lines,
                                           std::vector<double>& weights) const {
    std::vector<std::pair<float, int>> crossings;
    formulate_coordinates_with_index(lines, crossings);
    std::vector<std::set<int>> sets;
    PointGroups merged;
    if (formulate_merged_groups(crossings, sets)) obtain_merged_point_groups(sets, groups, merged);
    else merged = groups;

    std::vector<GeolineBase> fitted(merged.size());
    std::vector<LineWeightor> ratings(merged.size());
    for (std::size_t k = 0; k < merged.size(); ++k) {
        // Refitted even when nothing was joined, because the incoming lines were fitted before
        // unsuitable points were removed.
        fitted[k] = fit_margin_line(merged[k]);
        ratings[k].value = calculate_point_line_distance_deviation(fitted[k], merged[k]);
        ratings[k].point_count = static_cast<int>(merged[k].size());
        ratings[k].angle = static_cast<float>(fitted[k].angle());
    }
    obtain_line_self_weighting(ratings, weights);
    merged_groups = std::move(merged);
    merged_lines = std::move(fitted);
}

void MarginLineCreator::formulate_coordinates_with_index(const std::vector<GeolineBase>& lines,
                                                         std::vector<std::pair<float, int>>& crossings) const {
    const float middle = static_cast<float>(imageHeight_) * 0.5f;
    crossings.clear();
    crossings.reserve(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const GeolineBase& line = lines[k];
        // The index travels along because sorting loses the line's position. At a height of 1000
        // the row is 500, and the line x - 0.1 y - 50 = 0 crosses it at 100.
        crossings.emplace_back(static_cast<float>(-(line.b * middle + line.c) / line.a), static_cast<int>(k));
    }
    // A line along the middle row (a = 0) crosses it nowhere: it sorts last and links to
    // nothing.
    auto key = [](float x) { return std::isnan(x) ? HUGE_VALF : x; };
    // Comparing NaN directly would break the strict ordering stable_sort requires, hence the key.
    std::stable_sort(crossings.begin(), crossings.end(),
                     [&](const std::pair<float, int>& l, const std::pair<float, int>& r) {
        return key(l.first) < key(r.first);
    });
}

// Needs sorted crossings, as only neighbours are compared. Links chain: with a gap limit of 10,
// crossings at 100, 108 and 115 give two links that share the middle margin, so all three end up
// in one set although the outer two are 15 apart.
bool MarginLineCreator::formulate_merged_groups(const std::vector<std::pair<float, int>>& crossings,
                                                std::vector<std::set<int>>& sets) const {
    std::vector<std::vector<int>> links;
    for (std::size_t k = 1; k < crossings.size(); ++k)
        if (crossings[k].first - crossings[k - 1].first < maxMergeGap_)
            links.push_back({crossings[k - 1].second, crossings[k].second});
    if (links.empty()) return false;
    merge_index_sets(links, sets);
    return true;
}

}  // namespace geometric
