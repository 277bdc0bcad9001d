// HoughTransform: finds up to four straight sides of a page in a set of edge points.
//
// The points vote into a (rho, angle) accumulator; the strongest line is taken, then a
// partner of the same direction on the far side of the page, then the strongest line
// roughly perpendicular to the first and its own partner. Each chosen cell becomes a real
// segment: the points in a band around its line are grouped into blobs, the largest blob
// gives the extent and a robust fit the equation, and BoundingLineJudger names the side.
// The edge-based registrations call get_bounding_lines on the edge points of large blobs.
//
// Angles are accumulator columns of angle_step degrees: column t stands for t x angle_step,
// a quarter turn is a quarter of the columns, and the angle ranges wrap at the column count.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/lines/hough_transform_para.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/geobox.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

class OVELIN_API HoughTransform {
public:
    // The two end points of an accumulator line where it meets the image frame.
    using LineEnds = std::pair<Geocoordinate<int>, Geocoordinate<int>>;
    // One count per cell; cell (r, t) is element r x angle columns + t.
    using Accumulator = std::vector<std::uint32_t>;

    // Read at each get_bounding_lines call; angle_step only by the constructors.
    HoughTransformPara para_;

    HoughTransform(int width, int height);
    HoughTransform(int width, int height, const HoughTransformPara& para);
    // Takes the size of image, which is kept (not owned) for voting over its black pixels.
    // Throws Geometricexception("the image is null").
    explicit HoughTransform(common::Image* image);
    HoughTransform(const HoughTransform&) = default;
    HoughTransform& operator=(const HoughTransform&) = default;
    ~HoughTransform();

    // The edge points are (xs[i], ys[i]) for i below the shorter list's size; points outside
    // the image take no part in anything (votes, bands, blobs, the count of points). Found
    // sides are appended to lines (their positions set by BoundingLineJudger) and stay there
    // whatever the result; horizontal receives the direction of the strongest line. True
    // only when four sides were found whose segments cover perimeter_coverage of the image
    // perimeter. When the first three sides were found but not such a fourth, every side
    // found so far, the fourth included when its line was fitted, is also appended to
    // candidates. Fewer than 10 points inside the image: false with nothing written.
    bool get_bounding_lines(const std::vector<int>& xs, const std::vector<int>& ys, std::vector<BoundingLine>& lines,
                            std::vector<BoundingLine>& candidates, bool& horizontal);

    int rho_bins() const { return rhoBins_; }
    int angle_columns() const { return angleCols_; }
    float half_diagonal() const { return halfDiagonal_; }

protected:
    void initialize_hough_table();

    // accumulator becomes rho bins x angle columns cells, zero, then takes one vote per
    // column from every black pixel of the image (get_pixel 1) or from every point inside
    // the image; a vote whose rho bin falls outside the accumulator is dropped. Smoothed
    // afterwards when smoothing is non-zero.
    void set_up_accumulator_map(Accumulator& accumulator) const;
    void set_up_accumulator_map(const std::vector<int>& xs, const std::vector<int>& ys, Accumulator& accumulator) const;
    // Along rho, in place and in increasing rho: cell r becomes the integer mean of cells
    // r - 1 (already smoothed), r and r + 1. Nothing with fewer than three rho bins.
    void smooth_accumulator_map(Accumulator& accumulator) const;

    // The first cell holding the most votes.
    void peak(const Accumulator& accumulator, int& r, int& t, std::uint32_t& votes) const;
    // The first cell holding the most votes within the column ranges, rho outermost; votes 0
    // and r, t unchanged when no cell there holds a vote.
    void peak(const Accumulator& accumulator, const std::vector<int>& starts, const std::vector<int>& ends, int& r,
              int& t, std::uint32_t& votes) const;

    // Where the line of cell (r, t) meets the frame: x = 0 and x = width for a line within a
    // quarter turn of horizontal (the middle half of the columns; the result is then true),
    // else y = 0 and y = height.
    bool supporting_double_end_line(int r, int t, int& x1, int& y1, int& x2, int& y2) const;
    void estimate_double_end_line(int r, int t, LineEnds& ends) const;
    void estimate_double_end_line(int r, int t, std::vector<LineEnds>& ends) const;

    // Inclusive column ranges covering centre +- half, wrapped at the column count; all
    // columns when the ranges would overlap.
    void obtain_angle_search_range(int centre, int half, std::vector<int>& starts, std::vector<int>& ends) const;

    // The partner of the line (ends, column t, votes) in its own direction: the best cell of
    // at least partner_vote_ratio of its votes, that threshold halved on failure, up to
    // vote_threshold_tries thresholds. False when none qualifies.
    bool select_hough_line_same_direction(const Accumulator& accumulator, const LineEnds& line, int t,
                                          std::uint32_t votes, bool horizontal, LineEnds& partner, int& partner_r,
                                          int& partner_t) const;
    bool perform_parallel_line_selection(const Accumulator& accumulator, const LineEnds& line,
                                         const std::vector<int>& starts, const std::vector<int>& ends,
                                         std::uint32_t threshold, int half, bool horizontal, LineEnds& partner,
                                         int& partner_r, int& partner_t) const;
    // Appends every cell of the ranges with at least threshold votes; false when none.
    bool collect_parallel_lines(const Accumulator& accumulator, const std::vector<int>& starts,
                                const std::vector<int>& ends, std::uint32_t threshold,
                                std::vector<std::uint32_t>& votes, std::vector<LineEnds>& lines, std::vector<int>& rs,
                                std::vector<int>& ts) const;
    // index of the best qualified candidate; false when none qualifies.
    bool select_best_parallel_line(const LineEnds& line, const std::vector<std::uint32_t>& votes,
                                   const std::vector<LineEnds>& candidates, int half, bool horizontal,
                                   int& index) const;
    // Within half columns' worth of degrees of the line's angle and with its middle point at
    // least min_partner_distance_ratio of the height (horizontal) or width away; distance
    // receives that distance and positive_side whether the middle point lies on the positive
    // side of the line.
    bool is_parallel_line_qualified(const LineEnds& line, const LineEnds& candidate, int half, bool horizontal,
                                    double& distance, bool& positive_side) const;
    // Normalised votes and distances weighed by distance_weight; the first best score above
    // 0 wins. -1 when no score is above 0.
    int obtain_best_parallel_line_index(const std::vector<double>& votes, const std::vector<double>& distances) const;

    // Fits line to the largest blob of the band around cell (r, t): its coefficients and
    // segment length are stored; false when the band holds no point or the segment is
    // shorter than min_segment_ratio of the reference's length (of the width or height
    // without reference). On success also its end points and continuity.
    bool evalute_selected_hough_line(const std::vector<int>& xs, const std::vector<int>& ys, const LineEnds& ends,
                                     int r, int t, bool horizontal, BoundingLine& line,
                                     const BoundingLine* reference) const;
    // The fitted line, the box of the band's largest blob and whether that blob holds at least
    // 60 % of the band; false, with nothing written, when the band holds no point. Points
    // outside the image never join a band.
    bool obtain_largest_segment_around_selected_hough_line(const std::vector<int>& xs, const std::vector<int>& ys,
                                                           const LineEnds& ends, int r, int t, bool horizontal,
                                                           GeolineBase& line, Geobox<int>& box, bool& continuous) const;

private:
    // Number of points taken from the two lists.
    static std::size_t point_count(const std::vector<int>& xs, const std::vector<int>& ys);
    bool is_inside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    bool is_horizontal_column(int t) const { return 4 * t >= angleCols_ && 4 * t <= 3 * angleCols_; }
    // Votes the centred points into the accumulator, every column; the points from index safe
    // on are checked against the bins.
    void vote(const std::vector<float>& xcs, const std::vector<float>& ycs, std::size_t safe,
              Accumulator& accumulator) const;

    int rhoBins_;
    int angleCols_;
    float halfDiagonal_;
    double angleStepRadians_;
    int width_;
    int height_;
    std::vector<double> sinTable_;
    std::vector<double> cosTable_;
    common::Image* image_;
};

}  // namespace geometric
