// MarginLineCreator: the page's margin lines, the straight lines through the left ends of
// text lines that start at a common margin and through the right ends of lines that end at
// one, for the vertical vanishing point when the page's sides are not seen.
//
// The end points of the text lines (the merged eignpoint groups) are grouped per side,
// left and right groups that share text lines are paired, each end point is replaced by
// the corner of its text blob, a line is fitted and tested per group, margins that disagree
// with their partner are dropped and margins that run together are merged. The feature
// registration builds one creator per search from its margin constraints, the working
// image's size and its page analysis, and passes the lines, their point groups and weights
// to the margin vanishing-point solver.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/pageanalysis/pageanalysis.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/textlines/margin_constraints.h"

namespace geometric {

enum MarginDir : std::int32_t { LEFT_MARGIN = 0, RIGHT_MARGIN = 1 };

class OVELIN_API MarginLineCreator {
public:
    using PointGroup = std::vector<Geocoordinate<float>>;
    using PointGroups = std::vector<PointGroup>;

    // Copies the constraints; the analysis is borrowed.
    MarginLineCreator(const MarginConstraints& constraints, int image_width, int image_height,
                      const Pageanalysis* analysis);
    MarginLineCreator(const MarginLineCreator&) = default;
    MarginLineCreator& operator=(const MarginLineCreator&) = default;
    ~MarginLineCreator() = default;

    // From the text lines (each with at least one point; empty ones are passed over): true
    // when two or more margin lines far enough apart came out. Once margins of both sides
    // pass their tests, margin_groups, lines and weights are replaced by the merged margins'
    // points, lines and weights (also when the two lines left are too close, which gives
    // false). Otherwise false leaves them untouched, except that a single usable margin in
    // all is still handed out: its line and the weight 1.0 are appended and margin_groups is
    // replaced by its points. The relaxations of maxAngleDisparity_ and minLengthRatio_ for
    // long margins hold for the call only.
    bool perform_margin_line_formulation(const PointGroups& text_lines, PointGroups& margin_groups,
                                         std::vector<GeolineBase>& lines, std::vector<double>& weights);

    // Groups the text lines' left ends (the first point of smallest x) and right ends (the
    // first of largest x) per side, each end joining the first group within
    // maxLinkDistance_ of one of its points; groups of fewer than minGroupPointCount_ points
    // are dropped. left and right are replaced by the groups, pairs receives the pairs of
    // CorrespondingPairs. True when the groups of both sides number two or more together.
    bool identify_left_right_eignpoints(const PointGroups& text_lines, PointGroups& left, PointGroups& right,
                                        std::vector<std::pair<int, int>>& pairs) const;

    // Labels for the left and right groups, paired groups sharing one: left group i starts
    // with i, right group j with left_count + j; each pair (l, r) in order takes the label
    // of l when it is at least left_count + right_count, else that of r when it is, else
    // the next fresh label from left_count + right_count + 1, and gives it to both groups.
    // Pairs naming no group are passed over.
    static void obtain_unique_margin_line_pair_indicator(const std::vector<std::pair<int, int>>& pairs,
                                                         std::vector<int>& left_indicator, int left_count,
                                                         std::vector<int>& right_indicator, int right_count);

    // margin_points is replaced by one group per group, each end point (a bottom centre)
    // replaced by the bottom-left (left side) or bottom-right (right side, gap frameMargin_)
    // corner of the regular text blob holding it; points that lie in no text blob are left
    // out. Without an analysis the groups are copied.
    void formulate_margin_points(const PointGroups& groups, PointGroups& margin_points, MarginDir side) const;

    // The per-margin test of one side: each group's line (fit_margin_line) must lie within
    // maxAngleFromVertical_ of vertical, its points must keep close to it (more than
    // minMarginPointCount_ and more than minKeptPointRatio_ of them within
    // maxPointDistance_, the spread bounded), and they must keep away from the image's side
    // edge. surviving and lines are replaced by the surviving margins' remaining points and
    // lines, and indicator keeps the entries of the surviving margins. Returns true.
    bool eleminate_margin_points(const PointGroups& groups, std::vector<int>& indicator, PointGroups& surviving,
                                 std::vector<GeolineBase>& lines, MarginDir side) const;

    // Compares every left and right margin that share a label: of a pair whose heights
    // differ by more than minLengthRatio_ (lowered by 0.1 for each pair with point counts
    // within a factor of two, within this call) the shorter is marked; of a pair whose
    // deviations from vertical differ by more than maxAngleDisparity_ the steeper-leaning one
    // is marked and the result becomes true. With a true result the marked margins are
    // removed from the groups and lines of their side (the indicators are not changed).
    // True as well when a side has no margin, no pair shares a label, or the last measure
    // taken is exactly 0.
    bool compare_neighboring_margin_length_threshold(PointGroups& left, std::vector<GeolineBase>& left_lines,
                                                     const std::vector<int>& left_indicator, PointGroups& right,
                                                     std::vector<GeolineBase>& right_lines,
                                                     const std::vector<int>& right_indicator) const;

    // Margin lines that cross the image's middle row less than maxMergeGap_ apart are joined
    // (their groups' points pooled at the place of the first member); merged_groups and
    // merged_lines are replaced by the resulting groups and their fitted lines, weights by
    // the lines' self weights.
    void merge_margin_lines(const PointGroups& groups, const std::vector<GeolineBase>& lines,
                            PointGroups& merged_groups, std::vector<GeolineBase>& merged_lines,
                            std::vector<double>& weights) const;

    std::int32_t minMarginPointCount_;
    float maxPointDistance_;
    float minKeptPointRatio_;
    float maxAngleFromVertical_;
    float maxAngleDisparity_;
    float minAwayDispersionProduct_;
    float maxLinkDistance_;
    std::int32_t minGroupPointCount_;
    float frameMargin_;
    float maxMergeGap_;
    float minLengthRatio_;
    float minMarginSeparationRatio_;
    std::int32_t imageWidth_;
    std::int32_t imageHeight_;
    const Pageanalysis* pageanalysis_;

private:
    // The index of the group point joins (appended at its end), or of the new group it
    // starts.
    int add_point_to_margin_group(const Geocoordinate<float>& point, PointGroups& groups) const;
    // One entry per group, true when it holds at least minimum points; the others are
    // removed from groups.
    std::vector<bool> eliminate_small_point_array(PointGroups& groups, int minimum) const;
    // Whether the points keep close to line; points farther than maxPointDistance_ are
    // removed and kept_share gets the share that stays.
    bool verify_point_dispersion(PointGroup& points, const GeolineBase& line, float& kept_share) const;
    // away_share gets the share of points clear of the image's side edge; the others are
    // removed.
    void verfiy_point_away_frame(PointGroup& points, MarginDir side, float& away_share) const;
    // The whole per-margin test of one group, line its fitted line.
    bool verify_vertical_margin_line(PointGroup& points, GeolineBase& line, MarginDir side) const;
    // Each line's x at the middle row with its index, by ascending x.
    void formulate_coordinates_with_index(const std::vector<GeolineBase>& lines,
                                          std::vector<std::pair<float, int>>& crossings) const;
    // Neighbours closer than maxMergeGap_ are linked and the links joined into sets; true
    // when there is a link.
    bool formulate_merged_groups(const std::vector<std::pair<float, int>>& crossings,
                                 std::vector<std::set<int>>& sets) const;
};

}  // namespace geometric
