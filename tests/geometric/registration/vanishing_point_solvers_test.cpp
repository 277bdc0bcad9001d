/*
 * Checks how vanishing points are found from lines a x + b y + c = 0 on a 1000 by 600 page, by a
 * RANSAC solver and by a solver that weights its lines. Lines are built through a chosen point and
 * handed to a solver, and the returned status, point, inlier indices or weights are compared with
 * what the construction implies. Later tests call the steps beneath directly: mapping a line to
 * its dual point (a / c, b / c), scoring candidates and measuring angle deviations. The searches
 * read or overwrite vp and the weights, so tests that reuse them reset them where the next result
 * depends on it; a vp of (0, 0) stands for no previous point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/image/random_generator.h"
#include "geometric/registration/vanishing_point_candidates.h"
#include "geometric/registration/vpoint_margin_solver.h"
#include "geometric/registration/vpoint_ransac_solver.h"
#include "support/case_names.h"

namespace {

using geometric::GeolineBase;
using geometric::RansacVanishingPointConstrains;
using geometric::VpointMarginSolver;
using geometric::VpointRansacSolver;
using Vp = geometric::Geocoordinate<double>;
using Lines = std::vector<GeolineBase>;
using Pairs = std::vector<std::pair<int, int>>;

constexpr int W = 1000, H = 600;
constexpr auto HORIZONTAL = geometric::DIRECTION_HORIZONTAL;
constexpr auto VERTICAL = geometric::DIRECTION_VERTICAL;

// The line through p and q as a fit gives it: (m, -1, q.y - m * q.x).
GeolineBase through(Vp p, Vp q) {
    // The two x values must differ, as an upright line would divide by zero; upright lines are
    // therefore written out as (1, 0, -x) in the tests. From (-3000, 250) through (500, 50), m =
    // -200 / 3500 = -0.0571 and c = 50 + 28.57 = 78.57.
    const double m = (q.y - p.y) / (q.x - p.x);
    return GeolineBase(m, -1.0, q.y - m * q.x);
}

// Lines from vp through each point.
Lines pencil(Vp vp, const std::vector<Vp>& points) {
    // Line i passes through points[i], so inlier indices can be read as positions in the point
    // list. No point may share its x with vp, because through() needs a finite slope.
    Lines lines;
    for (const Vp& p : points) lines.push_back(through(vp, p));
    return lines;
}

// Text-like lines meeting left of the page, and margin-like lines meeting above it.
const Vp kHorizontalVp(-3000, 250), kVerticalVp(450, -9000);
// The angles run from about -3.3 to 4.4 degrees. No line passes through the origin, so all five
// have a dual point.
Lines text_lines() { return pencil(kHorizontalVp, {{500, 50}, {500, 150}, {700, 300}, {400, 420}, {900, 550}}); }
// The meeting point's x of 450 equals none of these x values, so the slopes are steep but finite:
// through (80, 300) it is 9300 / -370 = -25.1.
Lines margin_lines() { return pencil(kVerticalVp, {{80, 300}, {250, 100}, {500, 400}, {700, 300}, {930, 500}}); }

void expect_relative(const Vp& got, const Vp& expected, double tolerance) {
    EXPECT_NEAR(got.x, expected.x, tolerance * std::fabs(expected.x));
    EXPECT_NEAR(got.y, expected.y, tolerance * std::fabs(expected.y));
}

// The other fields keep their defaults, so delta_ stays at the 0.0001f that
// ScalesTheVerticalAgreementDistance expects.
RansacVanishingPointConstrains constraints(float threshold = 3.5f) {
    RansacVanishingPointConstrains c;
    c.distanceFactor_ = threshold;
    return c;
}

// Each row: direction, the lines and their meeting point.
struct PencilCase {
    geometric::Direction direction;
    // A function pointer keeps the table small; the lines are built when the test body calls it.
    Lines (*lines)();
    Vp vp;
};

class SolversOnAPencil : public ::testing::TestWithParam<PencilCase> {};

TEST_P(SolversOnAPencil, GiveBackTheCommonPoint) {
    const PencilCase c = GetParam();
    const Lines lines = c.lines();
    const std::vector<int> all{0, 1, 2, 3, 4};

    // This overload gets no pairs, so useGivenPairs_ must still be false afterwards. Lines through
    // one point have dual points on one line, so none is left out and the indices come back in
    // ascending order.
    VpointRansacSolver first(c.direction, W, H, constraints());
    std::vector<int> inliers;
    Vp vp;
    ASSERT_EQ(first.perform_ransac_vpoint_searching(lines, inliers, vp), geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(inliers, all);
    expect_relative(vp, c.vp, 1e-6);
    EXPECT_FALSE(first.ransac_parameters().useGivenPairs_);

    // A fresh solver keeps state of the first search out of this one. Its parameters are read back
    // below to show that the given pairs reached them.
    VpointRansacSolver second(c.direction, W, H, constraints());
    const Pairs pairs{{0, 1}, {2, 3}};
    // vp is input as well as output for this overload. Left at the first result, it would enter
    // the search as the previous point and could win without a new fit.
    vp = Vp(0, 0);
    const float reference = c.direction == VERTICAL ? 90.0f : 0.0f;
    ASSERT_EQ(second.perform_ransac_vpoint_searching(lines, pairs, std::vector<double>(5, 1.0), inliers, vp, reference,
                                                     false),
              geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(inliers, all);
    expect_relative(vp, c.vp, 1e-6);
    EXPECT_EQ(second.ransac_parameters().givenPairs_, pairs);
    EXPECT_TRUE(second.ransac_parameters().useGivenPairs_);

    VpointMarginSolver margin(W, H, 3.5f, c.direction);
    std::vector<double> weights(5, 2.0);
    vp = Vp(0, 0);
    ASSERT_EQ(margin.perform_margin_vpoint_searching(lines, weights, vp, reference), geometric::VANISHING_POINT_FOUND);
    expect_relative(vp, c.vp, 1e-6);
    // The weights are normalised in place: 2 / (5 * 2) = 0.2. Being equal, none is light enough to
    // be dropped, so five entries remain.
    EXPECT_EQ(weights, std::vector<double>(5, 0.2));
}

// gtest needs unique names within a suite, so direction and point together have to tell the rows
// apart.
std::string solvers_on_a_pencil_name(const ::testing::TestParamInfo<PencilCase>& info) {
    const PencilCase& c = info.param;
    return case_names::join(c.direction, "Vp", c.vp);
}

INSTANTIATE_TEST_SUITE_P(Table, SolversOnAPencil,
                         ::testing::Values(PencilCase{HORIZONTAL, text_lines, kHorizontalVp},
                                           PencilCase{VERTICAL, margin_lines, kVerticalVp}),
                         solvers_on_a_pencil_name);

TEST(RansacSolver, ScalesTheVerticalAgreementDistance) {
    // Untouched constraints make the expectations pin the defaults as well as the scaling. The
    // float literals are widened to double before the multiplication, because 0.0001f is not
    // exactly 0.0001 and EXPECT_EQ allows no slack. The vertical delta_ comes to about 10.
    RansacVanishingPointConstrains c;
    EXPECT_EQ(VpointRansacSolver(HORIZONTAL, W, H, c).ransac_parameters().delta_, static_cast<double>(0.0001f));
    EXPECT_EQ(VpointRansacSolver(VERTICAL, W, H, c).ransac_parameters().delta_,
              static_cast<double>(0.0001f) * 100000.0);
    const VpointRansacSolver solver(VERTICAL, W, H, c);
    EXPECT_EQ(solver.ransac_parameters().probability_, static_cast<double>(0.99f));
    EXPECT_EQ(solver.ransac_parameters().count_, 10);
    EXPECT_EQ(solver.threshold(), 3.5f);
}

TEST(RansacSolver, TwoLinesCrossOrNot) {
    // y = x and y = 10 - x cross at (5, 5). The first has c = 0 and so no dual point, which means
    // that two lines have to be intersected directly and not through the dual fit that longer
    // lists go through.
    const Lines crossing{through({0, 0}, {10, 10}), through({0, 10}, {10, 0})};
    const Lines parallel{GeolineBase(0.5, -1, 10), GeolineBase(0.5, -1, 20)};
    for (int overload = 0; overload < 2; ++overload) {
        VpointRansacSolver solver(HORIZONTAL, W, H, constraints());
        // Sends the same lines through either overload. The second gets no pairs and two unit
        // weights, one more than the single-line call needs.
        auto run = [&](const Lines& lines, std::vector<int>& inliers, Vp& vp) {
            return overload == 0
                       ? solver.perform_ransac_vpoint_searching(lines, inliers, vp)
                       : solver.perform_ransac_vpoint_searching(lines, Pairs(), {1.0, 1.0}, inliers, vp, 0.0f, false);
        };
        // The stale 7 has to be gone after the search, not followed by 0 and 1.
        std::vector<int> inliers{7};
        Vp vp(1, 1);
        EXPECT_EQ(run(crossing, inliers, vp), geometric::VANISHING_POINT_FOUND);
        EXPECT_EQ(inliers, (std::vector<int>{0, 1}));
        EXPECT_NEAR(vp.x, 5.0, 1e-12);
        EXPECT_NEAR(vp.y, 5.0, 1e-12);
        // Without this reset vp would still hold the crossing, and the check that parallel lines
        // leave it alone would not show whether (1, 1) survives. Callers have to look at the
        // status before they use vp.
        vp = Vp(1, 1);
        EXPECT_EQ(run(parallel, inliers, vp), geometric::VANISHING_POINT_PARALLEL_LINES);
        EXPECT_EQ(vp, Vp(1, 1));
        EXPECT_EQ(run(Lines{crossing[0]}, inliers, vp), geometric::VANISHING_POINT_NONE);
    }
}

TEST(RansacSolver, TwoInliersAreIntersected) {
    // Three lines whose dual points are not collinear: the first subset, entry 0 and the
    // entry of the second draw, is the consensus.
    RandomGenerator draws(0, 2, 0);
    draws.generate();
    const int partner = draws.generate() == 0 ? 1 : 2;
    const int other = 3 - partner;
    Lines lines(3);
    lines[0] = GeolineBase(0.1, -1, 50);
    lines[other] = GeolineBase(-0.2, -1, 300);

    lines[partner] = GeolineBase(0.1, -1, 120);  // parallel to line 0
    VpointRansacSolver solver(HORIZONTAL, W, H, constraints());
    std::vector<int> inliers;
    Vp vp(3, 3);
    // A consensus of two is intersected as a plain pair, so the status is PARALLEL_LINES and not
    // the TAKEN_AS_PARALLEL that larger parallel sets get.
    EXPECT_EQ(solver.perform_ransac_vpoint_searching(lines, inliers, vp), geometric::VANISHING_POINT_PARALLEL_LINES);
    EXPECT_EQ(inliers, (partner == 1 ? std::vector<int>{0, 1} : std::vector<int>{0, 2}));
    EXPECT_EQ(vp, Vp(3, 3));

    // 0.1 x + 50 = -0.5 x + 120 gives x = 70 / 0.6. The reused solver has to settle on the same
    // two lines again, or the crossing would belong to another pair.
    lines[partner] = GeolineBase(-0.5, -1, 120);  // meets line 0 at (350 / 3, 185 / 3)
    EXPECT_EQ(solver.perform_ransac_vpoint_searching(lines, inliers, vp), geometric::VANISHING_POINT_FOUND);
    EXPECT_NEAR(vp.x, 350.0 / 3.0, 1e-9);
    EXPECT_NEAR(vp.y, 185.0 / 3.0, 1e-9);
}

TEST(RansacSolver, ParallelTextLinesAreParallel) {
    // Level lines have dual points (0, -1 / 100), (0, -1 / 200) and so on. They agree perfectly,
    // but the line fitted to them passes through the origin and so stands for no finite point,
    // which leaves vp as it was.
    const Lines lines{GeolineBase(0, -1, 100), GeolineBase(0, -1, 200), GeolineBase(0, -1, 350),
                      GeolineBase(0, -1, 500)};
    VpointRansacSolver solver(HORIZONTAL, W, H, constraints());
    std::vector<int> inliers;
    Vp vp(3, 3);
    EXPECT_EQ(solver.perform_ransac_vpoint_searching(lines, inliers, vp), geometric::VANISHING_POINT_TAKEN_AS_PARALLEL);
    EXPECT_EQ(inliers.size(), 4u);
    EXPECT_EQ(vp, Vp(3, 3));
    // vp still holds (3, 3) when this overload starts. The lines match the reference angle of 0,
    // so the verdict stays the same.
    EXPECT_EQ(solver.perform_ransac_vpoint_searching(lines, Pairs{{0, 1}}, std::vector<double>(4, 1.0), inliers, vp,
                                                     0.0f, false),
              geometric::VANISHING_POINT_TAKEN_AS_PARALLEL);
}

TEST(RansacSolver, NoCandidateWithinTheThreshold) {
    Lines lines = text_lines();
    lines[2].c += 3.0;  // no longer through the common point
    // The two settings pull apart: the wide delta_ lets the shifted line into the consensus, while
    // a threshold of 0 leaves no room for the deviation it causes. The search fails after the
    // consensus is found, so inliers is filled although the status is NONE.
    RansacVanishingPointConstrains loose = constraints(0.0f);
    loose.delta_ = 1.0f;  // every line agrees, so the candidates miss the common point
    VpointRansacSolver solver(HORIZONTAL, W, H, loose);
    std::vector<int> inliers;
    Vp vp;
    EXPECT_EQ(solver.perform_ransac_vpoint_searching(lines, inliers, vp), geometric::VANISHING_POINT_NONE);
    EXPECT_EQ(inliers.size(), 5u);
    // The vertical first overload takes its adaptive fit without any threshold.
    Lines margins = margin_lines();
    // At a slope of 9100 / -200 = -45.5, adding 50 to c moves the line sideways by 50 / 45.5 = 1.1
    // pixels, enough to miss the common point.
    margins[1].c += 50.0;
    VpointRansacSolver verticalSolver(VERTICAL, W, H, loose);
    EXPECT_EQ(verticalSolver.perform_ransac_vpoint_searching(margins, inliers, vp), geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(inliers.size(), 5u);
}

TEST(RansacSolver, LinesThroughTheOriginAreNotFitted) {
    Lines lines = text_lines();
    // Inserted in the middle so that later indices shift: inliers must count in the caller's list,
    // with 2 left out, and not among the five lines that have dual points. As q is (0, 0), c comes
    // out as exactly 0.
    lines.insert(lines.begin() + 2, through(kHorizontalVp, {0, 0}));
    ASSERT_EQ(lines[2].c, 0.0);
    VpointRansacSolver solver(HORIZONTAL, W, H, constraints());
    std::vector<int> inliers;
    Vp vp;
    ASSERT_EQ(solver.perform_ransac_vpoint_searching(lines, inliers, vp), geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(inliers, (std::vector<int>{0, 1, 3, 4, 5}));
    expect_relative(vp, kHorizontalVp, 1e-6);

    vp = Vp(0, 0);
    ASSERT_EQ(solver.perform_ransac_vpoint_searching(lines, Pairs{{0, 2}, {2, 3}, {1, 9}}, std::vector<double>(6, 1.0),
                                                     inliers, vp, 0.0f, false),
              geometric::VANISHING_POINT_FOUND);
    expect_relative(vp, kHorizontalVp, 1e-6);

    VpointMarginSolver margin(W, H, 3.5f, HORIZONTAL);
    std::vector<double> weights(6, 1.0);
    vp = Vp(0, 0);
    ASSERT_EQ(margin.perform_margin_vpoint_searching(lines, weights, vp, 0.0f), geometric::VANISHING_POINT_FOUND);
    expect_relative(vp, kHorizontalVp, 1e-6);
    // Six weights shrink to five, because the entry of the line through the origin is removed
    // before normalising: 1 / 5 = 0.2. After such a call the weights no longer match the caller's
    // lines by index.
    EXPECT_EQ(weights, std::vector<double>(5, 0.2));
}

TEST(RansacSolver, TheBoundaryLineAlwaysTakesPart) {
    Lines lines = text_lines();
    // At x = -3000 this line is at y = -600 + 40 = -560, which is 810 away from the common point,
    // so it cannot join the inliers by agreement.
    lines.push_back(GeolineBase(0.2, -1, 40));  // the page's boundary, not through the common point
    VpointRansacSolver solver(HORIZONTAL, W, H, constraints());
    std::vector<int> inliers;
    Vp vp;
    // The last argument declares the final line to be the boundary and so puts index 5 among the
    // inliers despite its misfit. With false below, the same line is judged like the others and
    // dropped.
    solver.perform_ransac_vpoint_searching(lines, Pairs(), std::vector<double>(6, 1.0), inliers, vp, 0.0f, true);
    EXPECT_EQ(inliers, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    solver.perform_ransac_vpoint_searching(lines, Pairs(), std::vector<double>(6, 1.0), inliers, vp, 0.0f, false);
    EXPECT_EQ(inliers, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(RansacSolver, TooFewWeights) {
    VpointRansacSolver solver(HORIZONTAL, W, H, constraints());
    std::vector<int> inliers;
    Vp vp;
    // Five lines need five weights; a shorter list ends in NONE and not in a search over part of
    // the lines.
    EXPECT_EQ(solver.perform_ransac_vpoint_searching(text_lines(), Pairs(), {1.0, 1.0}, inliers, vp, 0.0f, false),
              geometric::VANISHING_POINT_NONE);
}

// Parallel vertical lines fit a dual line through the origin, so only a previous vanishing
// point far above the page can be scored; it straightens them.
TEST(Solvers, APreviousPointThatWinsIsKeptOrReturned) {
    // (1, 0, -100) is the line x = 100, with dual point (-0.01, 0); the others lie on the same
    // axis. Seen from the previous point, x = 100 leans by atan(400 / 1e6), about 0.02 degrees,
    // far below the threshold of 3.5.
    const Lines lines{GeolineBase(1, 0, -100), GeolineBase(1, 0, -300), GeolineBase(1, 0, -550),
                      GeolineBase(1, 0, -800)};
    const Vp previous(500, -1e6);
    VpointRansacSolver solver(VERTICAL, W, H, constraints());
    std::vector<int> inliers;
    Vp vp = previous;
    // The reference of 80 is 10 degrees off these upright lines and thus beyond the threshold, so
    // it cannot explain them and the previous point remains as the winner.
    EXPECT_EQ(solver.perform_ransac_vpoint_searching(lines, Pairs(), std::vector<double>(4, 1.0), inliers, vp, 80.0f,
                                                     false),
              geometric::VANISHING_POINT_PREVIOUS_KEPT);
    EXPECT_EQ(vp, previous);

    VpointMarginSolver margin(W, H, 3.5f, VERTICAL);
    std::vector<double> weights(4, 1.0);
    // The margin solver reports the same win as FOUND, so its status does not tell a caller that
    // the point is the old one.
    EXPECT_EQ(margin.perform_margin_vpoint_searching(lines, weights, vp, 80.0f), geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(vp, previous);
    // Without a previous point the reference angle explains them.
    vp = Vp(0, 0);
    // The margin search rewrites the weights in place, so they are refilled before the next call.
    weights.assign(4, 1.0);
    EXPECT_EQ(margin.perform_margin_vpoint_searching(lines, weights, vp, 90.0f),
              geometric::VANISHING_POINT_TAKEN_AS_PARALLEL);
    weights.assign(4, 1.0);
    // With the reference 10 degrees off and no previous point to fall back on, nothing explains
    // the lines.
    EXPECT_EQ(margin.perform_margin_vpoint_searching(lines, weights, vp, 80.0f), geometric::VANISHING_POINT_NONE);
}

// Each row: four weights and what the margin search leaves of them.
struct WeightCase {
    // kept can be shorter than weights, since dropped entries leave no gap, and its values sum to
    // 1.
    std::vector<double> weights, kept;
};

class MarginWeights : public ::testing::TestWithParam<WeightCase> {};

TEST_P(MarginWeights, SelectCompactAndNormalise) {
    const Lines lines = pencil(kVerticalVp, {{80, 300}, {250, 100}, {500, 400}, {930, 500}});
    VpointMarginSolver margin(W, H, 3.5f, VERTICAL);
    std::vector<double> weights = GetParam().weights;
    Vp vp;
    EXPECT_EQ(margin.perform_margin_vpoint_searching(lines, weights, vp, 90.0f), geometric::VANISHING_POINT_FOUND);
    // An ASSERT, because the loop reads kept with the same index and must not run past its end.
    // The 1e-15 below absorbs rounding in quotients such as 0.05 / 0.98.
    ASSERT_EQ(weights.size(), GetParam().kept.size());
    for (std::size_t i = 0; i < weights.size(); ++i) EXPECT_NEAR(weights[i], GetParam().kept[i], 1e-15);
    expect_relative(vp, kVerticalVp, 1e-6);
}

// The least weight kept is (0.25 in float) / 3 = 0.0833; with fewer than two above it all
// but the lightest (the first of equals) stay.
std::string margin_weights_name(const ::testing::TestParamInfo<WeightCase>& info) {
    const WeightCase& c = info.param;
    return case_names::join("Weights", c.weights);
}

// In the first two rows the least share is 0.1, above the limit, so four weights stay. In the
// third only 0.9 exceeds it, so just the lightest, 0.02, goes and the rest are divided by 0.98.
// The fourth has two weights of 0.02 and loses the one at index 1. In the last, 0.08 falls just
// below 0.0833 while three others pass, so it alone goes and the divisor is 0.92.
INSTANTIATE_TEST_SUITE_P(Table, MarginWeights,
                         ::testing::Values(WeightCase{{0.5, 0.3, 0.1, 0.1}, {0.5, 0.3, 0.1, 0.1}},
                                           WeightCase{{5, 3, 1, 1}, {0.5, 0.3, 0.1, 0.1}},
                                           WeightCase{{0.9, 0.05, 0.03, 0.02}, {0.9 / 0.98, 0.05 / 0.98, 0.03 / 0.98}},
                                           WeightCase{{0.9, 0.02, 0.06, 0.02}, {0.9 / 0.98, 0.06 / 0.98, 0.02 / 0.98}},
                                           WeightCase{{0.4, 0.08, 0.4, 0.12}, {0.4 / 0.92, 0.4 / 0.92, 0.12 / 0.92}}),
                         margin_weights_name);

TEST(MarginSolver, TwoLinesGiveTheirCrossing) {
    const Lines lines = pencil(kVerticalVp, {{100, 300}, {800, 500}});
    VpointMarginSolver margin(W, H, 3.5f, VERTICAL);
    // 1 / 4 and 3 / 4 are exact in binary, so the result can be compared without a tolerance.
    std::vector<double> weights{1.0, 3.0};
    Vp vp;
    EXPECT_EQ(margin.perform_margin_vpoint_searching(lines, weights, vp, 90.0f), geometric::VANISHING_POINT_FOUND);
    expect_relative(vp, kVerticalVp, 1e-6);
    EXPECT_EQ(weights, (std::vector<double>{0.25, 0.75}));
}

TEST(MarginSolver, RefusesTooFewLinesOrWeights) {
    VpointMarginSolver margin(W, H, 3.5f, VERTICAL);
    std::vector<double> weights{1.0, 1.0};
    Vp vp(4, 4);
    EXPECT_EQ(margin.perform_margin_vpoint_searching(Lines{GeolineBase(1, 0, -5)}, weights, vp, 90.0f),
              geometric::VANISHING_POINT_NONE);
    EXPECT_EQ(margin.perform_margin_vpoint_searching(margin_lines(), weights, vp, 90.0f),
              geometric::VANISHING_POINT_NONE);
    EXPECT_EQ(weights.size(), 2u);
    // The first line has c = 0 and no dual point, which leaves a single usable line. The RANSAC
    // solver differs here: it intersects such a pair directly.
    const Lines throughOrigin{GeolineBase(2, -1, 0), GeolineBase(1, 0, -5)};
    EXPECT_EQ(margin.perform_margin_vpoint_searching(throughOrigin, weights, vp, 90.0f),
              geometric::VANISHING_POINT_NONE);
    EXPECT_EQ(vp, Vp(4, 4));
}

TEST(CandidateEvaluation, OnlyTheBoundaryScoresWhenTheLinesSpread) {
    const Vp common(-3000, 250), boundaryPoint(-3000, 150);
    Lines lines = text_lines();                          // angles spread over several degrees
    lines.push_back(through(boundaryPoint, {500, 30}));  // the boundary
    const std::vector<Vp> candidates{common, boundaryPoint};
    Vp vp;
    // The text lines span about 7.7 degrees. With the boundary flag set, the last line alone is
    // scored and boundaryPoint straightens it; with the flag off, five of the six lines favour
    // common, so the winner changes though the input does not.
    EXPECT_EQ(geometric::evaluate_vanishing_point_candidates(W, H, HORIZONTAL, 3.5f, candidates, lines, 0.0f, vp,
                                                             geometric::kNoPreviousCandidate, true),
              geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(vp, boundaryPoint);
    EXPECT_EQ(geometric::evaluate_vanishing_point_candidates(W, H, HORIZONTAL, 3.5f, candidates, lines, 0.0f, vp,
                                                             geometric::kNoPreviousCandidate, false),
              geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(vp, common);

    // Lines whose angles spread by less than a degree all score (0.16 to 1.83 degrees).
    Lines tight = pencil(common, {{500, 260}, {500, 270}, {500, 285}});
    // The three lines before it span 0.16 to 0.57 degrees. Scored together with the boundary,
    // common straightens three lines and boundaryPoint one, so common wins even with the flag set.
    tight.push_back(through(boundaryPoint, {500, 262}));
    EXPECT_EQ(geometric::evaluate_vanishing_point_candidates(W, H, HORIZONTAL, 30.0f, candidates, tight, 0.0f, vp,
                                                             geometric::kNoPreviousCandidate, true),
              geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(vp, common);
}

TEST(CandidateEvaluation, CandidatesInsideTheSpanAreNeverChosen) {
    const Lines lines = text_lines();
    Vp vp(1, 1);
    // (500, 250) would straighten nothing but is skipped; so is x = 0.
    EXPECT_EQ(geometric::evaluate_vanishing_point_candidates(W, H, HORIZONTAL, 3.5f,
                                                             {{500, 250}, {0, 250}, kHorizontalVp}, lines, 0.0f, vp,
                                                             geometric::kNoPreviousCandidate, false),
              geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(vp, kHorizontalVp);
    vp = Vp(1, 1);
    // Left alone, the skipped candidate yields NONE and not a poor match, and the boundary flag
    // does not change that.
    EXPECT_EQ(geometric::evaluate_vanishing_point_candidates(W, H, HORIZONTAL, 3.5f, {{500, 250}}, lines, 0.0f, vp,
                                                             geometric::kNoPreviousCandidate, true),
              geometric::VANISHING_POINT_NONE);
    // Index 1 marks kHorizontalVp as the previous point, counting the skipped entry before it.
    // When that candidate wins, the status says so and vp is not written, hence the (1, 1) below.
    EXPECT_EQ(geometric::evaluate_vanishing_point_candidates(W, H, HORIZONTAL, 3.5f, {{500, 250}, kHorizontalVp}, lines,
                                                             0.0f, vp, 1, false),
              geometric::VANISHING_POINT_PREVIOUS_KEPT);
    EXPECT_EQ(vp, Vp(1, 1));
    EXPECT_EQ(geometric::evaluate_vanishing_point_candidates(W, H, HORIZONTAL, 3.5f, {kHorizontalVp}, Lines(), 0.0f, vp,
                                                             geometric::kNoPreviousCandidate, false),
              geometric::VANISHING_POINT_NONE);
}

// Each row: a line angle, the reference angle, the direction and the deviation.
struct ReferenceCase {
    double angle;
    float reference;
    geometric::Direction direction;
    double deviation;
};

class ReferenceDeviation : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceDeviation, AcrossTheHalfCircle) {
    const ReferenceCase c = GetParam();
    // A line stores a slope and not its angle: tan(179 deg) = -0.0175 is also the slope at -1
    // degrees. Deviations therefore have to be taken modulo 180.
    const double k = std::tan(c.angle * 3.141592653589793 / 180.0);
    const GeolineBase line(k, -1, 10);
    EXPECT_NEAR(geometric::calculate_reference_angle_deviation({line}, c.reference, c.direction), c.deviation, 1e-9);
}

std::string reference_deviation_name(const ::testing::TestParamInfo<ReferenceCase>& info) {
    const ReferenceCase& c = info.param;
    return case_names::join(c.direction, "Angle", c.angle, "Reference", c.reference);
}

// 179 against 2 counts as -1 against 2 and gives 3, not 177; 1 against 178 counts as 181 against
// 178. 100 against 178 stays at 78, because the way round, 102, is longer.
INSTANTIATE_TEST_SUITE_P(Table, ReferenceDeviation,
                         ::testing::Values(ReferenceCase{179, 2, HORIZONTAL, 3}, ReferenceCase{5, 2, HORIZONTAL, 3},
                                           ReferenceCase{179, 178, HORIZONTAL, 1}, ReferenceCase{1, 178, HORIZONTAL, 3},
                                           ReferenceCase{100, 178, HORIZONTAL, 78}, ReferenceCase{92, 88, VERTICAL, 4},
                                           ReferenceCase{85, 88, VERTICAL, 3}),
                         reference_deviation_name);

TEST(RectifiedDeviation, UnderTheUnitMatrix) {
    geometric::ProjectiveMatrix unit;
    unit.set_unit_matrix();
    // These lines pass through the origin, which does no harm here: their angle is what counts and
    // no dual point is needed.
    auto at = [](double degrees) { return GeolineBase(std::tan(degrees * 3.141592653589793 / 180.0), -1, 0); };
    // The expected values are means over the two lines: (10 + 10) / 2, then (10 + 4) / 2 = 7, and
    // for the vertical direction (10 + 0) / 2 = 5. The last case includes an upright line, which
    // has no finite slope.
    EXPECT_NEAR(geometric::calculate_rectified_angle_deviation({at(10), at(170)}, unit, HORIZONTAL), 10.0, 1e-9);
    EXPECT_NEAR(geometric::calculate_rectified_angle_deviation({at(10), at(176)}, unit, HORIZONTAL), 7.0, 1e-9);
    EXPECT_NEAR(geometric::calculate_rectified_angle_deviation({at(80), GeolineBase(1, 0, -3)}, unit, VERTICAL), 5.0,
                1e-9);
}

TEST(DualPoints, LinesThroughTheOriginHaveNone) {
    std::vector<Vp> points;
    std::vector<int> indices;
    geometric::convert_lines_to_dual_points({GeolineBase(1, 2, 4), GeolineBase(1, 1, 0), GeolineBase(-3, 1, -2)},
                                            points, indices, 10.0);
    EXPECT_EQ(points, (std::vector<Vp>{{2.5, 5.0}, {15.0, -5.0}}));
    EXPECT_EQ(indices, (std::vector<int>{0, 2}));
    Vp vp(7, 7);
    // A dual line (A, B, C) stands for the point (A / C, B / C), as in (1 / -0.5, 2 / -0.5) = (-2,
    // -4) below. A C of 1e-17 is treated as zero, since the quotient would lie immensely far away,
    // and vp is left alone.
    EXPECT_FALSE(geometric::vanishing_point_of_dual_line(GeolineBase(1, 2, 1e-17), vp));
    EXPECT_EQ(vp, Vp(7, 7));
    EXPECT_TRUE(geometric::vanishing_point_of_dual_line(GeolineBase(1, 2, -0.5), vp));
    EXPECT_EQ(vp, Vp(-2, -4));
}

}  // namespace
