/*
 * Checks a Hough line finder step by step: table sizes, voting and smoothing, the angle window
 * around a column, the test for a parallel partner, the fit of one segment, and then the whole
 * search for a page's four sides. The input is synthetic: Points builds paired coordinate lists,
 * outline draws a quadrilateral with them, and HoughProbe lets a test call an inner step without
 * running the search. The inner steps share one convention, which the tests recompute by hand: rho
 * is measured from the image centre and shifted by half_diagonal() to give a bin. Whole searches
 * go through get_bounding_lines.
 */
#include "geometric/lines/hough_transform.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "support/case_names.h"

namespace {

using geometric::BoundingLine;
using geometric::Geocoordinate;
using geometric::HoughTransform;
using geometric::HoughTransformPara;

// Opens the transform's steps to the tests.
class HoughProbe : public HoughTransform {
public:
    using HoughTransform::HoughTransform;
    using HoughTransform::is_parallel_line_qualified;
    using HoughTransform::obtain_angle_search_range;
    using HoughTransform::obtain_largest_segment_around_selected_hough_line;
    using HoughTransform::set_up_accumulator_map;
};

// The lists run in parallel: index i in both is one pixel, so they must grow together, as add
// makes them do. Duplicates are kept, and a repeated pixel votes again.
struct Points {
    std::vector<int> xs, ys;
    void add(int x, int y) {
        xs.push_back(x);
        ys.push_back(y);
    }
    // The pixels of the segment from p to q, one per step along its longer extent.
    void segment(Geocoordinate<int> p, Geocoordinate<int> q) {
        // Taking the longer extent moves at most one pixel per step in x and in y, so the drawn
        // side has no gaps. It is also the divisor below, so p and q must differ. From (60, 50) to
        // (340, 72), steps is 280 and y grows by 22 / 280 per step.
        const int steps = std::max(std::abs(q.x - p.x), std::abs(q.y - p.y));
        // Both ends are included, which gives steps + 1 pixels: the side from (50, 40) to (350,
        // 40) has 301.
        for (int i = 0; i <= steps; ++i) {
            add(static_cast<int>(std::lround(p.x + static_cast<double>(q.x - p.x) * i / steps)),
                static_cast<int>(std::lround(p.y + static_cast<double>(q.y - p.y) * i / steps)));
        }
    }
};

// Corners in the order top-left, top-right, bottom-right, bottom-left.
using Quad = std::vector<Geocoordinate<int>>;

// Side k joins corner k to the next one, so 0 is the top, 1 the right, 2 the bottom and 3 the
// left. The default -1 equals no k and draws the closed outline, in which each corner appears
// twice, once from either side that meets there.
Points outline(const Quad& corners, int skip_side = -1) {
    Points points;
    for (int k = 0; k < 4; ++k) {
        if (k == skip_side) continue;
        points.segment(corners[k], corners[(k + 1) % 4]);
    }
    return points;
}

TEST(HoughTransform, TableGeometry) {
    const HoughTransform square(100, 100);
    EXPECT_EQ(square.half_diagonal(), static_cast<float>(std::sqrt(2.0) * 50.0));
    EXPECT_EQ(square.rho_bins(), 142);
    EXPECT_EQ(square.angle_columns(), 180);
    const HoughTransform wide(300, 200);
    // The 424 bins fit a half diagonal taken from the longer side: 300 * sqrt(2) / 2 = 212.13,
    // rounded and doubled. The rectangle's own half diagonal is about 180.3 and would give fewer.
    // For the square, 70.71 rounds to 71, hence 142.
    EXPECT_EQ(wide.rho_bins(), 2 * 212);
    HoughTransformPara fine;
    fine.angle_step = 0.5f;
    // The columns span 180 degrees, so a step of 0.5 needs 180 / 0.5 = 360 of them.
    EXPECT_EQ(HoughTransform(300, 200, fine).angle_columns(), 360);
}

TEST(HoughTransform, AccumulatorKeepsRawVotesOrSmoothsAlongRhoInPlace) {
    HoughTransformPara raw;
    raw.smoothing = 0;
    HoughProbe probe(100, 100, raw);
    // Three votes from the centre land in bin trunc(R + 0.5) = 71 of every column.
    const Points centre = {{50, 50, 50}, {50, 50, 50}};
    HoughTransform::Accumulator cells;
    probe.set_up_accumulator_map(centre.xs, centre.ys, cells);
    ASSERT_EQ(cells.size(), 142u * 180u);
    // A point inside the image votes once per column, so the total checks that no vote was lost or
    // doubled, whichever bins were hit.
    EXPECT_EQ(std::accumulate(cells.begin(), cells.end(), 0u), 3u * 180u);
    // Cells are stored bin by bin: bin r and column t sit at r * 180 + t. The point (50, 50) is
    // exactly the centre, so its rho is 0 and its bin is the same at every angle.
    for (int t : {0, 45, 179}) EXPECT_EQ(cells[71 * 180 + t], 3u) << t;

    // Smoothed, bin 70 takes (0 + 0 + 3) / 3 and bin 71 then (1 + 3 + 0) / 3 and bin 72
    // (1 + 0 + 0) / 3.
    HoughProbe smoothing(100, 100);
    // The map still holds the raw votes of the first call. The values below require the call to
    // start from zero: leftover 3s would make 6 in bin 71, and bin 70 would then come out as 2.
    smoothing.set_up_accumulator_map(centre.xs, centre.ys, cells);
    for (int t : {0, 90, 179}) {
        EXPECT_EQ(cells[70 * 180 + t], 1u) << t;
        EXPECT_EQ(cells[71 * 180 + t], 1u) << t;
        // This cell tells smoothing in place from smoothing into a copy. A copy would still read
        // the raw 3 of bin 71 and give (3 + 0 + 0) / 3 = 1 here.
        EXPECT_EQ(cells[72 * 180 + t], 0u) << t;
    }
}

TEST(HoughTransform, PointsOutsideTheAccumulatorCastNoVote) {
    HoughTransformPara raw;
    raw.smoothing = 0;
    HoughProbe probe(101, 101, raw);
    HoughTransform::Accumulator cells;
    // Each point breaks one bound of the valid range 0 to 100: x below, x above, y below, y above.
    // The value 101 equals the image size, so it is the first coordinate outside.
    const Points outside = {{-1, 101, 50, 50}, {50, 50, -3, 101}};
    probe.set_up_accumulator_map(outside.xs, outside.ys, cells);
    EXPECT_EQ(std::accumulate(cells.begin(), cells.end(), 0u), 0u);

    // In a 101 x 101 image (R = 71.42, 142 bins) the corner (0, 100) reaches bin 142 near 135
    // degrees: those votes are dropped, the others kept.
    const Points corner = {{0}, {100}};
    probe.set_up_accumulator_map(corner.xs, corner.ys, cells);
    const unsigned votes = std::accumulate(cells.begin(), cells.end(), 0u);
    // At 135 degrees rho is 50.5 * 0.7071 + 49.5 * 0.7071 = 70.71, and 70.71 + 71.42 + 0.5 =
    // 142.63 truncates to 142, one past the last bin, 141. Rho stays that high for roughly 16
    // columns, so about 164 votes remain, well between the two limits.
    EXPECT_LT(votes, 180u);
    EXPECT_GT(votes, 150u);
}

// Each row: image size and angle step; the accumulator is compared with votes counted one
// point and one column at a time.
struct VotingCase {
    int width, height;
    float angle_step;
};

class HoughVoting : public ::testing::TestWithParam<VotingCase> {};

TEST_P(HoughVoting, MatchesPlainVoting) {
    const VotingCase c = GetParam();
    HoughTransformPara para;
    // The reference below counts raw votes, and smoothing would blend neighbouring bins and break
    // the exact comparison.
    para.smoothing = 0;
    para.angle_step = c.angle_step;
    const HoughProbe probe(c.width, c.height, para);
    // The corners lie inside the image for each row of the table, as they must: the reference loop
    // has no test for points outside.
    Points points = outline({{3, 2}, {c.width - 2, 5}, {c.width - 6, c.height - 1}, {0, c.height - 3}});
    // The modulo scatters points over the image while keeping them inside it. Some repeat: at 101
    // x 101 the pattern starts again after 101 steps, so cells also collect several votes from one
    // pixel.
    for (int i = 0; i < 500; ++i) points.add((i * 37) % c.width, (i * 91) % c.height);
    // Two opposite image corners push rho towards the ends of the table. At 101 x 101 and 135
    // degrees, the first reaches bin 142, which does not exist, and the second lands in bin 1.
    points.add(0, c.height - 1);
    points.add(c.width - 1, 0);

    const int columns = probe.angle_columns();
    const int bins = probe.rho_bins();
    const double step = c.angle_step * 0.017453292519943295;
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(bins) * columns, 0u);
    for (std::size_t i = 0; i < points.xs.size(); ++i) {
        // The centre is half the size, not half of size minus one, so a width of 101 puts it at
        // 50.5 and the offsets are then halves, which a float holds exactly.
        const float xc = static_cast<float>(points.xs[i]) - static_cast<float>(c.width) * 0.5f;
        const float yc = static_cast<float>(points.ys[i]) - static_cast<float>(c.height) * 0.5f;
        for (int t = 0; t < columns; ++t) {
            const double rho = yc * std::sin(t * step) + xc * std::cos(t * step);
            // Adding half_diagonal() lifts the negative rhos above zero, and the 0.5 turns the
            // truncation into rounding to the nearest bin. For a pixel inside the image rho does
            // not go below -half_diagonal(), so r is not negative and the upper end is the one
            // bound left to test.
            const int r = static_cast<int>(rho + probe.half_diagonal() + 0.5);
            if (r < bins) ++expected[static_cast<std::size_t>(r) * columns + t];
        }
    }
    HoughTransform::Accumulator cells;
    probe.set_up_accumulator_map(points.xs, points.ys, cells);
    EXPECT_EQ(cells, expected);
}

std::string hough_voting_name(const ::testing::TestParamInfo<VotingCase>& info) {
    const VotingCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Step", c.angle_step);
}

INSTANTIATE_TEST_SUITE_P(Table, HoughVoting,
                         ::testing::Values(VotingCase{400, 300, 1.0f}, VotingCase{101, 101, 1.0f},
                                           VotingCase{160, 90, 0.7f}, VotingCase{99, 120, 3.0f}),
                         hough_voting_name);

// Each row: centre, half-width, expected inclusive ranges (start, end, ...), columns 180.
struct RangeCase {
    int centre, half;
    std::vector<int> expected;
};

class AngleSearchRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AngleSearchRange, WrapsAtTheColumnCount) {
    const RangeCase c = GetParam();
    const HoughProbe probe(100, 100);
    std::vector<int> starts, ends, got;
    probe.obtain_angle_search_range(c.centre, c.half, starts, ends);
    ASSERT_EQ(starts.size(), ends.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        // Start and end are interleaved into one list, so a single comparison checks the bounds,
        // the number of ranges and their order.
        got.push_back(starts[k]);
        got.push_back(ends[k]);
    }
    EXPECT_EQ(got, c.expected);
}

std::string angle_search_range_name(const ::testing::TestParamInfo<RangeCase>& info) {
    const RangeCase& c = info.param;
    return case_names::join("Centre", c.centre, "Half", c.half);
}

// Centre 10 with half-width 17 spans -7 to 27; the part below zero moves up by 180 and becomes 173
// to 179. Centre 170 spans 153 to 187, and 180 to 187 become 0 to 7. Centre 30 with half-width 90
// spans 181 columns, more than the table has, so the answer is one full range; splitting it would
// visit column 120 twice.
INSTANTIATE_TEST_SUITE_P(Table, AngleSearchRange,
                         ::testing::Values(RangeCase{90, 37, {53, 127}}, RangeCase{10, 17, {0, 27, 173, 179}},
                                           RangeCase{170, 17, {153, 179, 0, 7}}, RangeCase{17, 17, {0, 34}},
                                           RangeCase{162, 17, {145, 179}}, RangeCase{30, 90, {0, 179}}),
                         angle_search_range_name);

// Each row: candidate end points against the line y = 100 of a 400 x 300 image, the angle
// step, and whether it qualifies as its partner (within 17 columns of angle, a quarter of
// the height away).
struct PartnerCase {
    int x1, y1, x2, y2;
    bool qualified;
    float angle_step = 1.0f;
};

class PartnerQualification : public ::testing::TestWithParam<PartnerCase> {};

TEST_P(PartnerQualification, AngleAndDistance) {
    const PartnerCase c = GetParam();
    HoughTransformPara para;
    // The limit of 17 passed below counts columns, not degrees, so the step decides how much tilt
    // it allows: 17 degrees at step 1, 34 degrees at step 2.
    para.angle_step = c.angle_step;
    const HoughProbe probe(400, 300, para);
    const HoughTransform::LineEnds line{{0, 100}, {400, 100}};
    const HoughTransform::LineEnds candidate{{c.x1, c.y1}, {c.x2, c.y2}};
    double distance = 0.0;
    bool side = false;
    EXPECT_EQ(probe.is_parallel_line_qualified(line, candidate, 17, true, distance, side), c.qualified);
}

std::string partner_qualification_name(const ::testing::TestParamInfo<PartnerCase>& info) {
    const PartnerCase& c = info.param;
    return case_names::join("From", c.x1, "_", c.y1, "To", c.x2, "_", c.y2, "Step", c.angle_step);
}

// A quarter of the height is 300 / 4 = 75: y = 175 and y = 25 lie exactly 75 from the line and
// qualify, while 174 and 26 lie 74 away and do not. The tilt of 19.3 degrees is over 17 columns at
// step 1 but about 9.6 columns at step 2; 36.9 degrees is about 18.4 columns there and fails.
INSTANTIATE_TEST_SUITE_P(Table, PartnerQualification,
                         ::testing::Values(PartnerCase{0, 175, 400, 175, true}, PartnerCase{0, 174, 400, 174, false},
                                           PartnerCase{0, 25, 400, 25, true}, PartnerCase{0, 26, 400, 26, false},
                                           PartnerCase{0, 150, 400, 250, true},   // 14.0 degrees
                                           PartnerCase{0, 140, 400, 280, false},  // 19.3 degrees
                                           PartnerCase{0, 140, 400, 280, true, 2.0f},
                                           PartnerCase{0, 100, 400, 400, false, 2.0f}),
                         partner_qualification_name);  // 36.9 degrees

class VerticalSegment : public ::testing::TestWithParam<int> {};

TEST_P(VerticalSegment, FitsAFiniteLineThroughTheColumn) {
    // A column of constant x fits exactly horizontal on the swapped points (at x = 0 with a
    // zero slope to the last bit); turned back, it must stay the vertical line.
    const int x = GetParam();
    const HoughProbe probe(400, 300);
    Points column;
    column.segment({x, 10}, {x, 200});
    // At angle 0 rho is just x minus half the width, and the bin follows the same rounding as the
    // votes. For x = 50 this is 50 - 200 + 282.84 + 0.5 = 133.34, so bin 133.
    const int r = static_cast<int>(static_cast<float>(x) - 200.0f + probe.half_diagonal() + 0.5);
    geometric::GeolineBase line;
    geometric::Geobox<int> box;
    bool continuous = false;
    ASSERT_TRUE(probe.obtain_largest_segment_around_selected_hough_line(column.xs, column.ys, {{x, 0}, {x, 300}}, r, 0,
                                                                        false, line, box, continuous));
    ASSERT_TRUE(std::isfinite(line.a) && std::isfinite(line.b) && std::isfinite(line.c));
    // Solves a * x + b * y + c = 0 for x at the top and bottom of the image, beyond the drawn rows
    // 10 to 200, so a slight tilt would show as an error in x.
    for (double y : {0.0, 300.0}) EXPECT_NEAR(-(line.b * y + line.c) / line.a, x, 1e-9) << y;
    EXPECT_TRUE(continuous);
    EXPECT_EQ(box.minY_, 10);
    EXPECT_EQ(box.maxY_, 200);
}

std::string vertical_segment_name(const ::testing::TestParamInfo<int>& info) {
    const int& c = info.param;
    return case_names::join("X", c);
}

INSTANTIATE_TEST_SUITE_P(Table, VerticalSegment, ::testing::Values(0, 50), vertical_segment_name);

TEST(HoughTransform, EmptyBandGivesNoSegment) {
    const HoughProbe probe(400, 300);
    Points column;
    column.segment({50, 10}, {50, 200});
    const int r = static_cast<int>(100.0f + probe.half_diagonal() + 0.5);  // the line x = 300
    // The coefficients are preset to recognisable values, so the check after the failed call can
    // tell that c was left alone.
    geometric::GeolineBase line(1, 2, 3);
    geometric::Geobox<int> box;
    bool continuous = false;
    // The drawn column is at x = 50, 250 pixels from the line asked for, so the band around that
    // line holds no points.
    EXPECT_FALSE(probe.obtain_largest_segment_around_selected_hough_line(column.xs, column.ys, {{300, 0}, {300, 300}},
                                                                         r, 0, false, line, box, continuous));
    EXPECT_EQ(line.c, 3.0);
    // The cast gives the null its pointer type and so picks the constructor that takes an image.
    EXPECT_THROW(HoughTransform(static_cast<common::Image*>(nullptr)), geometric::Geometricexception);
}

TEST(HoughTransform, TooFewPointsChangeNothing) {
    HoughTransform hough(400, 300);
    const Points nine = outline({{50, 40}, {350, 40}, {350, 260}, {50, 260}});
    // The variable nine holds the complete outline of 1044 points; the first nine of them, a short
    // piece of the top side, are copied here.
    std::vector<int> xs(nine.xs.begin(), nine.xs.begin() + 9), ys(nine.ys.begin(), nine.ys.begin() + 9);
    const std::vector<int> outside_x(40, -5), outside_y(40, 10);
    struct Case {
        const std::vector<int>& xs;
        const std::vector<int>& ys;
    } cases[] = {{xs, ys}, {nine.xs, ys}, {outside_x, outside_y}};
    // The cases are nine points, lists of unequal length, and 40 points that all lie left of the
    // image. Case holds references, so the vectors must outlive the loop.
    for (const Case& c : cases) {
        std::vector<BoundingLine> lines, candidates;
        // Starts as true so that a call which resets the flag before giving up is noticed.
        bool horizontal = true;
        EXPECT_FALSE(hough.get_bounding_lines(c.xs, c.ys, lines, candidates, horizontal));
        EXPECT_TRUE(horizontal);
        EXPECT_TRUE(lines.empty());
        EXPECT_TRUE(candidates.empty());
    }
}

// Distance of a corner from a found side's line.
double distance_to(const BoundingLine& side, Geocoordinate<int> p) { return side.line_.distance_to_point(p.x, p.y); }

// Returns the first side with that position, or null if there is none. The pointer refers into the
// vector, so it must not be used after the vector changes.
const BoundingLine* side_at(const std::vector<BoundingLine>& lines, geometric::BoundingLinePosition position) {
    for (const BoundingLine& line : lines) {
        if (line.position_ == position) return &line;
    }
    return nullptr;
}

// Each row: angle step and the page's corners in a 400 x 300 image.
struct PageCase {
    float angle_step;
    Quad corners;
};

class HoughPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(HoughPage, FindsTheFourSidesAtTheirPositions) {
    const PageCase c = GetParam();
    HoughTransformPara para;
    para.angle_step = c.angle_step;
    HoughTransform hough(400, 300, para);
    const Points points = outline(c.corners);
    std::vector<BoundingLine> lines, candidates;
    bool horizontal = false;
    ASSERT_TRUE(hough.get_bounding_lines(points.xs, points.ys, lines, candidates, horizontal));
    EXPECT_TRUE(horizontal);  // the top and bottom sides are the longest
    EXPECT_TRUE(candidates.empty());
    ASSERT_EQ(lines.size(), 4u);
    // Side k runs from corner k - 1 to corner k of the order left, top, right, bottom.
    const geometric::BoundingLinePosition order[] = {geometric::BOUNDING_LINE_LEFT, geometric::BOUNDING_LINE_TOP,
                                                     geometric::BOUNDING_LINE_RIGHT, geometric::BOUNDING_LINE_BOTTOM};
    for (int k = 0; k < 4; ++k) {
        const BoundingLine* side = side_at(lines, order[k]);
        ASSERT_NE(side, nullptr) << k;
        // (k + 3) % 4 is k - 1 wrapped into 0 to 3: the left side, k = 0, is checked against
        // corners 3 and 0. The distance is to the fitted line, so the test allows for rounding to
        // pixels but does not check where the segment ends.
        EXPECT_LT(distance_to(*side, c.corners[(k + 3) % 4]), 2.0) << k;
        EXPECT_LT(distance_to(*side, c.corners[k]), 2.0) << k;
        EXPECT_EQ(side->type_, geometric::BOUNDING_LINE_TYPE_DEFAULT);
        EXPECT_TRUE(side->continuous_);
    }
}

const Quad kRectangle = {{50, 40}, {350, 40}, {350, 260}, {50, 260}};
// Opposite sides are not parallel here: the left and right sides lean inwards by nearly 4 degrees
// each. Top and bottom, about 281 and 256 pixels, are still longer than left and right, about 188
// and 180.
const Quad kTilted = {{60, 50}, {340, 72}, {328, 252}, {72, 238}};

std::string hough_page_name(const ::testing::TestParamInfo<PageCase>& info) {
    const PageCase& c = info.param;
    return case_names::join("Step", c.angle_step, "Corners", c.corners);
}

// The tilted page runs with 180, 360 and 90 angle columns, and the same 2 pixel limit must hold
// for the coarse table as for the fine one.
INSTANTIATE_TEST_SUITE_P(Table, HoughPage,
                         ::testing::Values(PageCase{1.0f, kRectangle}, PageCase{1.0f, kTilted}, PageCase{0.5f, kTilted},
                                           PageCase{2.0f, kTilted}),
                         hough_page_name);

TEST(HoughTransform, ThreeSidesAreOfferedAsCandidates) {
    HoughTransform hough(400, 300);
    const Points points = outline(kTilted, 1);  // no right side
    std::vector<BoundingLine> lines, candidates;
    bool horizontal = false;
    // The result is false although three sides were found: success needs four, and the partial
    // answer is handed over in candidates as well as in lines.
    EXPECT_FALSE(hough.get_bounding_lines(points.xs, points.ys, lines, candidates, horizontal));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(candidates, lines);
    EXPECT_EQ(side_at(lines, geometric::BOUNDING_LINE_RIGHT), nullptr);
    const BoundingLine* left = side_at(lines, geometric::BOUNDING_LINE_LEFT);
    ASSERT_NE(left, nullptr);
    EXPECT_LT(distance_to(*left, kTilted[3]), 2.0);
    EXPECT_LT(distance_to(*left, kTilted[0]), 2.0);
}

// Each row: a name and points outside the 100 x 100 image, put among the points of an
// axis-parallel square, whose vertical sides take every point of their column into their
// band whatever its y.
struct StrayCase {
    const char* name;
    std::vector<Geocoordinate<int>> points;
};

class HoughStrayPoint : public ::testing::TestWithParam<StrayCase> {};

// A point outside the image takes no part in voting, in the bands or in the blobs of a side.
TEST_P(HoughStrayPoint, ChangesNothing) {
    const StrayCase c = GetParam();
    const Points page = outline({{10, 10}, {90, 10}, {90, 90}, {10, 90}});
    Points stray = page;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        // Spread through the list: one near the front, one at the end.
        const std::size_t at = i == 0 ? 3 : stray.xs.size();
        // The same index serves both lists, so it is computed before the first insertion changes
        // the size of xs; otherwise x and y would no longer pair up.
        stray.xs.insert(stray.xs.begin() + static_cast<std::ptrdiff_t>(at), c.points[i].x);
        stray.ys.insert(stray.ys.begin() + static_cast<std::ptrdiff_t>(at), c.points[i].y);
    }
    HoughTransform hough(100, 100);
    std::vector<BoundingLine> lines, candidates, stray_lines, stray_candidates;
    // The flags start with opposite values, so they cannot agree afterwards merely because both
    // calls left them untouched.
    bool horizontal = false, stray_horizontal = true;
    const bool found = hough.get_bounding_lines(page.xs, page.ys, lines, candidates, horizontal);
    ASSERT_TRUE(found);
    ASSERT_EQ(lines.size(), 4u);
    // The same object runs both searches, so state left over from the first would show up as a
    // difference too.
    EXPECT_EQ(hough.get_bounding_lines(stray.xs, stray.ys, stray_lines, stray_candidates, stray_horizontal), found);
    EXPECT_EQ(stray_horizontal, horizontal);
    ASSERT_EQ(stray_lines.size(), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(stray_lines[k].position_, lines[k].position_) << k;
        EXPECT_EQ(stray_lines[k].segmentLength_, lines[k].segmentLength_) << k;
        EXPECT_EQ(stray_lines[k].continuous_, lines[k].continuous_) << k;
        EXPECT_EQ(stray_lines[k].firstEndPoint_, lines[k].firstEndPoint_) << k;
        EXPECT_EQ(stray_lines[k].secondEndPoint_, lines[k].secondEndPoint_) << k;
        // The coefficients are compared exactly, without a tolerance: one stray point taken into
        // the fit would be enough to shift them.
        EXPECT_EQ(stray_lines[k].line_.a, lines[k].line_.a) << k;
        EXPECT_EQ(stray_lines[k].line_.b, lines[k].line_.b) << k;
        EXPECT_EQ(stray_lines[k].line_.c, lines[k].line_.c) << k;
    }
    EXPECT_TRUE(stray_candidates.empty());
}

// The rows go from one pixel outside to the limits of int. A point such as (10, 20000000) shares
// the left side's column, so its x alone does not rule it out. In the last two rows the difference
// between the extreme coordinates does not fit in an int.
INSTANTIATE_TEST_SUITE_P(Table, HoughStrayPoint,
                         ::testing::Values(StrayCase{"JustOutside", {{100, 50}, {50, -1}}},
                                           StrayCase{"FarBelowTheLeftSide", {{10, 20000000}}},
                                           StrayCase{"FurtherBelowTheLeftSide", {{10, 200000000}}},
                                           StrayCase{"FarRightOfTheTopSide", {{2000000000, 10}}},
                                           StrayCase{"BothEndsOfTheLeftSide", {{10, INT_MAX}, {10, -INT_MAX}}},
                                           StrayCase{"BothEndsOfTheTopSide", {{INT_MIN, 10}, {INT_MAX, 10}}}),
                         [](const ::testing::TestParamInfo<StrayCase>& info) { return std::string(info.param.name); });

}  // namespace
