#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/primitives/angle_and_area.h"
#include "page_fixtures.h"
#include "support/case_names.h"

namespace {

using geometric::Geocoordinate;
using geometric::GeolineBase;
using geometric_test::BoundingLine;
using geometric_test::BoundingLineArrayWrapper;
using namespace page_fixtures;
using P = Geocoordinate<int>;

constexpr auto kStandalone = geometric::BOUNDING_LINE_TYPE_STANDALONE;

// A grey image, dark but for the bright convex quadrilateral of the corners (clockwise on
// screen: top-left, top-right, bottom-right, bottom-left), edges included.
common::BasicImage quad_page(int width, int height, const std::vector<P>& corners) {
    common::BasicImage image(height, width, common::IMAGE_GRAY);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            bool inside = true;
            for (int k = 0; k < 4; ++k) {
                const P& p = corners[k];
                const P& q = corners[(k + 1) % 4];
                const long cross = static_cast<long>(q.x - p.x) * (y - p.y) - static_cast<long>(q.y - p.y) * (x - p.x);
                inside = inside && cross >= 0;
            }
            row[x] = inside ? 200 : 30;
        }
    }
    return image;
}

// The four sides of the quadrilateral of the corners.
std::vector<BoundingLine> quad_sides(const std::vector<P>& c) {
    return {side_through(kLeft, c[0], c[3]), side_through(kTop, c[0], c[1]), side_through(kRight, c[1], c[2]),
            side_through(kBottom, c[3], c[2])};
}

void set_sides(BoundingLineArrayWrapper& array, const std::vector<BoundingLine>& sides, int skip = -1) {
    for (int k = 0; k < 4; ++k) {
        if (k != skip) array.boundaries_[k] = sides[k];
    }
}

// Every field a tentative change can touch, compared exactly.
void expect_same_array(const BoundingLineArrayWrapper& got, const BoundingLineArrayWrapper& want) {
    ASSERT_EQ(got.boundaries_.size(), want.boundaries_.size());
    for (std::size_t i = 0; i < got.boundaries_.size(); ++i) {
        const BoundingLine& g = got.boundaries_[i];
        const BoundingLine& w = want.boundaries_[i];
        EXPECT_EQ(g.position_, w.position_) << i;
        EXPECT_EQ(g.type_, w.type_) << i;
        EXPECT_EQ(g.line_.a, w.line_.a) << i;
        EXPECT_EQ(g.line_.b, w.line_.b) << i;
        EXPECT_EQ(g.line_.c, w.line_.c) << i;
        EXPECT_EQ(g.line_.points, w.line_.points) << i;
    }
    EXPECT_EQ(got.vertices_, want.vertices_);
    EXPECT_EQ(got.scores_, want.scores_);
    EXPECT_EQ(got.weakSideCount_, want.weakSideCount_);
    EXPECT_EQ(got.geometryPassed_, want.geometryPassed_);
}

const std::vector<P> kSquare = {{40, 40}, {159, 40}, {159, 159}, {40, 159}};

// A 200 x 200 image with the bright page [40, 159] x [40, 159].
class PageUpdates : public ::testing::Test {
protected:
    common::BasicImage image = page_image(200, 200, 40, 40, 159, 159, 200, 30);
    BoundingLineArrayWrapper array{200, 200, image};
    std::vector<BoundingLine> page = quad_sides(kSquare);
};

TEST_F(PageUpdates, UpdateBoundaryFillsOrDefersToTheStoredSide) {
    BoundingLine top = page[kTop];
    EXPECT_TRUE(array.update_boundary(top));
    EXPECT_EQ(array.boundaries_[kTop].line_.points, top.line_.points);
    // A longer top further out replaces it; one neither longer nor further out is ignored.
    BoundingLine outer = side_through(kTop, P(30, 35), P(170, 35));
    EXPECT_TRUE(array.update_boundary(outer));
    EXPECT_EQ(array.boundaries_[kTop].line_.points, outer.line_.points);
    BoundingLine inner = side_through(kTop, P(60, 50), P(140, 50));
    EXPECT_TRUE(array.update_boundary(inner));
    EXPECT_EQ(array.boundaries_[kTop].line_.points, outer.line_.points);

    const BoundingLineArrayWrapper before(array);
    BoundingLine unplaced = side_through(kNone, P(0, 0), P(10, 10));
    EXPECT_FALSE(array.update_boundary(unplaced));
    expect_same_array(array, before);
}

TEST_F(PageUpdates, PotentialSideOfAFullPageStays) {
    set_sides(array, page, kBottom);
    BoundingLine bottom = page[kBottom];
    EXPECT_TRUE(array.update_with_potential_boundary(bottom, false));
    EXPECT_TRUE(array.are_four_boundaries_valid());
    EXPECT_TRUE(array.geometryPassed_);
    EXPECT_EQ(array.vertices_, (std::vector<Geocoordinate<float>>{{40, 40}, {159, 40}, {159, 159}, {40, 159}}));
}

// Each row: the sides set before (by mask bit k for position k), the side tried, and
// whether the try keeps it.
struct TryCase {
    std::string name;
    int set_mask;
    BoundingLine tried;
    bool stays;
};

class PotentialSide : public PageUpdates, public ::testing::WithParamInterface<TryCase> {};

TEST_P(PotentialSide, FailedTryRestoresTheWholeArray) {
    const TryCase c = GetParam();
    for (int k = 0; k < 4; ++k) {
        if (c.set_mask & (1 << k)) array.boundaries_[k] = page[k];
    }
    array.scores_[0] = 77.0;
    array.keep_as_candidate_boundaries();
    for (int k = 0; k < 4; ++k) {
        if (c.set_mask & (1 << k)) array.boundaries_[k] = page[k];
    }
    array.vertices_[2] = Geocoordinate<float>(1.5f, 2.5f);
    array.weakSideCount_ = 2.0f;
    const BoundingLineArrayWrapper before(array);
    BoundingLine tried = c.tried;
    EXPECT_FALSE(array.update_with_potential_boundary(tried, false));
    if (c.stays) {
        EXPECT_TRUE(array.is_valid(tried.position_));
        EXPECT_EQ(array.boundaries_[tried.position_].line_.points, tried.line_.points);
    } else {
        expect_same_array(array, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PotentialSide,
                         ::testing::Values(
                             // Left and top set: a right side that crosses the top well stays.
                             TryCase{"CrossingRight", 0b0011, side_through(kRight, P(159, 40), P(159, 159)), true},
                             // Bottom 30 degrees off the top: the four-side test clears a side and fails.
                             TryCase{"SlantedBottom", 0b0111, side_through(kBottom, P(40, 100), P(159, 169)), false},
                             // Bottom within a tenth of the height of the top.
                             TryCase{"CloseBottom", 0b0111, side_through(kBottom, P(40, 50), P(159, 50)), false},
                             // Left and top set: a right side running 80 pixels past the top-right corner.
                             TryCase{"OvershootingRight", 0b0011, side_through(kRight, P(159, -40), P(159, 159)),
                                     false},
                             // The top slot is occupied.
                             TryCase{"OccupiedSlot", 0b0111, side_through(kTop, P(40, 45), P(159, 45)), false},
                             // Only one side set.
                             TryCase{"OneSideSet", 0b0001, side_through(kTop, P(40, 40), P(159, 40)), false}),
                         [](const ::testing::TestParamInfo<TryCase>& info) { return info.param.name; });

// Each row: the missing side and the corners of the page whose other three sides are set;
// the completed side runs through the neighbours' free ends.
struct CompletionCase {
    Pos missing;
    std::vector<P> corners;
    bool completes;
};

class ThreeSideCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(ThreeSideCompletion, AtTheBoundsOfLengthRatioAndGap) {
    const CompletionCase c = GetParam();
    const common::BasicImage image = quad_page(200, 200, c.corners);
    BoundingLineArrayWrapper array(200, 200, image);
    const std::vector<BoundingLine> sides = quad_sides(c.corners);
    set_sides(array, sides, c.missing);
    const BoundingLineArrayWrapper before(array);
    ASSERT_EQ(array.update_with_three_available_boundaries(), c.completes);
    if (!c.completes) {
        expect_same_array(array, before);
        return;
    }
    EXPECT_TRUE(array.are_four_boundaries_invalid());
    ASSERT_EQ(array.boundaries_.size(), 12u);
    EXPECT_EQ(array.scores_.size(), 3u);
    EXPECT_EQ(array.vertices_.size(), 12u);
    for (int k = 0; k < 4; ++k) {
        // The three sides found before, then the completed side alone, of type 3.
        const BoundingLine& kept = array.boundaries_[4 + k];
        const BoundingLine& completed = array.boundaries_[8 + k];
        EXPECT_EQ(kept.is_valid(), k != c.missing) << k;
        EXPECT_EQ(completed.is_valid(), k == c.missing) << k;
        if (k != c.missing) {
            EXPECT_EQ(kept.line_.points, sides[k].line_.points) << k;
        }
    }
    const BoundingLine& completed = array.boundaries_[8 + c.missing];
    EXPECT_EQ(completed.type_, kStandalone);
    EXPECT_EQ(completed.position_, c.missing);
    const BoundingLine expected = sides[c.missing];
    EXPECT_EQ(completed.line_.points, expected.line_.points);
    EXPECT_TRUE(completed == expected);
}

std::string three_side_completion_name(const ::testing::TestParamInfo<CompletionCase>& info) {
    const CompletionCase& c = info.param;
    const std::size_t i = info.index;
    return case_names::join("Missing", c.missing, c.completes ? "Completes" : "Refuses", "Case", i);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThreeSideCompletion,
    ::testing::Values(CompletionCase{kLeft, kSquare, true}, CompletionCase{kTop, kSquare, true},
                      CompletionCase{kRight, kSquare, true}, CompletionCase{kBottom, kSquare, true},
                      // Top 110 and bottom 100 long (ratio 1.1), or 90 and 100 (0.9), both closing on the right.
                      CompletionCase{kLeft, {{50, 40}, {160, 40}, {160, 159}, {60, 159}}, true},
                      CompletionCase{kLeft, {{70, 40}, {160, 40}, {160, 159}, {60, 159}}, true},
                      CompletionCase{kLeft, {{49, 40}, {160, 40}, {160, 159}, {60, 159}}, false},
                      CompletionCase{kLeft, {{71, 40}, {160, 40}, {160, 159}, {60, 159}}, false}),
    three_side_completion_name);

TEST(ThreeSideCompletionGap, UpToTenPixelsFromTheOppositeSide) {
    for (int gap : {10, 11}) {
        // The top stops gap pixels short of the right side; the bottom starts gap pixels in,
        // so the lengths stay equal.
        const std::vector<P> corners = {{40, 40}, {159, 40}, {159, 159}, {40 + gap, 159}};
        const common::BasicImage image = quad_page(200, 200, corners);
        BoundingLineArrayWrapper array(200, 200, image);
        set_sides(array, quad_sides(corners), kLeft);
        array.boundaries_[kTop] = side_through(kTop, P(40, 40), P(159 - gap, 40));
        EXPECT_EQ(array.update_with_three_available_boundaries(), gap == 10) << gap;
    }
}

TEST(ThreeSideCompletionAngle, StopsAtTheLargestDisparity) {
    // The completed left side leans 5 pixels over 119 against the vertical right side.
    const std::vector<P> corners = {{50, 40}, {159, 40}, {159, 159}, {55, 159}};
    const double lean = geometric::folded_angle_difference(side_through(kRight, corners[1], corners[2]).line_.angle(),
                                                           side_through(kLeft, corners[0], corners[3]).line_.angle());
    for (double limit : {lean, std::nextafter(lean, 90.0)}) {
        const common::BasicImage image = quad_page(200, 200, corners);
        BoundingLineArrayWrapper array(200, 200, image);
        array.para_.maxHorizontalAngleDisparity_ = limit;
        set_sides(array, quad_sides(corners), kLeft);
        EXPECT_EQ(array.update_with_three_available_boundaries(), limit > lean) << limit;
    }
}

TEST_F(PageUpdates, ThreeSidesAreNeededForCompletion) {
    set_sides(array, page, kLeft);
    array.boundaries_[kTop].clear();
    const BoundingLineArrayWrapper before(array);
    EXPECT_FALSE(array.update_with_three_available_boundaries());
    expect_same_array(array, before);
}

TEST_F(PageUpdates, MostCompleteCandidateSetIsSelected) {
    array.select_prominent_four_boundaries();
    EXPECT_TRUE(array.are_four_boundaries_invalid());

    set_sides(array, page, kBottom);
    array.keep_as_candidate_boundaries();
    const std::vector<BoundingLine> other = quad_sides({{30, 30}, {170, 30}, {170, 170}, {30, 170}});
    set_sides(array, other, kLeft);
    array.keep_as_candidate_boundaries();
    array.boundaries_[kBottom] = page[kBottom];
    array.select_prominent_four_boundaries();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(array.boundaries_[k].is_valid(), k != kBottom) << k;
    EXPECT_EQ(array.boundaries_[kLeft].line_.points, page[kLeft].line_.points);
}

// Each row: types of the own and the opposite candidates (lists of one side, outermost
// first; 'N' plain, '3' type 3, 'D' a duplicate of the entry before), which entry fills the
// slot ("o1" own entry 1, "p0" opposite entry 0, "-" the slot is left alone) and the own
// list's size afterwards.
struct FillCase {
    std::string own, opposite, chosen;
    std::size_t own_after;
};

class CandidateFill : public ::testing::TestWithParam<FillCase> {};

std::vector<BoundingLine> candidates(const std::string& types, Pos position, int base) {
    std::vector<BoundingLine> list;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const int at = base + 10 * static_cast<int>(i);
        BoundingLine side = types[i] == 'D' ? list.back() : side_through(position, P(at, 0), P(at, 100));
        if (types[i] == 'D') side.line_.points = {P(at, 5), P(at, 95)};
        if (types[i] == '3') side.type_ = kStandalone;
        list.push_back(side);
    }
    return list;
}

TEST_P(CandidateFill, OutermostPlainSideFirst) {
    const FillCase c = GetParam();
    const common::BasicImage image = page_image(200, 200, 40, 40, 159, 159, 200, 30);
    BoundingLineArrayWrapper array(200, 200, image);
    std::vector<BoundingLine> own = candidates(c.own, kLeft, 10);
    std::vector<BoundingLine> opposite = candidates(c.opposite, kRight, 100);
    const std::vector<BoundingLine> own_before = own, opposite_before = opposite;
    BoundingLine slot = side_through(kLeft, P(1, 0), P(1, 100));
    const BoundingLine slot_before = slot;
    array.update_with_candiate_boundaries(slot, kLeft, own, opposite);
    const BoundingLine& expected = c.chosen == "-"      ? slot_before
                                   : c.chosen[0] == 'o' ? own_before[c.chosen[1] - '0']
                                                        : opposite_before[c.chosen[1] - '0'];
    EXPECT_EQ(slot.line_.points, expected.line_.points);
    EXPECT_EQ(slot.type_, expected.type_);
    EXPECT_EQ(own.size(), c.own_after);
}

std::string candidate_fill_name(const ::testing::TestParamInfo<FillCase>& info) {
    const FillCase& c = info.param;
    return case_names::join("Own", c.own, "Opposite", c.opposite);
}

INSTANTIATE_TEST_SUITE_P(Table, CandidateFill,
                         ::testing::Values(FillCase{"NN", "NN", "o0", 2}, FillCase{"NDN", "", "o0", 2},
                                           FillCase{"33N", "", "o2", 0}, FillCase{"33N3", "N", "o2", 1},
                                           FillCase{"33", "N", "o0", 2}, FillCase{"", "NN", "p1", 0},
                                           FillCase{"", "NND", "p1", 0}, FillCase{"", "N3", "p1", 0},
                                           FillCase{"", "NN3", "p1", 0}, FillCase{"", "N3N3", "p2", 0},
                                           FillCase{"", "N", "-", 0}),
                         candidate_fill_name);

TEST_F(PageUpdates, CombinationNeedsThreeSetsOrFallsBack) {
    set_sides(array, page, kTop);
    array.keep_as_candidate_boundaries();
    array.boundaries_[kTop] = page[kTop];
    EXPECT_FALSE(array.combine_multiple_candidate_boundaries());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(array.boundaries_[k].is_valid(), k != kTop) << k;
    EXPECT_EQ(array.boundaries_.size(), 8u);

    // The previous array's sides count as a further set.
    BoundingLineArrayWrapper combined(200, 200, image);
    set_sides(combined, page, kTop);
    combined.keep_as_candidate_boundaries();
    combined.previousWrapper_ = boost::make_shared<BoundingLineArrayWrapper>(200, 200, image);
    combined.previousWrapper_->boundaries_[kTop] = page[kTop];
    EXPECT_TRUE(combined.combine_multiple_candidate_boundaries());
    EXPECT_EQ(combined.boundaries_.size(), 12u);
    EXPECT_TRUE(combined.are_four_boundaries_valid());
    EXPECT_TRUE(combined.geometryPassed_);
}

TEST_F(PageUpdates, CombinationTakesTheOutermostCandidates) {
    const std::vector<BoundingLine> inner = quad_sides({{50, 50}, {150, 50}, {150, 150}, {50, 150}});
    set_sides(array, inner);
    array.keep_as_candidate_boundaries();
    set_sides(array, page);
    array.keep_as_candidate_boundaries();
    array.scores_[0] = 12.0;
    EXPECT_TRUE(array.combine_multiple_candidate_boundaries());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(array.boundaries_[k].line_.points, page[k].line_.points) << k;
        EXPECT_EQ(array.boundaries_[k].position_, k);
    }
    EXPECT_EQ(array.scores_[0], 100.0);
}

TEST_F(PageUpdates, CombinationBorrowsTheInnermostOppositeSide) {
    // The only left candidate lies on column 0 and is ignored; the innermost right candidate
    // stands in for the left side, with the left position.
    set_sides(array, page);
    array.boundaries_[kLeft] = side_through(kLeft, P(0, 40), P(0, 159));
    array.keep_as_candidate_boundaries();
    set_sides(array, page, kLeft);
    array.boundaries_[kRight] = side_through(kRight, P(40, 40), P(40, 159));
    array.keep_as_candidate_boundaries();
    set_sides(array, page, kLeft);
    array.keep_as_candidate_boundaries();
    EXPECT_TRUE(array.combine_multiple_candidate_boundaries());
    EXPECT_EQ(array.boundaries_[kLeft].position_, kLeft);
    EXPECT_EQ(array.boundaries_[kLeft].line_.points, page[kLeft].line_.points);
    EXPECT_EQ(array.boundaries_[kRight].line_.points, page[kRight].line_.points);

    // A borrowed side within a tenth of the width of the right side is cleared again.
    BoundingLineArrayWrapper near(200, 200, image);
    set_sides(near, page, kLeft);
    near.keep_as_candidate_boundaries();
    set_sides(near, page, kLeft);
    near.boundaries_[kRight] = side_through(kRight, P(145, 40), P(145, 159));
    near.keep_as_candidate_boundaries();
    near.keep_as_candidate_boundaries();
    EXPECT_FALSE(near.combine_multiple_candidate_boundaries());
    EXPECT_FALSE(near.is_valid(kLeft));
    EXPECT_EQ(near.boundaries_[kRight].line_.points, page[kRight].line_.points);
}

TEST_F(PageUpdates, SmallestCompletePolygonReplacesTheCurrentSides) {
    std::vector<int> starts;
    EXPECT_FALSE(array.is_small_polygon_candiate_boundary_available(starts));
    const std::vector<P> large = {{30, 30}, {170, 30}, {170, 170}, {30, 170}};
    const std::vector<P> small = {{40, 40}, {159, 40}, {159, 159}, {40, 159}};
    for (const auto* corners : {&large, &small, &large}) {
        set_sides(array, quad_sides(*corners));
        array.calculate_vertex();
        array.scores_[0] = corners == &small ? 64.0 : 10.0;
        array.keep_as_candidate_boundaries();
    }
    set_sides(array, page, kTop);
    array.keep_as_candidate_boundaries();
    starts = {99};
    ASSERT_TRUE(array.is_small_polygon_candiate_boundary_available(starts));
    EXPECT_EQ(starts, (std::vector<int>{99, 4, 8, 12}));
    starts.erase(starts.begin());
    array.scores_[0] = 0.0;
    array.replace_with_small_polygon_candiate_boundary(starts);
    EXPECT_EQ(array.scores_[0], 64.0);
    EXPECT_EQ(array.boundaries_[kTop].line_.points, quad_sides(small)[kTop].line_.points);
    EXPECT_EQ(std::vector<Geocoordinate<float>>(array.vertices_.begin(), array.vertices_.begin() + 4),
              (std::vector<Geocoordinate<float>>{{40, 40}, {159, 40}, {159, 159}, {40, 159}}));

    // A single start is taken as it is.
    starts = {12};
    array.replace_with_small_polygon_candiate_boundary(starts);
    EXPECT_EQ(array.scores_[0], 10.0);
    EXPECT_EQ(array.boundaries_[kTop].line_.points, quad_sides(large)[kTop].line_.points);
}

// The crossing of two sides' lines, computed here from their coefficients.
Geocoordinate<float> crossing(const BoundingLine& p, const BoundingLine& q) {
    const double det = p.line_.a * q.line_.b - q.line_.a * p.line_.b;
    return Geocoordinate<float>(static_cast<float>((p.line_.b * q.line_.c - q.line_.b * p.line_.c) / det),
                                static_cast<float>((q.line_.a * p.line_.c - p.line_.a * q.line_.c) / det));
}

// Every candidate set keeps four vertices and one score, those of its own sides, also when
// sets are kept after the previous array's sides were combined in or after a clear.
TEST_F(PageUpdates, CandidateSetsKeepTheirOwnVerticesAndScores) {
    const std::vector<P> wide = {{30, 30}, {170, 30}, {170, 170}, {30, 170}};
    const std::vector<P> corner = {{150, 150}, {170, 150}, {170, 170}, {150, 170}};
    set_sides(array, quad_sides(wide));
    array.calculate_vertex();
    array.scores_[0] = 10.0;
    array.keep_as_candidate_boundaries();
    array.previousWrapper_ = boost::make_shared<BoundingLineArrayWrapper>(200, 200, image);
    set_sides(*array.previousWrapper_, quad_sides({{20, 20}, {180, 20}, {180, 180}, {20, 180}}));
    array.previousWrapper_->scores_[0] = 20.0;
    array.combine_multiple_candidate_boundaries();
    ASSERT_EQ(array.boundaries_.size(), 12u);
    array.clear_current_boundaries();
    set_sides(array, quad_sides(corner));
    array.calculate_vertex();
    array.scores_[0] = 30.0;
    array.keep_as_candidate_boundaries();
    ASSERT_EQ(array.vertices_.size(), array.boundaries_.size());
    ASSERT_EQ(array.scores_.size(), array.boundaries_.size() / 4);
    for (std::size_t s = 4; s < array.boundaries_.size(); s += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            const Geocoordinate<float> want = crossing(array.boundaries_[s + k], array.boundaries_[s + (k + 1) % 4]);
            EXPECT_NEAR(array.vertices_[s + k].x, want.x, 1e-3) << s << " " << k;
            EXPECT_NEAR(array.vertices_[s + k].y, want.y, 1e-3) << s << " " << k;
        }
    }
    EXPECT_EQ(array.scores_, (std::vector<double>{30.0, 10.0, 20.0, 30.0}));

    // The three sets are complete; the corner square is the smallest and comes with its own
    // vertices and score.
    std::vector<int> starts;
    ASSERT_TRUE(array.is_small_polygon_candiate_boundary_available(starts));
    EXPECT_EQ(starts, (std::vector<int>{4, 8, 12}));
    array.scores_[0] = 0.0;
    array.replace_with_small_polygon_candiate_boundary(starts);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(array.boundaries_[k].line_.points, quad_sides(corner)[k].line_.points) << k;
    EXPECT_EQ(std::vector<Geocoordinate<float>>(array.vertices_.begin(), array.vertices_.begin() + 4),
              (std::vector<Geocoordinate<float>>{{150, 150}, {170, 150}, {170, 170}, {150, 170}}));
    EXPECT_EQ(array.scores_[0], 30.0);

    // A clear drops the sets with their scores: a set kept afterwards is scored as its own.
    array.clear();
    set_sides(array, quad_sides(wide));
    array.calculate_vertex();
    array.scores_[0] = 40.0;
    array.keep_as_candidate_boundaries();
    EXPECT_EQ(array.scores_, (std::vector<double>{40.0, 40.0}));
    starts = {4};
    array.scores_[0] = 0.0;
    array.replace_with_small_polygon_candiate_boundary(starts);
    EXPECT_EQ(array.scores_[0], 40.0);
}

// The line 1e-12 y - 20 = 0 crosses the columns near y = 2e13: as a top side its end points
// saturate at INT_MAX. Borrowed as the bottom side, its midpoint lies far below the top.
TEST_F(PageUpdates, CombinationMeasuresSaturatedSidesWithoutOverflow) {
    const BoundingLine far(GeolineBase(0.0, 1e-12, -20.0), kTop, 200, 200, geometric::BOUNDING_LINE_TYPE_CONTOUR);
    ASSERT_EQ(far.line_.points, (std::vector<P>{P(0, INT_MAX), P(199, INT_MAX)}));
    array.boundaries_[kTop] = side_through(kTop, P(0, 15), P(199, 15));
    array.keep_as_candidate_boundaries();
    array.boundaries_[kTop] = far;
    array.keep_as_candidate_boundaries();
    EXPECT_FALSE(array.combine_multiple_candidate_boundaries());
    EXPECT_EQ(array.boundaries_[kTop].line_.points, (std::vector<P>{P(0, 15), P(199, 15)}));
    ASSERT_TRUE(array.is_valid(kBottom));
    EXPECT_EQ(array.boundaries_[kBottom].line_.points, far.line_.points);
}

// Each row: the side, its end points, the margin and whether the side is removed.
struct EdgeCase {
    Pos position;
    P p1, p2;
    int margin;
    bool removed;
};

class NearImageEdge : public PageUpdates, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(NearImageEdge, MeanPointAgainstTheMargin) {
    const EdgeCase c = GetParam();
    array.boundaries_[c.position] = side_through(c.position, c.p1, c.p2);
    array.remove_if_boundary_near_image_edge(c.margin);
    EXPECT_EQ(array.is_valid(c.position), !c.removed);
    if (c.removed) {
        EXPECT_TRUE(array.boundaries_[c.position].line_.is_empty());
        EXPECT_TRUE(array.boundaries_[c.position].line_.points.empty());
    }
}

std::string near_image_edge_name(const ::testing::TestParamInfo<EdgeCase>& info) {
    const EdgeCase& c = info.param;
    return case_names::join(c.position, "Margin", c.margin, "From", c.p1, "To", c.p2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NearImageEdge,
    ::testing::Values(EdgeCase{kLeft, {0, 10}, {0, 190}, 0, false}, EdgeCase{kTop, {10, 0}, {190, 0}, 0, false},
                      EdgeCase{kLeft, {4, 10}, {5, 190}, 5, true}, EdgeCase{kLeft, {5, 10}, {5, 190}, 5, false},
                      EdgeCase{kTop, {10, 9}, {190, 10}, 10, true}, EdgeCase{kRight, {201, 10}, {201, 190}, 0, true},
                      EdgeCase{kRight, {200, 10}, {200, 190}, 0, false},
                      EdgeCase{kBottom, {10, 196}, {190, 196}, 5, true},
                      EdgeCase{kBottom, {10, 195}, {190, 195}, 5, false}),
    near_image_edge_name);

}  // namespace
