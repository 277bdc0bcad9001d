/*
 * Joins segments that continue each other end to end into single rectangles and, if asked,
 * validates these by their NFA. Segments are sorted longest first, and each one still free seeds a
 * group that grows through a grid of end points while gap and direction fit. fit_group then makes
 * one rectangle of the group; if that fails the test, the members are tried alone. The grid and
 * the groups hold indices into segments, so sorting and the length cut must come before both.
 */
#include "geometric/segments/collinear_segment_merger.h"

#include <algorithm>
#include <cmath>

#include "geometric/segments/level_line_angles.h"
#include "geometric/segments/line_segment_generator.h"
#include "geometric/segments/nfa_enhancer.h"

namespace geometric {
namespace {

// The end-to-end gap between member m and candidate j, and whether m's near end is its
// first end point. A candidate that folds back over m gets a gap above max_gap.
struct EndGap {
    double gap;
    bool near_first;
};

// Takes the smallest of the four end-to-end distances, then requires that the candidate's near end
// is no farther from m's other end than its far end is. With m from (0,0) to (10,0), a candidate
// from (12,0) to (20,0) has gap 2 and stands, since 12 <= 20. One from (12,0) to (5,0) also starts
// 2 away but runs back, 12 > 5, and gets max_gap + 1, which the caller rejects.
EndGap end_gap(const LineSegmentRect& m, const LineSegmentRect& j, double max_gap) {
    const double d11 = point_distance(j.x1, j.y1, m.x1, m.y1);
    const double d21 = point_distance(j.x2, j.y2, m.x1, m.y1);
    const double d12 = point_distance(j.x1, j.y1, m.x2, m.y2);
    const double d22 = point_distance(j.x2, j.y2, m.x2, m.y2);
    double gap = d11;
    bool stands = d12 <= d22;
    bool near_first = true;
    if (d21 < gap) {
        gap = d21;
        stands = d22 <= d12;
    }
    if (d12 < gap) {
        gap = d12;
        stands = d11 <= d21;
        near_first = false;
    }
    if (d22 < gap) {
        gap = d22;
        stands = d21 <= d11;
        near_first = false;
    }
    return EndGap{stands ? gap : max_gap + 1.0, near_first};
}

// One rectangle over a group: centre and axis from the members' centres weighted by their
// lengths, extents from the projections of all their end points.
LineSegmentRect fit_group(const std::vector<LineSegmentRect>& segments, const std::vector<std::size_t>& group,
                          double reference, double tolerance) {
    // Long members pull the centre towards them: lengths 30 and 10 with centres at x = 0 and x =
    // 20 give cx = 5. The lengths must not sum to zero, as the sum is a divisor.
    double sum = 0.0, sum_x = 0.0, sum_y = 0.0;
    for (const std::size_t m : group) {
        const double w = segments[m].length;
        sum_x += segments[m].x * w;
        sum_y += segments[m].y * w;
        sum += w;
    }
    const double cx = sum_x / sum;
    const double cy = sum_y / sum;

    double theta = segments[group.front()].theta;
    if (group.size() > 1) {
        double ixx = 0.0, iyy = 0.0, ixy = 0.0;
        for (const std::size_t m : group) {
            const double w = segments[m].length;
            const double ddx = segments[m].x - cx;
            const double ddy = segments[m].y - cy;
            ixx += ddy * ddy * w;
            iyy += ddx * ddx * w;
            ixy -= ddx * ddy * w;
        }
        // An axis has no direction of its own, so the angle may come out half a turn away from the
        // way the group runs. The turn by pi brings it back to the reference's side.
        theta = principal_axis_angle(ixx, iyy, ixy);
        if (angle_difference(theta, reference) > tolerance) theta += kPi;
    }

    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // Starting from 0 keeps the centre itself inside the extents, so l_min <= 0 <= l_max whatever
    // the members are.
    double l_min = 0.0, l_max = 0.0, w_min = 0.0, w_max = 0.0;
    auto project = [&](double px, double py) {
        const double l = (px - cx) * c + (py - cy) * s;
        const double w = (py - cy) * c - (px - cx) * s;
        l_min = std::min(l_min, l);
        l_max = std::max(l_max, l);
        w_min = std::min(w_min, w);
        w_max = std::max(w_max, w);
    };
    for (const std::size_t m : group) {
        project(segments[m].x1, segments[m].y1);
        project(segments[m].x2, segments[m].y2);
    }

    LineSegmentRect rect;
    rect.x1 = cx + l_min * c;
    rect.y1 = cy + l_min * s;
    rect.x2 = cx + l_max * c;
    rect.y2 = cy + l_max * s;
    // A lone segment keeps the width of the region it was detected on: the spread of its own
    // two end points says nothing about that width and would fail most of them in the NFA test.
    rect.width = group.size() > 1 ? std::max(w_max - w_min, 1.0) : segments[group.front()].width;
    rect.x = cx;
    rect.y = cy;
    rect.theta = theta;
    rect.prec = tolerance;
    // The tolerance as a share of a half turn: 22.5 degrees gives 0.125.
    rect.p = tolerance / kPi;
    rect.length =
        group.size() > 1 ? point_distance(rect.x1, rect.y1, rect.x2, rect.y2) : segments[group.front()].length;
    // Provisional: the caller overwrites it after a passed NFA test. Without that test the result
    // keeps this value, which is that of the seed, the longest member.
    rect.log_nfa = segments[group.front()].log_nfa;
    return rect;
}

// End points bucketed in square cells at least max_gap wide, so the segments that may lie
// within max_gap of a point are those with an end in the 3 x 3 cells around it. When the end
// points are not all finite or would need too many cells, one cell holds everything.
class EndPointGrid {
public:
    EndPointGrid(const std::vector<LineSegmentRect>& segments, double max_gap, MergeBuffers& buffers)
        : cell_(std::max(max_gap, 4.0)), start_(buffers.cell_starts), members_(buffers.cell_members) {
        double min_x = 0.0, min_y = 0.0, max_x = 0.0, max_y = 0.0;
        bool finite = std::isfinite(cell_);
        for (std::size_t i = 0; i < segments.size() && finite; ++i) {
            const LineSegmentRect& s = segments[i];
            finite = std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2);
            // The box starts at the first segment, because starting at 0 would stretch it to the
            // origin.
            if (i == 0) {
                min_x = max_x = s.x1;
                min_y = max_y = s.y1;
            }
            min_x = std::min({min_x, s.x1, s.x2});
            max_x = std::max({max_x, s.x1, s.x2});
            min_y = std::min({min_y, s.y1, s.y2});
            max_y = std::max({max_y, s.y1, s.y2});
        }
        // Bounds the memory for a few segments spread far apart: 1000 segments allow 1064576
        // cells. The product is compared in floating point, before the conversion to long, so a
        // huge extent cannot overflow it.
        const double limit = 16.0 * static_cast<double>(segments.size()) + 1048576.0;
        const double columns = finite ? std::floor((max_x - min_x) / cell_) + 1.0 : 1.0;
        const double rows = finite ? std::floor((max_y - min_y) / cell_) + 1.0 : 1.0;
        single_ = !finite || columns * rows > limit;
        origin_x_ = min_x;
        origin_y_ = min_y;
        columns_ = single_ ? 1 : static_cast<long>(columns);
        rows_ = single_ ? 1 : static_cast<long>(rows);

        // A counting sort by cell. Counts are stored one place up, so the running sum turns
        // start_[c] into the first entry of cell c and start_[c + 1] into its end. single_, the
        // origin and columns_ must be set by now, as cell_of reads them.
        start_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
        for (const LineSegmentRect& s : segments) {
            ++start_[cell_of(s.x1, s.y1) + 1];
            ++start_[cell_of(s.x2, s.y2) + 1];
        }
        for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        members_.resize(start_.back());
        // A moving copy of the starts, so that start_ itself stays intact for the searches. Each
        // segment is entered twice, once for each end.
        std::vector<std::size_t>& fill = buffers.cell_fill;
        fill.assign(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            members_[fill[cell_of(segments[i].x1, segments[i].y1)]++] = i;
            members_[fill[cell_of(segments[i].x2, segments[i].y2)]++] = i;
        }
    }

    // The untaken segments with an end near either end of m, in index order.
    void candidates(const LineSegmentRect& m, const std::vector<char>& taken, std::vector<std::size_t>& out) const {
        out.clear();
        if (single_) {
            for (std::size_t j = 0; j < taken.size(); ++j) {
                if (!taken[j]) out.push_back(j);
            }
            return;
        }
        collect(m.x1, m.y1, taken, out);
        collect(m.x2, m.y2, taken, out);
        // A segment can be found by both of its ends or from both ends of m. Sorting brings the
        // duplicates together for unique and restores index order, so longer segments are tried
        // first.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    long column_of(double x) const { return static_cast<long>(std::floor((x - origin_x_) / cell_)); }
    long row_of(double y) const { return static_cast<long>(std::floor((y - origin_y_) / cell_)); }
    std::size_t cell_of(double x, double y) const {
        return single_ ? 0 : static_cast<std::size_t>(column_of(x) + row_of(y) * columns_);
    }
    void collect(double x, double y, const std::vector<char>& taken, std::vector<std::size_t>& out) const {
        const long column = column_of(x), row = row_of(y);
        for (long r = std::max(row - 1, 0L); r <= std::min(row + 1, rows_ - 1); ++r) {
            for (long c = std::max(column - 1, 0L); c <= std::min(column + 1, columns_ - 1); ++c) {
                const std::size_t cell = static_cast<std::size_t>(c + r * columns_);
                for (std::size_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                    if (!taken[members_[k]]) out.push_back(members_[k]);
                }
            }
        }
    }

    double cell_;
    bool single_ = true;
    double origin_x_ = 0.0, origin_y_ = 0.0;
    long columns_ = 1, rows_ = 1;
    // References into the caller's MergeBuffers: a second grid built on the same buffers would
    // overwrite this one.
    std::vector<std::size_t>& start_;
    std::vector<std::size_t>& members_;
};

}  // namespace

int merge_collinear_segments(const LineSegmentGenerator& parameters, const ImageObject<double>& angles,
                             std::vector<LineSegmentRect>& segments, std::vector<LineSegmentRect>& merged) {
    MergeBuffers buffers;
    return merge_collinear_segments(parameters, angles, segments, merged, buffers);
}

int merge_collinear_segments(const LineSegmentGenerator& parameters, const ImageObject<double>& angles,
                             std::vector<LineSegmentRect>& segments, std::vector<LineSegmentRect>& merged,
                             MergeBuffers& buffers, AngleField* field) {
    // Works on the caller's vector, which stays reordered and shortened. Equal lengths keep their
    // input order, so the grouping is repeatable. With the shortest last, the cut below only has
    // to pop from the back.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const LineSegmentRect& a, const LineSegmentRect& b) { return a.length > b.length; });
    while (!segments.empty() && segments.back().length < parameters.min_length) segments.pop_back();

    const double tolerance = parameters.merge_angle_tolerance / 180.0 * kPi;
    const double max_gap = parameters.merge_gap;
    NFAEnhancer enhancer(angles, parameters.merge_log_eps, field);
    std::vector<char>& taken = buffers.taken;
    taken.assign(segments.size(), 0);
    std::vector<std::size_t>& group = buffers.group;
    const EndPointGrid grid(segments, max_gap, buffers);
    std::vector<std::size_t>& candidates = buffers.candidates;

    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (taken[i]) continue;
        // Marked before the search, or the segment would turn up among its own candidates.
        taken[i] = 1;
        group.assign(1, i);
        double reference = std::atan2(segments[i].y2 - segments[i].y1, segments[i].x2 - segments[i].x1);
        double sum_dx = 0.0, sum_dy = 0.0;

        // The group grows while it is walked, so newly joined members are searched from in turn
        // and a chain can extend far beyond the seed. The loop goes by index because push_back may
        // move the group's storage; m refers into segments, which does not change here.
        for (std::size_t g = 0; g < group.size(); ++g) {
            const LineSegmentRect& m = segments[group[g]];
            grid.candidates(m, taken, candidates);
            for (const std::size_t j : candidates) {
                if (taken[j]) continue;
                const LineSegmentRect& candidate = segments[j];
                const EndGap gap = end_gap(m, candidate, max_gap);
                // Written as a negated <=, so an angle distance that is not a number is rejected
                // too.
                if (gap.gap > max_gap || !(folded_angle_distance(candidate.theta, reference) <= tolerance)) continue;
                taken[j] = 1;
                group.push_back(j);
                // A candidate at m's first end lies behind it, so its step is reversed to add up
                // with the steps ahead. For a seed centred at x = 5, candidates centred at 16 and
                // at -6 both contribute +11.
                const double sign = gap.near_first ? -1.0 : 1.0;
                sum_dx += sign * (candidate.x - m.x);
                sum_dy += sign * (candidate.y - m.y);
                // From the first join on, the reference is the summed direction between centres,
                // no longer the seed's own. A step of (11, 1) gives about 5.2 degrees, and the
                // next candidate is measured against that.
                reference = std::atan2(sum_dy, sum_dx);
            }
        }

        LineSegmentRect rect = fit_group(segments, group, reference, tolerance);
        if (!parameters.merge_nfa_check) {
            merged.push_back(rect);
            continue;
        }
        double log_nfa = 0.0;
        if (enhancer.enhance_nfa(rect, log_nfa) != -1) {
            rect.log_nfa = log_nfa;
            merged.push_back(rect);
            continue;
        }
        // A group whose joint rectangle fails gives its members back, each fitted and
        // validated alone, so a wrong join never loses the segments it joined.
        if (group.size() < 2) continue;
        // Reached only by groups of two or more: a lone segment has just failed as this same
        // rectangle, so it is dropped. Members that fail alone are dropped as well, and all of
        // them stay taken, so none seeds another group.
        for (const std::size_t m : group) {
            const std::vector<std::size_t> single(1, m);
            LineSegmentRect lone = fit_group(segments, single, segments[m].theta, tolerance);
            if (enhancer.enhance_nfa(lone, log_nfa) == -1) continue;
            lone.log_nfa = log_nfa;
            merged.push_back(lone);
        }
    }
    return 0;
}

}  // namespace geometric
