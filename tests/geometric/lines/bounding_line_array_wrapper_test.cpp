/*
 * Checks the rules by which an array of four page sides is accepted, stripped of a side or kept as
 * a candidate, using synthetic grey images and hand-placed lines. Tests write sides, vertices,
 * scores and flags straight into the array, call a check, then read both its answer and the state
 * it leaves, since a failing check may also clear sides. Sides are indexed left, top, right,
 * bottom, corners run clockwise from top-left, and a kept set starts at index 4. Vertices do not
 * follow when a side is written, so the corner and polygon tests call calculate_vertex first,
 * while the readiness checks fill them in themselves.
 */
#include "geometric/lines/bounding_line_array_wrapper.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometric/lines/image_cross_section_profiling.h"
#include "page_fixtures.h"
#include "support/case_names.h"

namespace {

using geometric::Geocoordinate;
using geometric_test::BoundingLine;
using geometric_test::BoundingLineArrayWrapper;
using namespace page_fixtures;
using P = Geocoordinate<int>;

// Sides of the axis-aligned page [l, r] x [t, b].
BoundingLine page_left(int l, int t, int b) { return side_through(kLeft, P(l, t), P(l, b)); }
// The four side helpers share one argument order: x and y of the first end point, then the single
// coordinate in which the second end point differs. For a top side that is l, t and then r, so
// swapping the last two still compiles but gives another line.
BoundingLine page_top(int l, int t, int r) { return side_through(kTop, P(l, t), P(r, t)); }
BoundingLine page_right(int r, int t, int b) { return side_through(kRight, P(r, t), P(r, b)); }
BoundingLine page_bottom(int l, int b, int r) { return side_through(kBottom, P(l, b), P(r, b)); }

// Overwrites the current set at indices 0 to 3 and nothing else. Vertices, scores, flags and kept
// candidates stay as they were, so a test that needs matching vertices must have them calculated
// afterwards.
void set_page(BoundingLineArrayWrapper& array, int l, int t, int r, int b) {
    array.boundaries_[kLeft] = page_left(l, t, b);
    array.boundaries_[kTop] = page_top(l, t, r);
    array.boundaries_[kRight] = page_right(r, t, b);
    array.boundaries_[kBottom] = page_bottom(l, b, r);
}

// Reads the current four sides and ignores kept candidates behind them. The result is ordered
// left, top, right, bottom, so {true, true, false, false} means that left and top are set.
std::vector<bool> set_sides(const BoundingLineArrayWrapper& array) {
    std::vector<bool> set;
    for (int k = 0; k < 4; ++k) set.push_back(array.boundaries_[k].is_valid());
    return set;
}

// A 200 x 200 image with a bright page [40, 159] x [40, 159] on a dark background.
class PageArray : public ::testing::Test {
protected:
    // The image must be declared before the array: the array keeps a pointer to it, and members
    // are constructed in declaration order and destroyed in reverse. The two grey levels give a
    // contrast of 200 - 30 = 170 at the page edges.
    common::BasicImage image = page_image(200, 200, 40, 40, 159, 159, 200, 30);
    BoundingLineArrayWrapper array{200, 200, image};
};

// Fixes the starting state that the other tests build on: one set consists of four sides, four
// vertices and one score, and the score starts at its full 100. The parameter values matter too,
// because the limits in the tables below sit exactly on them.
TEST_F(PageArray, StartsWithFourClearedSides) {
    EXPECT_EQ(array.boundaries_.size(), 4u);
    EXPECT_EQ(array.vertices_, std::vector<Geocoordinate<float>>(4));
    EXPECT_EQ(array.scores_, std::vector<double>{100.0});
    EXPECT_TRUE(array.are_four_boundaries_invalid());
    EXPECT_EQ(array.weakSideCount_, 0.0f);
    EXPECT_FALSE(array.geometryPassed_);
    EXPECT_FALSE(array.previousWrapper_);
    EXPECT_EQ(array.image_, &image);
    const geometric_test::BoundingLineArrayWrapperPara& para = array.para_;
    EXPECT_EQ(para.spareRatio_, 0.1f);
    EXPECT_EQ(para.minPairDistanceRatio_, 0.1f);
    EXPECT_EQ(para.maxHorizontalAngleDisparity_, 20.0);
    EXPECT_EQ(para.maxVerticalAngleDisparity_, 20.0);
    EXPECT_EQ(para.maxInteriorAngleRatio_, 15.0);
    EXPECT_EQ(para.maxClosingGap_, 50);
    EXPECT_EQ(para.minCrossAngle_, 45.0);
    EXPECT_EQ(para.maxCornerOvershoot_, 50);
    EXPECT_EQ(para.minGrayDisparity_, 6);
    EXPECT_TRUE(para.fromBinaryContours_);
}

TEST_F(PageArray, CleanPageIsReadyWithFullScore) {
    set_page(array, 40, 40, 159, 159);
    EXPECT_TRUE(array.is_four_boundaries_ready(true, false));
    EXPECT_TRUE(array.geometryPassed_);
    EXPECT_EQ(array.scores_[0], 100.0);
    // No test step calculated these vertices, so the readiness check did. Vertex 0 is where left
    // and top meet, followed clockwise by top-right, bottom-right and bottom-left.
    EXPECT_EQ(array.vertices_, (std::vector<Geocoordinate<float>>{{40, 40}, {159, 40}, {159, 159}, {40, 159}}));
    EXPECT_TRUE(array.are_four_boundaries_valid());
    EXPECT_EQ(array.boundaries_.size(), 4u);
}

// A failed check clears a side; assigning the copy saved before restores everything it
// changed, while the target keeps its own parameters and previous array.
TEST_F(PageArray, AssigningSavedCopyUndoesFailedTest) {
    set_page(array, 40, 40, 159, 159);
    // The slopes are atan(39 / 119), about 18.1 degrees, and its near mirror at about 161.4. Their
    // difference of 143.3 folds at 180 to 36.7, above the limit of 20. The lengths are close,
    // about 125.2 for the bottom and 125.5 for the top, so moving an end point by one pixel can
    // change which side is cleared.
    array.boundaries_[kBottom] = side_through(kBottom, P(40, 120), P(159, 159));  // 18 degrees
    array.boundaries_[kTop] = side_through(kTop, P(40, 40), P(159, 0));           // 161 degrees
    array.para_.minGrayDisparity_ = 3;
    array.previousWrapper_ = boost::make_shared<BoundingLineArrayWrapper>(200, 200, image);
    array.scores_[0] = 42.0;
    // Copy construction and assignment treat the parameters and the previous array alike: neither
    // is taken from the source. The new object therefore starts with the default 6 and no previous
    // array, although the source holds 3 and a pointer.
    const BoundingLineArrayWrapper saved(array);
    EXPECT_FALSE(saved.previousWrapper_);
    EXPECT_EQ(saved.para_.minGrayDisparity_, 6);

    EXPECT_FALSE(array.is_four_boundaries_ready(false, false));
    // 37 degrees apart: the shorter of top and bottom goes.
    EXPECT_FALSE(array.is_valid(kBottom));
    EXPECT_TRUE(array.is_valid(kTop));

    // Sides, their points, vertices and the score come back from the copy, including the 42.0 set
    // before the check. The 3 and the previous array must survive on the target, which is why both
    // were changed away from their defaults beforehand.
    array = saved;
    EXPECT_TRUE(array.is_valid(kBottom));
    EXPECT_TRUE(array.boundaries_[kBottom] == saved.boundaries_[kBottom]);
    EXPECT_EQ(array.boundaries_[kBottom].line_.points, saved.boundaries_[kBottom].line_.points);
    EXPECT_EQ(array.vertices_, saved.vertices_);
    EXPECT_EQ(array.scores_, std::vector<double>{42.0});
    EXPECT_EQ(array.para_.minGrayDisparity_, 3);
    EXPECT_TRUE(array.previousWrapper_);
}

// Each row: the left side's line (a, -1, 0) or (a, b, 0), the lengths of top and left,
// whether the crossing passes, and the side cleared when it does not.
struct CrossAngleCase {
    // Coefficients of the left side in the form a * x + b * y + c = 0. With b = -1 the value of a
    // is the slope, so a = 1 lies at 45 degrees and a = -1 at 135.
    double a, b;
    int top_length, left_length;
    bool passes;
    Pos cleared;
};

// Takes the image and array from PageArray and adds only the parameter interface. Deriving from
// TestWithParam as well would bring in a second ::testing::Test base and make the fixture
// ambiguous.
class CrossAngle : public PageArray, public ::testing::WithParamInterface<CrossAngleCase> {};

TEST_P(CrossAngle, BelowMinimumClearsShorter) {
    const CrossAngleCase k = GetParam();
    array.boundaries_[kTop] = side_with_line(kTop, 0, -1, 100, P(0, 100), P(k.top_length, 100));
    // The end points do not lie along the given line in general. They supply the length, 100 for
    // most rows, while the coefficients supply the angle, so a row can vary one without the other.
    array.boundaries_[kLeft] = side_with_line(kLeft, k.a, k.b, 0, P(100, 100), P(100, 100 + k.left_length));
    EXPECT_EQ(array.is_large_cross_boundary_angle(), k.passes);
    // On a passing row the cleared field is ignored and both sides must remain. On a failing row
    // exactly the named side must be gone and the other still valid.
    EXPECT_EQ(array.is_valid(kTop), k.passes || k.cleared != kTop);
    EXPECT_EQ(array.is_valid(kLeft), k.passes || k.cleared != kLeft);
}

// 45 and 135 degrees exactly; 44.9 and 135.1.
const double kTan449 = line_at_angle(44.9).a;
// An angle of 135.1 degrees against a horizontal line leaves 180 - 135.1 = 44.9 on the other side,
// so it misses the minimum of 45 by the same 0.1 as the value above.
const double kTan1351 = line_at_angle(135.1).a;

// GoogleTest requires a distinct name for each row of a table. The name is therefore built from
// the inputs that tell the rows apart, and a new row that repeats all of them would clash.
std::string cross_angle_name(const ::testing::TestParamInfo<CrossAngleCase>& info) {
    const CrossAngleCase& c = info.param;
    return case_names::join("A", c.a, "B", c.b, "Top", c.top_length, "Left", c.left_length);
}

// The minimum itself passes from both directions. For the failing rows the lengths decide: 300
// against 100 clears the left side, 50 against 100 clears the top, and the last row fixes the tie
// at 100 each, where the vertical side goes.
INSTANTIATE_TEST_SUITE_P(Table, CrossAngle,
                         ::testing::Values(CrossAngleCase{1.0, -1.0, 300, 100, true, kNone},
                                           CrossAngleCase{-1.0, -1.0, 300, 100, true, kNone},
                                           CrossAngleCase{kTan449, -1.0, 300, 100, false, kLeft},
                                           CrossAngleCase{kTan1351, -1.0, 300, 100, false, kLeft},
                                           CrossAngleCase{kTan449, -1.0, 50, 100, false, kTop},
                                           CrossAngleCase{kTan449, -1.0, 100, 100, false, kLeft}),
                         cross_angle_name);

// Page corners (100, 100), (400, 100), (400, 300), (100, 300) on a 500 x 400 image. Each
// row: the corner, whether its horizontal or its vertical side runs past it, by how far,
// and the result, the score and the side cleared on failure.
struct OvershootCase {
    // Corners are numbered like the vertices, clockwise from top-left. A negative distance makes
    // the side stop short of the corner instead of running past it.
    int corner;
    bool horizontal;
    int by;
    bool passes;
    double score;
    Pos cleared;
};

class CornerOvershoot : public ::testing::TestWithParam<OvershootCase> {};

TEST_P(CornerOvershoot, BeyondMaximumClearsShorter) {
    const OvershootCase k = GetParam();
    const common::BasicImage image = page_image(500, 400, 100, 100, 400, 300, 200, 30);
    BoundingLineArrayWrapper array(500, 400, image);
    int l_top = 100, l_bottom = 300, r_top = 100, r_bottom = 300;
    int t_left = 100, t_right = 400, b_left = 100, b_right = 400;
    // Maps a corner to the two end coordinates that meet there: entry 0 is the x of the horizontal
    // side's end, entry 1 the y of the vertical side's end. Changing one through the pointer
    // stretches a single side before the sides are built.
    int* end[4][2] = {{&t_left, &l_top}, {&t_right, &r_top}, {&b_right, &r_bottom}, {&b_left, &l_bottom}};
    // Running outward means a smaller x at the two left corners and a smaller y at the two top
    // corners. For corner 0, horizontal, by 51, the top side's left end becomes 100 - 51 = 49.
    const bool outward_is_lower = k.horizontal ? (k.corner == 0 || k.corner == 3) : k.corner < 2;
    *end[k.corner][k.horizontal ? 0 : 1] += outward_is_lower ? -k.by : k.by;
    array.boundaries_[kLeft] = side_through(kLeft, P(100, l_top), P(100, l_bottom));
    array.boundaries_[kTop] = side_through(kTop, P(t_left, 100), P(t_right, 100));
    array.boundaries_[kRight] = side_through(kRight, P(400, r_top), P(400, r_bottom));
    array.boundaries_[kBottom] = side_through(kBottom, P(b_left, 300), P(b_right, 300));
    // The vertices come from the intersecting lines and not from the end points, so a stretched
    // side still leaves the corner at its original place. That fixed corner is what the overshoot
    // is measured from.
    array.calculate_vertex();
    EXPECT_EQ(array.is_correct_corners(), k.passes);
    for (int side = 0; side < 4; ++side) EXPECT_EQ(array.is_valid(static_cast<Pos>(side)), side != k.cleared);
    if (k.passes) {
        EXPECT_EQ(array.scores_[0], k.score);
    }
}

std::string corner_overshoot_name(const ::testing::TestParamInfo<OvershootCase>& info) {
    const OvershootCase& c = info.param;
    return case_names::join("Corner", c.corner, c.horizontal ? "Horizontal" : "Vertical", "By", c.by);
}

// The score falls linearly from 100 to 0 over the permitted 50 pixels: 10 past the corner gives
// 80, 25 gives 50, and 50 still passes with 0. Stopping short costs nothing. On failure length
// decides, not which side overshot: the stretched top is 351 long, so the 200 long left side is
// cleared, while a stretched right side of 251 loses to a top of 300.
INSTANTIATE_TEST_SUITE_P(
    Table, CornerOvershoot,
    ::testing::Values(OvershootCase{0, true, 50, true, 0.0, kNone}, OvershootCase{0, true, 25, true, 50.0, kNone},
                      OvershootCase{0, true, -20, true, 100.0, kNone}, OvershootCase{0, true, 51, false, 0.0, kLeft},
                      OvershootCase{1, false, 51, false, 0.0, kRight}, OvershootCase{2, false, 51, false, 0.0, kRight},
                      OvershootCase{3, true, 51, false, 0.0, kLeft}, OvershootCase{2, true, 10, true, 80.0, kNone}),
    corner_overshoot_name);

TEST(CornerOvershootTie, ClearsHorizontalSide) {
    const common::BasicImage image = page_image(500, 500, 100, 100, 400, 400, 200, 30);
    BoundingLineArrayWrapper array(500, 500, image);
    // Top runs 51 past corner 0 and is as long as the left side (351).
    array.boundaries_[kTop] = side_through(kTop, P(49, 100), P(400, 100));
    // The length is 451 - 100 = 351, matching the top's 400 - 49. On this tie the horizontal side
    // goes, the opposite of the crossing-angle check, where equal lengths clear the vertical one.
    array.boundaries_[kLeft] = side_through(kLeft, P(100, 100), P(100, 451));
    array.calculate_vertex();
    // Asks about corner 0 alone, because its two sides are the only ones set.
    EXPECT_FALSE(array.is_correct_corners(0));
    EXPECT_FALSE(array.is_valid(kTop));
    EXPECT_TRUE(array.is_valid(kLeft));
}

TEST(CornerOvershootVertex, IsTruncatedBeforeMeasuring) {
    const common::BasicImage image = page_image(500, 400, 100, 100, 400, 300, 200, 30);
    BoundingLineArrayWrapper array(500, 400, image);
    // The left line x = 100.9 meets the top at (100.9, 100), measured from (100, 100).
    array.boundaries_[kTop] = side_through(kTop, P(50, 100), P(400, 100));
    // The top starts at x = 50. From the truncated corner x of 100 the overshoot is exactly the
    // permitted 50, which passes with score 0; measured from 100.9 it would be 50.9 and fail. The
    // line has to be given by coefficients because its end points are integers and cannot carry
    // the fraction.
    array.boundaries_[kLeft] = side_with_line(kLeft, 1.0, 0.0, -100.9, P(101, 100), P(101, 300));
    EXPECT_TRUE(array.is_cross_boundary_corner_correct());
    // The check calculated this vertex itself, and truncation affects only the measurement: the
    // stored value keeps its fraction.
    EXPECT_FLOAT_EQ(array.vertices_[0].x, 100.9f);
    EXPECT_EQ(array.scores_[0], 0.0);
}

// Each row: the current page, the page of a candidate set kept before it, large or not.
struct PolygonCase {
    // A row without a kept page has zeros in the four kept fields; the test recognises this by
    // kept_r not exceeding kept_l.
    int l, t, r, b;
    int kept_l, kept_t, kept_r, kept_b;
    bool large;
};

class PolygonSize : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonSize, CountsCurrentVerticesOnly) {
    const PolygonCase k = GetParam();
    const common::BasicImage image = page_image(100, 100, 0, 0, 99, 99, 200, 200);
    BoundingLineArrayWrapper array(100, 100, image);
    if (k.kept_r > k.kept_l) {
        set_page(array, k.kept_l, k.kept_t, k.kept_r, k.kept_b);
        array.calculate_vertex();
        // Moves the current sides and vertices behind the current set and clears the current
        // sides, which makes room for the page set next. The vertices must be calculated before
        // this call so that the kept set carries its own.
        array.keep_as_candidate_boundaries();
    }
    set_page(array, k.l, k.t, k.r, k.b);
    array.calculate_vertex();
    EXPECT_EQ(array.is_large_polygon(), k.large);
}

// The kept page is not part of the name, so two rows with the same current page would clash even
// if their kept pages differ.
std::string polygon_size_name(const ::testing::TestParamInfo<PolygonCase>& info) {
    const PolygonCase& c = info.param;
    return case_names::join("L", c.l, "T", c.t, "R", c.r, "B", c.b);
}

// The image has 10000 pixels and the limit is a tenth: 40 x 25 = 1000 just passes and 999 does
// not. The last two rows swap the same pages, so a big kept page cannot rescue a small current
// one, and a small kept page cannot spoil a big one.
INSTANTIATE_TEST_SUITE_P(Table, PolygonSize,
                         ::testing::Values(PolygonCase{10, 10, 50, 35, 0, 0, 0, 0, true},     // 40 x 25: a tenth
                                           PolygonCase{10, 10, 47, 37, 0, 0, 0, 0, false},    // 37 x 27 = 999
                                           PolygonCase{10, 10, 30, 35, 0, 0, 95, 95, false},  // 500 beside 9025
                                           PolygonCase{0, 0, 95, 95, 10, 10, 30, 35, true}),
                         polygon_size_name);

// Each row: which pair, their distance on a 200 x 100 image, the result, the side cleared.
struct PairDistanceCase {
    // A horizontal pair is top and bottom, a vertical pair left and right. The crossing side is a
    // third side at right angles to the pair.
    bool horizontal;
    int distance;
    bool crossing_side;
    bool result;
    Pos cleared;
};

class PairDistance : public ::testing::TestWithParam<PairDistanceCase> {};

TEST_P(PairDistance, CloserThanRatioClearsShorter) {
    const PairDistanceCase k = GetParam();
    const common::BasicImage image = page_image(200, 100, 0, 0, 199, 99, 200, 200);
    BoundingLineArrayWrapper array(200, 100, image);
    if (k.horizontal) {
        array.boundaries_[kTop] = page_top(10, 20, 190);
        array.boundaries_[kBottom] = page_bottom(10, 20 + k.distance, 190);
        if (k.crossing_side) array.boundaries_[kLeft] = page_left(10, 20, 90);
    } else {
        array.boundaries_[kLeft] = page_left(50, 10, 90);
        array.boundaries_[kRight] = page_right(50 + k.distance, 10, 90);
        if (k.crossing_side) array.boundaries_[kTop] = page_top(10, 10, 190);
    }
    // The answer is not simply whether the pair was far enough apart. When a side is cleared but a
    // crossing side exists, two crossing sides remain and the answer is true; without one, a
    // single side is left and it is false.
    EXPECT_EQ(array.is_distant_boundary_pair(), k.result);
    const int set_before = k.crossing_side ? 3 : 2;
    // Counts the remaining sides, so that clearing both sides of the pair, or the crossing one in
    // addition, is noticed as well.
    EXPECT_EQ(array.calculate_valid_boundary_number(), k.cleared == kNone ? set_before : set_before - 1);
    if (k.cleared != kNone) {
        EXPECT_FALSE(array.is_valid(k.cleared));
    }
}

// The ratio 0.1 lies below the single-precision 0.1: too close.
std::string pair_distance_name(const ::testing::TestParamInfo<PairDistanceCase>& info) {
    const PairDistanceCase& c = info.param;
    return case_names::join(c.horizontal ? "Horizontal" : "Vertical", "Distance", c.distance,
                            c.crossing_side ? "Crossing" : "Apart");
}

// Top and bottom are compared with the image height, 10 / 100, and left and right with its width,
// 20 / 200, so both limits lie at 0.1. One pixel more, 0.11 or 0.105, passes. The sides of a pair
// are equally long here, 180 or 80, so these rows also fix the tie: the second side, bottom or
// right, is cleared.
INSTANTIATE_TEST_SUITE_P(Table, PairDistance,
                         ::testing::Values(PairDistanceCase{true, 10, false, false, kBottom},
                                           PairDistanceCase{true, 10, true, true, kBottom},
                                           PairDistanceCase{true, 11, false, true, kNone},
                                           PairDistanceCase{false, 20, false, false, kRight},
                                           PairDistanceCase{false, 20, true, true, kRight},
                                           PairDistanceCase{false, 21, false, true, kNone}),
                         pair_distance_name);

TEST_F(PageArray, FourSideTestWithTwoSidesOnlyResetsState) {
    array.boundaries_[kLeft] = page_left(40, 40, 159);
    array.boundaries_[kTop] = page_top(40, 40, 159);
    array.scores_[0] = 12.0;
    array.geometryPassed_ = true;
    // Score and geometry flag are reset even though two sides are too few for this test. The sides
    // themselves stay, so the crossing-side check can still use them.
    EXPECT_FALSE(array.is_four_boundaries_ready(true, false));
    EXPECT_EQ(array.scores_[0], 100.0);
    EXPECT_FALSE(array.geometryPassed_);
    EXPECT_EQ(set_sides(array), (std::vector<bool>{true, true, false, false}));
}

TEST_F(PageArray, SmallPolygonIsKeptAsCandidate) {
    set_page(array, 40, 40, 80, 80);  // 1600 of 40000 pixels
    EXPECT_TRUE(array.is_four_boundaries_ready(false, false));
    EXPECT_EQ(array.boundaries_.size(), 4u);
    // The first argument decides whether size counts. With false the small page passes and nothing
    // is kept; with true its share of 0.04 is too small, so the set moves to the candidates and
    // the current sides are cleared. The geometry itself passed, so that flag stays true despite
    // the negative answer.
    EXPECT_FALSE(array.is_four_boundaries_ready(true, false));
    EXPECT_TRUE(array.geometryPassed_);
    EXPECT_TRUE(array.are_four_boundaries_invalid());
    ASSERT_EQ(array.boundaries_.size(), 8u);
    EXPECT_EQ(array.vertices_.size(), 8u);
    EXPECT_EQ(array.scores_, (std::vector<double>{100.0, 100.0}));
    // A kept set uses the same order as the current one, shifted by four for sides and vertices
    // alike, while its score is the second entry of scores_.
    EXPECT_EQ(array.boundaries_[4 + kRight].line_.points, (std::vector<P>{P(80, 40), P(80, 80)}));
    EXPECT_EQ(array.vertices_[4 + 2], Geocoordinate<float>(80, 80));
}

TEST_F(PageArray, CrossingSidesOfPageAreReady) {
    array.boundaries_[kLeft] = page_left(40, 40, 159);
    array.boundaries_[kTop] = page_top(40, 40, 159);
    EXPECT_TRUE(array.is_cross_boundaries_ready());
    EXPECT_EQ(array.vertices_[0], Geocoordinate<float>(40, 40));
    EXPECT_EQ(array.weakSideCount_, 0.0f);
}

TEST(CrossingSides, WithoutGreyEvidenceAreCleared) {
    const common::BasicImage flat = page_image(200, 200, 0, 0, 199, 199, 120, 120);
    BoundingLineArrayWrapper array(200, 200, flat);
    array.boundaries_[kLeft] = page_left(40, 40, 159);
    array.boundaries_[kTop] = page_top(40, 40, 159);
    // With equal grey on both sides of each line there is no contrast, and the failing check
    // clears both sides, not just one. They therefore have to be set again before the second call.
    EXPECT_FALSE(array.is_cross_boundaries_ready());
    EXPECT_TRUE(array.are_four_boundaries_invalid());

    // A passed four-side geometry skips the grey examination.
    array.boundaries_[kLeft] = page_left(40, 40, 159);
    array.boundaries_[kTop] = page_top(40, 40, 159);
    array.geometryPassed_ = true;
    EXPECT_TRUE(array.is_cross_boundaries_ready());
}

// Each row: page and background grey levels, where the lone side lies, whether it is ready.
struct SingleSideCase {
    // The page fills the image from x = 40 to the right edge, so a left side placed at 40 lies on
    // the grey step.
    unsigned char page, background;
    int x;
    bool ready;
};

class SingleSide : public ::testing::TestWithParam<SingleSideCase> {};

TEST_P(SingleSide, NeedsGreyEvidenceBeyondMinimum) {
    const SingleSideCase k = GetParam();
    const common::BasicImage image = page_image(100, 100, 40, 0, 99, 99, k.page, k.background);
    BoundingLineArrayWrapper array(100, 100, image);
    array.boundaries_[kLeft] = page_left(k.x, 10, 90);
    EXPECT_EQ(array.is_single_boundary_ready(), k.ready);
    // The type changes only on success. On failure the side keeps its contour type and, unlike in
    // the crossing-side check, also stays valid.
    EXPECT_EQ(array.boundaries_[kLeft].type_,
              k.ready ? geometric::BOUNDING_LINE_TYPE_STANDALONE : geometric::BOUNDING_LINE_TYPE_CONTOUR);
    EXPECT_TRUE(array.is_valid(kLeft));
}

std::string single_side_name(const ::testing::TestParamInfo<SingleSideCase>& info) {
    const SingleSideCase& c = info.param;
    return case_names::join("Page", c.page, "Background", c.background, "X", c.x);
}

// The disparity must exceed 6 in absolute value, so 6 and -6 fail while 7 and -7 pass; a page
// darker than its background is as good as a brighter one. In the last row a sample 7 pixels to
// the left of x = 5 would lie at -2, outside the image.
INSTANTIATE_TEST_SUITE_P(Table, SingleSide,
                         ::testing::Values(SingleSideCase{200, 30, 40, true},
                                           SingleSideCase{36, 30, 40, false},  // disparity 6
                                           SingleSideCase{37, 30, 40, true},   // 7
                                           SingleSideCase{24, 30, 40, false},  // -6
                                           SingleSideCase{23, 30, 40, true},   // -7
                                           SingleSideCase{200, 30, 5, false}),
                         single_side_name);  // no sample at offset 7

// Both neighbouring counts are refused: no side at all, and two sides even though each has strong
// contrast.
TEST_F(PageArray, SingleSideNeedsExactlyOneSide) {
    EXPECT_FALSE(array.is_single_boundary_ready());
    array.boundaries_[kLeft] = page_left(40, 40, 159);
    array.boundaries_[kTop] = page_top(40, 40, 159);
    EXPECT_FALSE(array.is_single_boundary_ready());
}

TEST_F(PageArray, SideCheckAnswersPositiveDisparity) {
    int disparity = 99;
    // A missing side passes and leaves the output alone. The 99 makes that visible, and callers
    // must not take the output for a measured value in this case.
    EXPECT_TRUE(array.examine_gray_disparity(kLeft, disparity));
    EXPECT_EQ(disparity, 99);
    array.boundaries_[kLeft] = page_left(40, 40, 159);
    EXPECT_TRUE(array.examine_gray_disparity(kLeft, disparity));
    EXPECT_EQ(disparity, 170);
    // This close to the image edge, at x = 3, no usable cross section exists. The check fails and
    // overwrites the earlier 170 with the marker value, so a stale disparity cannot be read.
    array.boundaries_[kLeft] = page_left(3, 40, 159);
    EXPECT_FALSE(array.examine_gray_disparity(kLeft, disparity));
    EXPECT_EQ(disparity, geometric_test::kNoCrossSectionEvidence);
}

// On this image the right and bottom sides of the page [40, 159]^2 have no contrast. Each
// row: which sides are set, the corner score, skip_parallel_tolerance, the result and the
// sides left.
struct ToleranceCase {
    // Both vectors use the side order left, top, right, bottom. The second one lists what must
    // still be set after the check, also when the result is false.
    std::vector<bool> sides;
    double score;
    bool skip;
    bool result;
    std::vector<bool> left_set;
};

class WeakSideTolerance : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(WeakSideTolerance, KeepsOrClearsWeakSides) {
    const ToleranceCase k = GetParam();
    // The bright area runs to the right and bottom image edges, so lines at 159 have page grey on
    // both sides. Left and top at 40 keep the full contrast of 170.
    common::BasicImage image = page_image(200, 200, 40, 40, 200, 200, 200, 30);
    BoundingLineArrayWrapper array(200, 200, image);
    const BoundingLine sides[4] = {page_left(40, 40, 159), page_top(40, 40, 159), page_right(159, 40, 159),
                                   page_bottom(40, 159, 159)};
    int weak = 0;
    for (int s = 0; s < 4; ++s) {
        if (!k.sides[s]) continue;
        array.boundaries_[s] = sides[s];
        // Right and bottom, indices 2 and 3, are the sides without contrast here. The expected
        // count includes them even when the check then clears them.
        weak += s >= 2 ? 1 : 0;
    }
    array.scores_[0] = k.score;
    EXPECT_EQ(array.examine_gray_disparity(k.skip), k.result);
    EXPECT_EQ(set_sides(array), k.left_set);
    EXPECT_EQ(array.weakSideCount_, static_cast<float>(weak));
}

std::string weak_side_tolerance_name(const ::testing::TestParamInfo<ToleranceCase>& info) {
    const ToleranceCase& c = info.param;
    return case_names::join("Sides", c.sides, "Score", c.score, c.skip ? "Skip" : "NoSkip");
}

// Weak sides are tolerated from a score of 70 upwards and not at 69.9, and skip_parallel_tolerance
// turns this off at any score. Otherwise the weak sides are cleared and the result is false, even
// if two strong sides remain. In the sixth row the right side has its parallel partner, yet the
// absent top alone denies tolerance to both weak sides. The last row has no weak side, so its
// score of 0 does no harm.
INSTANTIATE_TEST_SUITE_P(
    Table, WeakSideTolerance,
    ::testing::Values(ToleranceCase{{true, true, true, true}, 70.0, false, true, {true, true, true, true}},
                      ToleranceCase{{true, true, true, true}, 69.9, false, false, {true, true, false, false}},
                      ToleranceCase{{true, true, true, true}, 70.0, true, false, {true, true, false, false}},
                      ToleranceCase{{true, true, false, true}, 70.0, false, true, {true, true, false, true}},
                      // Without a top side the pair counts as 90 degrees apart: no tolerance.
                      ToleranceCase{{true, false, false, true}, 70.0, false, false, {true, false, false, false}},
                      ToleranceCase{{true, false, true, true}, 70.0, false, false, {true, false, false, false}},
                      ToleranceCase{{true, true, false, false}, 0.0, false, true, {true, true, false, false}}),
    weak_side_tolerance_name);

TEST_F(PageArray, TrustAsSeed) {
    set_page(array, 40, 40, 159, 159);
    EXPECT_FALSE(array.can_be_trusted_as_previous_wrapper());  // four sides
    array.boundaries_[kBottom].type_ = geometric::BOUNDING_LINE_TYPE_STANDALONE;
    array.boundaries_[kBottom].clear();
    EXPECT_FALSE(array.can_be_trusted_as_previous_wrapper());  // a cleared side keeps type 3
    // Three sides of contour type are accepted. The type has to be put back by hand, because
    // clearing a side does not do it.
    array.boundaries_[kBottom].type_ = geometric::BOUNDING_LINE_TYPE_CONTOUR;
    EXPECT_TRUE(array.can_be_trusted_as_previous_wrapper());
    // One weak side is enough to withdraw the trust, with everything else unchanged from the
    // accepted state above.
    array.weakSideCount_ = 1.0f;
    EXPECT_FALSE(array.can_be_trusted_as_previous_wrapper());
}

// Walks through three states: top and bottom only, then right added, then all four sides. The
// statements depend on this order, as later expectations use sides set earlier.
TEST_F(PageArray, PairQueries) {
    array.boundaries_[kTop] = page_top(40, 40, 159);
    array.boundaries_[kBottom] = page_bottom(40, 159, 100);
    EXPECT_TRUE(array.has_valid_boundary_pairs());
    EXPECT_FALSE(array.does_cross_boundary_exist());
    // When both sides of a pair are missing, the first one is reported; when both are present,
    // kNone.
    EXPECT_EQ(array.missing_left_or_right_pos(), kLeft);
    EXPECT_EQ(array.missing_top_or_bottom_pos(), kNone);
    // The superior side of a pair is the longer one: the top spans 119 pixels, the bottom only 60.
    // Two missing vertical sides count as a tie, which gives the second of the pair, the right
    // side.
    EXPECT_EQ(&array.superior_boundary(geometric::DIRECTION_HORIZONTAL), &array.boundaries_[kTop]);
    EXPECT_EQ(&array.inferior_boundary(geometric::DIRECTION_HORIZONTAL), &array.boundaries_[kBottom]);
    EXPECT_EQ(&array.superior_boundary(geometric::DIRECTION_VERTICAL), &array.boundaries_[kRight]);
    EXPECT_DOUBLE_EQ(array.boundary_pair_distance(geometric::DIRECTION_HORIZONTAL), 119.0);
    // A pair with missing sides has distance 0, which looks the same as two coinciding lines, so
    // validity has to be asked separately.
    EXPECT_EQ(array.boundary_pair_distance(geometric::DIRECTION_VERTICAL), 0.0);

    array.boundaries_[kRight] = page_right(159, 40, 159);
    EXPECT_EQ(&array.missing_left_or_right_line(), &array.boundaries_[kLeft]);
    EXPECT_EQ(&array.valid_left_or_right_line(), &array.boundaries_[kRight]);
    EXPECT_EQ(&array.superior_boundary(geometric::DIRECTION_VERTICAL), &array.boundaries_[kRight]);
    BoundingLine* horizontal = nullptr;
    BoundingLine* vertical = nullptr;
    // Corner 2 joins bottom and right. The bottom ends at x = 100 and the right side lies at 159,
    // so the sides need not touch to form a crossing pair. Corner 0 fails below because the left
    // side is missing.
    EXPECT_TRUE(array.obtain_cross_boundaries(2, horizontal, vertical));
    EXPECT_EQ(horizontal, &array.boundaries_[kBottom]);
    EXPECT_EQ(vertical, &array.boundaries_[kRight]);
    EXPECT_FALSE(array.obtain_cross_boundaries(0, horizontal, vertical));

    array.boundaries_[kLeft] = page_left(40, 40, 159);
    // One complete pair alone gives true above, but with both pairs complete the answer is false.
    EXPECT_FALSE(array.has_valid_boundary_pairs());
    // Equal truncated lengths (119): the second of the pair.
    EXPECT_EQ(&array.superior_boundary(geometric::DIRECTION_VERTICAL), &array.boundaries_[kRight]);
}

TEST_F(PageArray, ExtremeCoordinatesOfMissingSides) {
    // A missing top or left side yields -1 and a missing bottom or right side 10000. Both are
    // stand-by values beyond this image, not positions.
    EXPECT_EQ(array.horizontal_top_most_y(), -1);
    EXPECT_EQ(array.horizontal_bottom_most_y(), 10000);
    EXPECT_EQ(array.vertical_left_most_x(), -1);
    EXPECT_EQ(array.vertical_right_most_x(), 10000);
    // The four sides are slanted so that their two ends differ. The outermost end counts: the
    // smaller of 45 and 38 for the top, the larger of 150 and 161 for the bottom.
    array.boundaries_[kTop] = side_through(kTop, P(40, 45), P(159, 38));
    array.boundaries_[kBottom] = side_through(kBottom, P(40, 150), P(159, 161));
    array.boundaries_[kLeft] = side_through(kLeft, P(44, 40), P(39, 159));
    array.boundaries_[kRight] = side_through(kRight, P(157, 40), P(162, 159));
    EXPECT_EQ(array.horizontal_top_most_y(), 38);
    EXPECT_EQ(array.horizontal_bottom_most_y(), 161);
    EXPECT_EQ(array.vertical_left_most_x(), 39);
    EXPECT_EQ(array.vertical_right_most_x(), 162);

    geometric::Geobox<int> box(170, 100, 300, 300);
    array.boundaries_[kRight].clear();
    // The cleared right side must not put the 10000 into the box. The 170 comes from the box
    // passed in, so the caller's starting values matter when a side is missing.
    array.obtain_bounding_box(box);
    EXPECT_EQ(box.minX_, 39);
    EXPECT_EQ(box.minY_, 38);
    EXPECT_EQ(box.maxX_, 170);  // not reset first
    EXPECT_EQ(box.maxY_, 161);
}

// Each row: where the left and right sides meet on a 200 x 100 image, found or not.
struct VerticalPointCase {
    P left_far, right_far;  // the sides run from these points to the meeting point
    P meeting;
    bool found;
};

class VerticalVanishingPoint : public ::testing::TestWithParam<VerticalPointCase> {};

TEST_P(VerticalVanishingPoint, FoundOnlyOutsideImage) {
    const VerticalPointCase k = GetParam();
    const common::BasicImage image = page_image(200, 100, 0, 0, 199, 99, 200, 200);
    BoundingLineArrayWrapper array(200, 100, image);
    array.boundaries_[kLeft] = side_through(kLeft, k.left_far, k.meeting);
    array.boundaries_[kRight] = side_through(kRight, k.right_far, k.meeting);
    geometric::VanishingPointHorVerInfo info;
    // Presets the opposite of the expected answer, so the test fails if the call leaves the flag
    // alone. The horizontal parallel flag is preset to true for the contrary reason, to show that
    // it is not touched.
    info.vertical_.found_ = !k.found;
    info.horizontal_.parallel_ = true;
    array.obtain_vanishing_points(info);
    EXPECT_EQ(info.vertical_.found_, k.found);
    // The meeting point is written for rejected rows too, so having coordinates does not mean that
    // a vanishing point was found.
    EXPECT_NEAR(info.vertical_.x_, k.meeting.x, 1e-9);
    EXPECT_NEAR(info.vertical_.y_, k.meeting.y, 1e-9);
    EXPECT_FALSE(info.vertical_.parallel_);
    EXPECT_TRUE(info.horizontal_.parallel_);  // no top and bottom: untouched
    EXPECT_FALSE(info.horizontal_.found_);
}

std::string vertical_vanishing_point_name(const ::testing::TestParamInfo<VerticalPointCase>& info) {
    const VerticalPointCase& c = info.param;
    return case_names::join("Left", c.left_far, "Right", c.right_far, "Meeting", c.meeting);
}

// The image border still counts as inside: a meeting point at (200, 100) on a 200 x 100 image is
// rejected, and one pixel lower, at (200, 101), it is accepted.
INSTANTIATE_TEST_SUITE_P(Table, VerticalVanishingPoint,
                         ::testing::Values(VerticalPointCase{P(150, 0), P(250, 0), P(200, 100), false},
                                           VerticalPointCase{P(0, 0), P(0, 200), P(100, 50), false},
                                           VerticalPointCase{P(50, 100), P(150, 100), P(100, -900), true},
                                           VerticalPointCase{P(150, 0), P(250, 0), P(200, 101), true}),
                         vertical_vanishing_point_name);

TEST_F(PageArray, ParallelAndCrossingPairsSetFlags) {
    set_page(array, 40, 40, 159, 159);
    array.boundaries_[kBottom] = side_through(kBottom, P(40, 159), P(159, 149));
    geometric::VanishingPointHorVerInfo info;
    info.vertical_.found_ = true;
    array.obtain_vanishing_points(info);
    // For parallel sides just this flag is set. The found flag keeps whatever the caller stored,
    // here true, so it has to be read together with the parallel flag.
    EXPECT_TRUE(info.vertical_.parallel_);
    EXPECT_TRUE(info.vertical_.found_);  // untouched
    EXPECT_EQ(info.vertical_.x_, 0.0);
    EXPECT_TRUE(info.horizontal_.found_);
    EXPECT_FALSE(info.horizontal_.parallel_);
    // The bottom rises by 10 over 119 pixels and starts 119 below the top. It therefore meets y =
    // 40 after 119 * 119 / 10 = 1416.1 pixels, at x = 1456.1, well outside the image.
    EXPECT_NEAR(info.horizontal_.x_, 40.0 + 119.0 * 119.0 / 10.0, 1e-9);
    EXPECT_NEAR(info.horizontal_.y_, 40.0, 1e-9);
}

TEST_F(PageArray, CornerGapsAndClosure) {
    // Left (40, 40)-(40, 160); top (43, 36)-(160, 40); right (160, 45)-(160, 160);
    // bottom (40, 220)-(220, 160).
    array.boundaries_[kLeft] = side_through(kLeft, P(40, 40), P(40, 160));
    array.boundaries_[kTop] = side_through(kTop, P(43, 36), P(160, 40));
    array.boundaries_[kRight] = side_through(kRight, P(160, 45), P(160, 160));
    array.boundaries_[kBottom] = side_through(kBottom, P(40, 220), P(220, 160));
    // Starts with a leftover entry to show that the call replaces the contents instead of
    // appending to them.
    std::vector<double> gaps{1.0};
    array.calculate_gap_distance(gaps);
    // Corner gaps: bottom-left 60, top-left 5, top-right 5, bottom-right 60.
    EXPECT_EQ(gaps, (std::vector<double>{5.0, 5.0, 5.0, 60.0}));
    EXPECT_TRUE(array.is_boundary_closed_with_neighbors(gaps, kLeft));
    EXPECT_FALSE(array.is_boundary_closed_with_neighbors(gaps, kBottom));  // 60 > 50 and 60 / 189.7 > 0.3

    array.boundaries_[kBottom] = side_through(kBottom, P(0, 160), P(300, 160));
    array.boundaries_[kTop].clear();
    array.calculate_gap_distance(gaps);
    // With the top missing, all four gaps become infinite, including those of the sides whose
    // other neighbour is present.
    EXPECT_EQ(gaps, std::vector<double>(4, std::numeric_limits<double>::infinity()));
    // The bottom side is now 300 long, so a gap above 50 is still closed while its share of that
    // length stays below 0.3: 89 / 300 is about 0.297 and passes, 90 / 300 is 0.3 and does not.
    const struct {
        double gap;
        bool closed;
    } rows[] = {{50.0, true}, {51.0, true}, {89.0, true}, {90.0, false}};
    for (const auto& row : rows) {
        EXPECT_EQ(array.is_boundary_closed_with_neighbors({0.0, 0.0, 0.0, row.gap}, kBottom), row.closed) << row.gap;
    }
}

// A trapezoid (0, 0), (100, 0), (80, 100), (20, 100) and a rectangle.
TEST_F(PageArray, InteriorAngles) {
    // The angles depend on the vertices alone, so these are written directly and no sides are set.
    array.vertices_ = {{0, 0}, {100, 0}, {80, 100}, {20, 100}};
    const double base = std::atan2(100.0, 20.0) * 180.0 / 3.141592653589793;  // 78.69
    double left = 0.0;
    double right = 0.0;
    array.calculate_interior_angle_disparity(left, right);
    // On each flank the upper angle is 78.69 degrees and the lower one its supplement, 101.31.
    // Their difference is 180 - 2 * 78.69 = 22.62, the same left and right because the trapezoid
    // is symmetric.
    EXPECT_NEAR(left, 180.0 - 2.0 * base, 1e-9);
    EXPECT_NEAR(right, 180.0 - 2.0 * base, 1e-9);
    EXPECT_NEAR(array.min_angle(), base, 1e-9);

    array.vertices_ = {{10, 10}, {90, 10}, {90, 60}, {10, 60}};
    array.calculate_interior_angle_disparity(left, right);
    EXPECT_NEAR(left, 0.0, 1e-9);
    EXPECT_NEAR(array.min_angle(), 90.0, 1e-9);
}

TEST_F(PageArray, ClearDropsCandidatesWithTheirScores) {
    set_page(array, 40, 40, 159, 159);
    array.calculate_vertex();
    array.scores_[0] = 55.0;
    // The kept set receives a copy of the score, and the current set retains its own 55, which
    // gives two equal entries.
    array.keep_as_candidate_boundaries();
    ASSERT_EQ(array.boundaries_.size(), 8u);
    EXPECT_EQ(array.scores_, (std::vector<double>{55.0, 55.0}));
    set_page(array, 40, 40, 159, 159);
    array.weakSideCount_ = 2.0f;
    array.geometryPassed_ = true;
    // Resets the current sides, the weak side count and the geometry flag but leaves the kept
    // candidates, so there are still eight sides until clear() drops them.
    array.clear_current_boundaries();
    EXPECT_TRUE(array.are_four_boundaries_invalid());
    EXPECT_EQ(array.boundaries_.size(), 8u);
    EXPECT_EQ(array.weakSideCount_, 0.0f);
    EXPECT_FALSE(array.geometryPassed_);
    array.clear();
    EXPECT_EQ(array.boundaries_.size(), 4u);
    EXPECT_EQ(array.vertices_, std::vector<Geocoordinate<float>>(4));
    // The current score stays; the kept set's score goes with the set.
    EXPECT_EQ(array.scores_, (std::vector<double>{55.0}));
}

}  // namespace
