// The feature stage's vanishing-point searches on lines already formed: text lines for the
// horizontal point, margin lines and blob lines for the vertical one, and how a solver's
// answer becomes the vertical record's flags.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "geometric/primitives/line_intersection.h"
#include "geometric/registration/vpoint_ransac_solver.h"
#include "geometric/textlines/feature_stage.h"

namespace {

using geometric::BoundingLine;
using geometric::Geocoordinate;
using geometric::GeolineBase;
using geometric::VanishingPointInfo;
using geometric::VanishingPointOutput;
using textlines_test::line_at;
using textlines_test::side;
using textlines_test::SideFixture;
using Pairs = std::vector<std::pair<int, int>>;

// The line through two points, written as the fits write it.
GeolineBase through(double x1, double y1, double x2, double y2) {
    // Avoids a division by zero and gives the line x = x1. Two equal points end up here too.
    if (x1 == x2) return GeolineBase(1.0, 0.0, -x1);
    const double slope = (y2 - y1) / (x2 - x1);
    // Slope form with b fixed at -1. From (6000, 350) to (0, 100) the slope is 250 / 6000, about
    // 0.0417, and the constant is 350 - 250 = 100, the height at x = 0.
    return GeolineBase(slope, -1.0, y1 - slope * x1);
}

// Lines from the point p to each of the points (x, y) of ends.
std::vector<GeolineBase> pencil(const Geocoordinate<double>& p, const std::vector<std::pair<double, double>>& ends) {
    // Lines keep the order of ends. The pairs and weights in the tests address them by that index.
    std::vector<GeolineBase> lines;
    for (const auto& e : ends) lines.push_back(through(p.x, p.y, e.first, e.second));
    return lines;
}

// Overwrites the flags and the point but leaves boundaryAngle_ and source_ alone, so a test can
// still tell whether the search wrote those two.
void set_record(VanishingPointInfo& record, bool found, bool parallel, double x = 0.0, double y = 0.0) {
    record.found_ = found;
    record.parallel_ = parallel;
    record.x_ = x;
    record.y_ = y;
}

// Packs both flags into two characters, found first: "F-", "-P", "FP" or "--". One comparison then
// also catches a flag that should have been cleared.
std::string flags(const VanishingPointInfo& record) {
    return std::string(record.found_ ? "F" : "-") + (record.parallel_ ? "P" : "-");
}

// ---------------------------------------------------------------- horizontal, text lines

// Too few pairs for a decision: the current horizontal record's flags answer alone.
struct FewPairsCase {
    std::string name;
    bool found, parallel;
    VanishingPointOutput answer;
};

class HorizontalFewPairs : public ::testing::TestWithParam<FewPairsCase> {};

TEST_P(HorizontalFewPairs, AnswerFromTheCurrentRecordUnchanged) {
    const FewPairsCase& c = GetParam();
    SideFixture f;
    // The x of 7000 marks the record; finding it unchanged afterwards means that no point was
    // written.
    set_record(f.stage_.currentVanishingPoints_.horizontal_, c.found, c.parallel, 7000.0, 300.0);
    std::vector<GeolineBase> lines{line_at(0.0, 0, 200), line_at(3.0, 0, 400)};
    std::vector<double> weights{0.5, 0.5};
    // Two pairs are too few, even though there are lines and weights for both. The fixtures below
    // supply at least three and get past this check.
    EXPECT_EQ(f.stage_.search_horizontal_vp_on_text_lines(lines, weights, Pairs{{0, 1}, {1, 0}}, 2, true), c.answer);
    EXPECT_EQ(f.stage_.currentVanishingPoints_.horizontal_.found_, c.found);
    EXPECT_EQ(f.stage_.currentVanishingPoints_.horizontal_.parallel_, c.parallel);
    EXPECT_EQ(f.stage_.currentVanishingPoints_.horizontal_.x_, 7000.0);
}

// The found flag is looked at before the parallel one: with both set the answer is the same as
// with found alone.
INSTANTIATE_TEST_SUITE_P(
    Flags, HorizontalFewPairs,
    ::testing::Values(FewPairsCase{"Found", true, false, geometric::VANISHING_POINT_PREVIOUS_KEPT},
                      FewPairsCase{"ParallelOnly", false, true, geometric::VANISHING_POINT_TAKEN_AS_PARALLEL},
                      FewPairsCase{"FoundAndParallel", true, true, geometric::VANISHING_POINT_PREVIOUS_KEPT},
                      FewPairsCase{"None", false, false, geometric::VANISHING_POINT_NONE}),
    [](const ::testing::TestParamInfo<FewPairsCase>& info) { return info.param.name; });

// Text lines at 0.1 (y = 200), 0.15 (y = 300) and 0.2 degrees (y = 400): the wider second
// pair (0, 2) is chosen, and they are parallel within 0.2 degrees.
class HorizontalParallelText : public ::testing::Test {
protected:
    // The lines are 100 apart in y, so pair (0, 2) spans 200 and the other two pairs 100 each.
    std::vector<GeolineBase> lines_{line_at(0.1, 0, 200), line_at(0.15, 0, 300), line_at(0.2, 0, 400)};
    std::vector<double> weights_{0.3, 0.3, 0.4};
    Pairs pairs_{{0, 1}, {0, 2}, {1, 2}};
};

// The fixture has neither previous sides nor a found record, so nothing competes with the text
// lines and their verdict goes straight into the current record.
TEST_F(HorizontalParallelText, UntrustedPreviousResultMakesTheCurrentRecordParallel) {
    SideFixture f;
    EXPECT_EQ(f.stage_.search_horizontal_vp_on_text_lines(lines_, weights_, pairs_, 5, true),
              geometric::VANISHING_POINT_PARALLEL_LINES);
    const VanishingPointInfo& current = f.stage_.currentVanishingPoints_.horizontal_;
    EXPECT_EQ(flags(current), "-P");
    // The mean of the chosen pair, (0.1 + 0.2) / 2.
    EXPECT_NEAR(current.boundaryAngle_, 0.15, 1e-5);
    EXPECT_EQ(flags(f.stage_.secondaryVanishingPoints_.horizontal_), "--");
}

TEST_F(HorizontalParallelText, TrustedPreviousResultKeepsThePairAside) {
    SideFixture f;
    // The sides differ from the outer text lines by 0.02 degrees and lie 600 apart against about
    // 200 for the text, so they agree with the text and are wider. Together with the found flag
    // set below, that makes the previous result trusted.
    f.set_sides({side(geometric::BOUNDING_LINE_TOP, line_at(0.12, 500, 100), 800),
                 side(geometric::BOUNDING_LINE_BOTTOM, line_at(0.18, 500, 700), 800)});
    f.stage_.boundingLineProperty_.horizontalPairDistance_ = 600.0;
    set_record(f.stage_.currentVanishingPoints_.horizontal_, true, false, 90000.0, 300.0);
    EXPECT_EQ(f.stage_.search_horizontal_vp_on_text_lines(lines_, weights_, pairs_, 5, true),
              geometric::VANISHING_POINT_PREVIOUS_KEPT);
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.horizontal_), "F-");
    EXPECT_EQ(f.stage_.currentVanishingPoints_.horizontal_.x_, 90000.0);
    // The parallel verdict is not lost: it goes to the secondary record, while the current one
    // keeps its point.
    const VanishingPointInfo& secondary = f.stage_.secondaryVanishingPoints_.horizontal_;
    EXPECT_EQ(flags(secondary), "-P");
    EXPECT_NEAR(secondary.boundaryAngle_, 0.15, 1e-5);
}

// Converging text lines: six through a horizontal vanishing point right of the page.
class HorizontalConverging : public ::testing::Test {
protected:
    const Geocoordinate<double> vp_{6000.0, 350.0};
    std::vector<GeolineBase> lines_ = pencil(vp_, {{0, 100}, {0, 200}, {0, 300}, {0, 450}, {0, 550}, {0, 650}});
    // Equal weights that add up to 1, one for each line.
    std::vector<double> weights_ = std::vector<double>(6, 1.0 / 6.0);
    // Starts with the outermost lines, which meet at the widest angle, and works inwards. Four
    // pairs are enough to reach the solver.
    Pairs pairs_{{0, 5}, {1, 4}, {2, 3}, {0, 3}};
};

TEST_F(HorizontalConverging, WithoutAPreviousPointTheSolverPointIsTaken) {
    SideFixture f;
    EXPECT_EQ(f.stage_.search_horizontal_vp_on_text_lines(lines_, weights_, pairs_, 6, true),
              geometric::VANISHING_POINT_FOUND);
    const VanishingPointInfo& current = f.stage_.currentVanishingPoints_.horizontal_;
    EXPECT_EQ(flags(current), "F-");
    EXPECT_NEAR(current.x_, vp_.x, 0.01 * vp_.x);
    // The tolerance is 60 on both axes, 1 percent of the distance to the point. One percent of y
    // alone would be 3.5, too strict for a point this far away.
    EXPECT_NEAR(current.y_, vp_.y, 0.01 * vp_.x);
}

TEST_F(HorizontalConverging, AFoundPreviousPointStandsAgainstASmallConsensus) {
    // Six lines through the point and six scattered ones: the consensus holds at most half
    // of the twelve lines, so a found previous point stands.
    std::vector<GeolineBase> lines = lines_;
    // Even i gives 6, 8 and 10 degrees, odd i gives 173, 171 and 169, and each line passes through
    // a different place, so the six share no common point.
    for (int i = 0; i < 6; ++i) lines.push_back(line_at(i % 2 == 0 ? 6.0 + i : 174.0 - i, 100.0 * i, 120.0 * i));
    std::vector<double> weights(lines.size(), 1.0 / 12.0);
    // Three pairs join a line through the point with a scattered one. Only (0, 5) joins two lines
    // that really meet at the vanishing point.
    Pairs pairs{{0, 6}, {1, 7}, {2, 8}, {0, 5}};
    {
        // Runs the solver by itself first, to prove the premise of the test. If the consensus ever
        // grew to half of the lines, the assertion would fail here, before the stage's answer is
        // judged.
        geometric::VpointRansacSolver alone(geometric::DIRECTION_HORIZONTAL, 1000, 800,
                                            geometric::RansacVanishingPointConstrains());
        std::vector<int> inliers;
        Geocoordinate<double> point(0.0, 0.0);
        // The solver gets a copy, so nothing it does to the weights can reach the call on the
        // stage below.
        std::vector<double> w = weights;
        alone.perform_ransac_vpoint_searching(lines, pairs, w, inliers, point, 0.0f, false);
        // Strictly fewer than half, so at most five of the twelve lines.
        ASSERT_LT(2 * inliers.size(), lines.size());
    }
    SideFixture f;
    // The previous point lies on the other side of the page from the solver's point at x = 6000,
    // so the two can't be confused.
    set_record(f.stage_.currentVanishingPoints_.horizontal_, true, false, -9000.0, 100.0);
    EXPECT_EQ(f.stage_.search_horizontal_vp_on_text_lines(lines, weights, pairs, 12, true),
              geometric::VANISHING_POINT_PREVIOUS_KEPT);
    EXPECT_EQ(f.stage_.currentVanishingPoints_.horizontal_.x_, -9000.0);
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.horizontal_), "F-");
}

// A solver that cannot run (a weight missing) answers 0; what stands then depends on the
// record and on how well the text lines fit their points.
struct SolverNoneCase {
    std::string name;
    bool found, parallel, well_formed;
    VanishingPointOutput answer;
    std::string flags;
};

class HorizontalSolverNone : public ::testing::TestWithParam<SolverNoneCase> {};

TEST_P(HorizontalSolverNone, RecordDecides) {
    const SolverNoneCase& c = GetParam();
    SideFixture f;
    set_record(f.stage_.currentVanishingPoints_.horizontal_, c.found, c.parallel, 5000.0, 400.0);
    // Clearly converging lines: the outer two differ by about 5.7 degrees, so the parallel
    // shortcut does not answer before the solver is asked.
    std::vector<GeolineBase> lines = pencil({6000.0, 350.0}, {{0, 100}, {0, 300}, {0, 500}, {0, 700}});
    // One weight for four lines is what keeps the solver from running. The three pairs are enough
    // to get as far as the solver.
    std::vector<double> weights{0.5};
    EXPECT_EQ(f.stage_.search_horizontal_vp_on_text_lines(lines, weights, Pairs{{0, 3}, {1, 2}, {0, 2}}, 4,
                                                          c.well_formed),
              c.answer);
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.horizontal_), c.flags);
    // The old x stands in all four rows, including those whose record has neither flag set.
    EXPECT_EQ(f.stage_.currentVanishingPoints_.horizontal_.x_, 5000.0);
}

// A parallel record is answered with PREVIOUS_KEPT here, whereas with too few pairs the same flags
// give TAKEN_AS_PARALLEL. Callers that tell the two answers apart depend on which path was taken.
INSTANTIATE_TEST_SUITE_P(
    Records, HorizontalSolverNone,
    ::testing::Values(SolverNoneCase{"NoneWellFormed", false, false, true, geometric::VANISHING_POINT_NONE, "--"},
                      SolverNoneCase{"NoneLoose", false, false, false, geometric::VANISHING_POINT_NONE, "--"},
                      SolverNoneCase{"FoundLoose", true, false, false, geometric::VANISHING_POINT_PREVIOUS_KEPT, "F-"},
                      SolverNoneCase{"ParallelLoose", false, true, false, geometric::VANISHING_POINT_PREVIOUS_KEPT,
                                     "-P"}),
    [](const ::testing::TestParamInfo<SolverNoneCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- vertical record flags

struct PropertyCase {
    std::string name;
    VanishingPointOutput outcome;
    bool found, parallel;
    bool answer;
    // The outcome is passed by reference and can be rewritten, so the value after the call is
    // listed apart from the one going in.
    VanishingPointOutput outcome_after;
    std::string flags;
};

class VerticalProperty : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(VerticalProperty, OutcomeBecomesFlags) {
    const PropertyCase& c = GetParam();
    SideFixture f;
    set_record(f.stage_.currentVanishingPoints_.vertical_, c.found, c.parallel);
    // A local copy, since the parameters of a test are const and the call may change its argument.
    VanishingPointOutput outcome = c.outcome;
    EXPECT_EQ(f.stage_.set_vp_property(outcome), c.answer);
    EXPECT_EQ(outcome, c.outcome_after);
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.vertical_), c.flags);
}

// FOUND and PARALLEL_LINES set their own flag and clear the other. TAKEN_AS_PARALLEL is accepted
// only while the record is already parallel; otherwise both flags are cleared, the outcome becomes
// NONE and the answer is false. NONE is false as well but leaves the record alone, which is why
// its row keeps "F-".
INSTANTIATE_TEST_SUITE_P(
    Outcomes, VerticalProperty,
    ::testing::Values(PropertyCase{"NoneFalse", geometric::VANISHING_POINT_NONE, true, false, false,
                                   geometric::VANISHING_POINT_NONE, "F-"},
                      PropertyCase{"FoundSetsFound", geometric::VANISHING_POINT_FOUND, false, true, true,
                                   geometric::VANISHING_POINT_FOUND, "F-"},
                      PropertyCase{"ParallelSetsParallel", geometric::VANISHING_POINT_PARALLEL_LINES, true, false, true,
                                   geometric::VANISHING_POINT_PARALLEL_LINES, "-P"},
                      PropertyCase{"KeptChangesNothing", geometric::VANISHING_POINT_PREVIOUS_KEPT, true, true, true,
                                   geometric::VANISHING_POINT_PREVIOUS_KEPT, "FP"},
                      PropertyCase{"TakenAsParallelWhileParallel", geometric::VANISHING_POINT_TAKEN_AS_PARALLEL, false,
                                   true, true, geometric::VANISHING_POINT_TAKEN_AS_PARALLEL, "-P"},
                      PropertyCase{"TakenAsParallelOtherwiseCleared", geometric::VANISHING_POINT_TAKEN_AS_PARALLEL,
                                   true, false, false, geometric::VANISHING_POINT_NONE, "--"},
                      PropertyCase{"LargerChangesNothing", geometric::VANISHING_POINT_SEARCH_GOES_ON, false, false,
                                   true, geometric::VANISHING_POINT_SEARCH_GOES_ON, "--"}),
    [](const ::testing::TestParamInfo<PropertyCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- vertical, margin lines

TEST(VerticalMargins, NothingFormedAndNoLoneLineGivesNothing) {
    SideFixture f;
    std::vector<GeolineBase> none;
    std::vector<double> no_weights;
    EXPECT_EQ(f.stage_.search_vertical_vp_on_margin_lines(false, {}, none, no_weights),
              geometric::VANISHING_POINT_NONE);
    // Two usable lines don't help while the first argument is false and there is no group of
    // points: the lines are not used on their own.
    std::vector<GeolineBase> two{line_at(89.0, 100, 400), line_at(91.0, 900, 400)};
    std::vector<double> weights{0.5, 0.5};
    EXPECT_EQ(f.stage_.search_vertical_vp_on_margin_lines(false, {}, two, weights), geometric::VANISHING_POINT_NONE);
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.vertical_), "--");
    // A search that finds nothing must not leave a side behind either.
    EXPECT_TRUE(f.stage_.boundingLines_.empty());
}

TEST(VerticalMargins, ParallelMarginsMakeTheCurrentRecordParallel) {
    SideFixture f;
    std::vector<GeolineBase> lines{line_at(90.1, 100, 400), line_at(90.3, 900, 400)};
    std::vector<double> weights{0.5, 0.5};
    EXPECT_EQ(f.stage_.search_vertical_vp_on_margin_lines(true, {}, lines, weights),
              geometric::VANISHING_POINT_PARALLEL_LINES);
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.vertical_), "-P");
    // The mean of 90.1 and 90.3. The margins are 0.2 degrees apart, and that still counts as
    // parallel.
    EXPECT_NEAR(f.stage_.currentVanishingPoints_.vertical_.boundaryAngle_, 90.2, 1e-4);
}

TEST(VerticalMargins, ConvergingMarginsFindThePointAndSupplyTheMissingSides) {
    SideFixture f;
    // Top and bottom take places 0 and 1, and no vertical side is set, so the margins have a gap
    // to fill on both sides.
    f.set_sides({side(geometric::BOUNDING_LINE_TOP, line_at(0.0, 500, 50), 900),
                 side(geometric::BOUNDING_LINE_BOTTOM, line_at(0.0, 500, 750), 900)});
    const Geocoordinate<double> vp(500.0, -9000.0);
    // The right margin comes first on purpose: left and right have to be told apart by where the
    // lines lie and not by their order.
    std::vector<GeolineBase> lines = pencil(vp, {{850, 400}, {150, 400}});
    std::vector<double> weights{0.5, 0.5};
    EXPECT_EQ(f.stage_.search_vertical_vp_on_margin_lines(true, {}, lines, weights), geometric::VANISHING_POINT_FOUND);
    const VanishingPointInfo& current = f.stage_.currentVanishingPoints_.vertical_;
    EXPECT_EQ(flags(current), "F-");
    // Both axes allow 90, 1 percent of the distance. Measured on x alone it would be 5.
    EXPECT_NEAR(current.x_, vp.x, 0.01 * std::fabs(vp.y));
    EXPECT_NEAR(current.y_, vp.y, 0.01 * std::fabs(vp.y));

    const auto& property = f.stage_.boundingLineProperty_;
    // These three are assertions because the indices are used to read boundingLines_ just below.
    ASSERT_EQ(f.stage_.boundingLines_.size(), 4u);
    ASSERT_EQ(property.left_index(), 2);
    ASSERT_EQ(property.right_index(), 3);
    const BoundingLine& left = f.stage_.boundingLines_[2];
    const BoundingLine& right = f.stage_.boundingLines_[3];
    EXPECT_EQ(left.position_, geometric::BOUNDING_LINE_LEFT);
    EXPECT_EQ(left.type_, geometric::BOUNDING_LINE_TYPE_MARGIN);
    // An exact match: the margin's line is taken over as it is, not fitted again. lines[1] is the
    // one through x = 150.
    EXPECT_EQ(left.line_, lines[1]);
    EXPECT_EQ(right.position_, geometric::BOUNDING_LINE_RIGHT);
    EXPECT_EQ(right.line_, lines[0]);
    // Sides supplied this way are reachable through left_index and right_index but are not listed
    // in verticalIndices_.
    EXPECT_TRUE(property.verticalIndices_.empty());
}

TEST(VerticalMargins, ALoneLineAFoundPointStraightensStands) {
    SideFixture f;
    const Geocoordinate<double> vp(500.0, -9000.0);
    set_record(f.stage_.currentVanishingPoints_.vertical_, true, false, vp.x, vp.y);
    // The line runs from the found point to (150, 400), about 2.1 degrees off vertical, while its
    // group of points stands upright at x = 150.
    std::vector<GeolineBase> lines = pencil(vp, {{150, 400}});
    std::vector<double> weights{1.0};
    EXPECT_EQ(f.stage_.search_vertical_vp_on_margin_lines(false, {{{150, 100}, {150, 700}}}, lines, weights),
              geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.vertical_), "F-");
    EXPECT_EQ(f.stage_.currentVanishingPoints_.vertical_.y_, vp.y);
    // Since the found point explains the line, it is not added as a side, unlike the lone line in
    // the next test.
    EXPECT_TRUE(f.stage_.boundingLines_.empty());
}

TEST(VerticalMargins, ALoneLineBecomesTheMissingSide) {
    SideFixture f;
    std::vector<GeolineBase> lines{line_at(90.0, 820, 400)};
    std::vector<double> weights{1.0};
    // The three points run from y = 100 to y = 700, which is where the segment length of 600 comes
    // from.
    const std::vector<std::vector<Geocoordinate<float>>> groups{{{820, 100}, {820, 400}, {820, 700}}};
    // The answer speaks of the vanishing point alone: it is NONE even though the call adds a side.
    EXPECT_EQ(f.stage_.search_vertical_vp_on_margin_lines(false, groups, lines, weights),
              geometric::VANISHING_POINT_NONE);
    ASSERT_EQ(f.stage_.boundingLines_.size(), 1u);
    const BoundingLine& margin = f.stage_.boundingLines_[0];
    EXPECT_EQ(margin.position_, geometric::BOUNDING_LINE_RIGHT);
    EXPECT_EQ(margin.type_, geometric::BOUNDING_LINE_TYPE_MARGIN);
    EXPECT_EQ(margin.segmentLength_, 600);
    EXPECT_TRUE(margin.continuous_);
    // With no earlier sides the new one is at place 0, and both the right index and
    // verticalIndices_ name it.
    EXPECT_EQ(f.stage_.boundingLineProperty_.right_index(), 0);
    EXPECT_EQ(f.stage_.boundingLineProperty_.verticalIndices_, std::vector<int>{0});
    // A single vertical line has nothing to cross, so neither record gets a point.
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.vertical_), "--");
    EXPECT_EQ(flags(f.stage_.secondaryVanishingPoints_.vertical_), "--");
}

// A lone right margin at 91 degrees beside a previous left side at 89 degrees far to its
// left: the side joins the lines, and the two lines' crossing goes to the current record
// when the first bounding line is long, else to the secondary one; the side's ends lie far
// from the margin, so the secondary record takes the crossing in any case.
struct LoneMarginCase {
    std::string name;
    int left_length;
    std::string current, secondary;
};

class VerticalLoneMargin : public ::testing::TestWithParam<LoneMarginCase> {};

TEST_P(VerticalLoneMargin, CrossingWithThePreviousSide) {
    const LoneMarginCase& c = GetParam();
    SideFixture f;
    // Only the length varies between the two rows; angle and end points stay the same, so the
    // length alone explains the different current record.
    BoundingLine left = side(geometric::BOUNDING_LINE_LEFT, line_at(89.0, 100, 400), c.left_length);
    left.firstEndPoint_ = {100.0f, 100.0f};
    left.secondEndPoint_ = {100.0f, 700.0f};
    f.set_sides({left});
    std::vector<GeolineBase> lines{line_at(91.0, 850, 400)};
    std::vector<double> weights{1.0};
    const std::vector<std::vector<Geocoordinate<float>>> groups{{{852, 100}, {848, 700}}};
    EXPECT_EQ(f.stage_.search_vertical_vp_on_margin_lines(false, groups, lines, weights),
              geometric::VANISHING_POINT_NONE);
    // The search appends the previous side to the caller's lines and gives it a weight of 1.0.
    // Code that goes on using these vectors sees two entries where it passed one.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(weights, (std::vector<double>{1.0, 1.0}));
    Geocoordinate<double> crossing;
    // Worked out from the vectors after the call, so it uses the very lines the search used. They
    // lean 1 degree each from vertical and are 750 apart at y = 400, so they meet roughly 21500
    // from there, at x = 475.
    ASSERT_TRUE(geometric::calculate_line_intersection(lines[0], lines[1], crossing));
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.vertical_), c.current);
    EXPECT_EQ(flags(f.stage_.secondaryVanishingPoints_.vertical_), c.secondary);
    EXPECT_NEAR(f.stage_.secondaryVanishingPoints_.vertical_.y_, crossing.y, 1e-6 * std::fabs(crossing.y));
    // Checked only where a crossing is expected; in the other row the current record holds no
    // point to compare.
    if (c.current == "F-") {
        EXPECT_NEAR(f.stage_.currentVanishingPoints_.vertical_.y_, crossing.y, 1e-6 * std::fabs(crossing.y));
    }
    // The margin became the right side and names the second vertical index.
    EXPECT_EQ(f.stage_.boundingLineProperty_.right_index(), 1);
    EXPECT_EQ(f.stage_.boundingLineProperty_.verticalIndices_, (std::vector<int>{0, 1}));
}

// The limit for a long first side lies somewhere between 400 and 600. Both rows expect the
// crossing in the secondary record.
INSTANTIATE_TEST_SUITE_P(FirstSideLength, VerticalLoneMargin,
                         ::testing::Values(LoneMarginCase{"LongFirstSide", 600, "F-", "F-"},
                                           LoneMarginCase{"ShortFirstSide", 400, "--", "F-"}),
                         [](const ::testing::TestParamInfo<LoneMarginCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- vertical, blob lines

std::vector<geometric::GeolineBasePoints<float>> blob_lines(const std::vector<GeolineBase>& lines) {
    // The range constructor converts line by line and keeps the order, so pairs and weights still
    // fit by index.
    std::vector<geometric::GeolineBasePoints<float>> out(lines.begin(), lines.end());
    return out;
}

// No blob lines, or lines from a weak pass: the records decide.
struct BlobRecordCase {
    std::string name;
    // Zero stands for no lines at all: the test then passes an empty list.
    int pass;
    bool found, parallel, secondary_found;
    VanishingPointOutput answer;
    std::string flags;
};

class BlobRecords : public ::testing::TestWithParam<BlobRecordCase> {};

TEST_P(BlobRecords, RecordsDecide) {
    const BlobRecordCase& c = GetParam();
    SideFixture f;
    set_record(f.stage_.currentVanishingPoints_.vertical_, c.found, c.parallel, 1.0, 2.0);
    // Its y of -7000 differs from the current record's 2, so y alone tells which point ends up in
    // the current record.
    set_record(f.stage_.secondaryVanishingPoints_.vertical_, c.secondary_found, false, 300.0, -7000.0);
    const std::vector<GeolineBase> lines =
        c.pass == 0 ? std::vector<GeolineBase>{} : pencil({500, -8000}, {{100, 400}, {500, 400}, {900, 400}});
    std::vector<double> weights(lines.size(), 1.0 / 3.0);
    bool uneven = false;
    // For pass 0 the pairs name lines that do not exist, so those rows rely on the search deciding
    // before it follows a pair.
    EXPECT_EQ(f.stage_.search_vertical_vp_on_blob_lines(c.pass, blob_lines(lines), weights, Pairs{{0, 2}, {0, 1}},
                                                        uneven),
              c.answer);
    const VanishingPointInfo& current = f.stage_.currentVanishingPoints_.vertical_;
    EXPECT_EQ(flags(current), c.flags);
    // In these rows FOUND can only mean that the secondary point was copied, because the lines
    // themselves meet at y = -8000 and not at -7000.
    const bool took_secondary = c.answer == geometric::VANISHING_POINT_FOUND;
    EXPECT_EQ(current.y_, took_secondary ? -7000.0 : 2.0);
}

// With no lines or with passes 2 and 3, a current record that has a flag set stands, and an empty
// one takes the secondary point if there is one. Pass 10 turns this round: the secondary replaces
// a current record with both flags set, and the parallel flag is cleared.
INSTANTIATE_TEST_SUITE_P(
    Passes, BlobRecords,
    ::testing::Values(
        BlobRecordCase{"NoLinesTakeTheSecondary", 0, false, false, true, geometric::VANISHING_POINT_FOUND, "F-"},
        BlobRecordCase{"NoLinesNothing", 0, false, false, false, geometric::VANISHING_POINT_NONE, "--"},
        BlobRecordCase{"NoLinesCurrentStands", 0, false, true, true, geometric::VANISHING_POINT_PREVIOUS_KEPT, "-P"},
        BlobRecordCase{"WeakPassParallelStands", 2, false, true, true, geometric::VANISHING_POINT_PREVIOUS_KEPT, "-P"},
        BlobRecordCase{"WeakPassTakesTheSecondary", 3, false, false, true, geometric::VANISHING_POINT_FOUND, "F-"},
        BlobRecordCase{"UnevenTakesTheSecondary", 10, true, true, true, geometric::VANISHING_POINT_FOUND, "F-"}),
    [](const ::testing::TestParamInfo<BlobRecordCase>& info) { return info.param.name; });

// Blob lines from the first pass through one point below the page, all leaning one way
// (96 to 98 degrees).
class BlobLeaningOneWay : public ::testing::Test {
protected:
    const Geocoordinate<double> vp_{-2000.0, 20000.0};
    // From (-2000, 20000) to (200, 400) the slope is 19600 / -2200, about -8.9 or 96.4 degrees;
    // the last line has slope -7, about 98.1 degrees.
    std::vector<GeolineBase> lines_ = pencil(vp_, {{200, 400}, {350, 400}, {500, 400}, {650, 400}, {800, 400}});
    std::vector<double> weights_ = std::vector<double>(5, 0.2);
    Pairs pairs_{{0, 4}, {1, 3}, {0, 2}};
};

TEST_F(BlobLeaningOneWay, AFoundCurrentPointStands) {
    // Guards the premise of the test: if the lines stopped leaning one way, it fails here and not
    // with a misleading answer later.
    for (const GeolineBase& line : lines_) ASSERT_GT(line.angle(), 92.0);
    SideFixture f;
    set_record(f.stage_.currentVanishingPoints_.vertical_, true, false, 400.0, 30000.0);
    // Starts as true so that the false expected below must have been written by the call.
    bool uneven = true;
    EXPECT_EQ(f.stage_.search_vertical_vp_on_blob_lines(1, blob_lines(lines_), weights_, pairs_, uneven),
              geometric::VANISHING_POINT_PREVIOUS_KEPT);
    EXPECT_FALSE(uneven);
    EXPECT_EQ(f.stage_.currentVanishingPoints_.vertical_.y_, 30000.0);
    // source_ is still 0, so the standing point is not relabelled as coming from blobs.
    EXPECT_EQ(f.stage_.currentVanishingPoints_.vertical_.source_, 0);
}

TEST_F(BlobLeaningOneWay, WithoutARecordThePointIsStoredFromBlobs) {
    SideFixture f;
    bool uneven = false;
    EXPECT_EQ(f.stage_.search_vertical_vp_on_blob_lines(1, blob_lines(lines_), weights_, pairs_, uneven),
              geometric::VANISHING_POINT_FOUND);
    const VanishingPointInfo& current = f.stage_.currentVanishingPoints_.vertical_;
    EXPECT_EQ(flags(current), "F-");
    // The same lines as in the test before; without a record their point is stored, and source_ 2
    // tells it apart from an untouched record.
    EXPECT_EQ(current.source_, 2);
    EXPECT_NEAR(current.x_, vp_.x, 0.02 * vp_.y);
    // The margin is 400 on both axes, 2 percent of the distance to the point.
    EXPECT_NEAR(current.y_, vp_.y, 0.02 * vp_.y);
}

TEST(BlobLines, ParallelLinesWideApartMakeTheRecordParallel) {
    SideFixture f;
    // The outer lines come first, so pair (0, 1) spans 700. Their mean, (90.1 + 90.2) / 2 = 90.15,
    // is the boundary angle expected below.
    std::vector<GeolineBase> lines{line_at(90.1, 150, 400), line_at(90.2, 850, 400), line_at(90.15, 500, 400)};
    std::vector<double> weights(3, 1.0 / 3.0);
    bool uneven = false;
    // The answer is PREVIOUS_KEPT although the record started empty: the parallel flag was set
    // during the call itself.
    EXPECT_EQ(f.stage_.search_vertical_vp_on_blob_lines(1, blob_lines(lines), weights, Pairs{{0, 1}, {0, 2}}, uneven),
              geometric::VANISHING_POINT_PREVIOUS_KEPT);
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.vertical_), "-P");
    EXPECT_NEAR(f.stage_.currentVanishingPoints_.vertical_.boundaryAngle_, 90.15, 1e-4);
}

TEST(BlobLines, TwoCloseParallelLinesAreParallelByTheSolver) {
    // Too close together to call the page's sides parallel on their own, and nothing else
    // known: the solver finds that the two never meet.
    SideFixture f;
    // Only 50 apart, against 700 in the test above.
    std::vector<GeolineBase> lines{line_at(90.0, 450, 400), line_at(90.0, 500, 400)};
    std::vector<double> weights{0.5, 0.5};
    bool uneven = true;
    EXPECT_EQ(f.stage_.search_vertical_vp_on_blob_lines(1, blob_lines(lines), weights, Pairs{{0, 1}}, uneven),
              geometric::VANISHING_POINT_PARALLEL_LINES);
    EXPECT_FALSE(uneven);
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.vertical_), "-P");
    // This way round the verdict is PARALLEL_LINES and is marked with source_ 2.
    EXPECT_EQ(f.stage_.currentVanishingPoints_.vertical_.source_, 2);
}

TEST(BlobLines, TrustedParallelSidesStand) {
    // Previous sides at 80 and 100 degrees lean to opposite sides by the same amount: the
    // edge stage's parallel verdict stands against blob lines narrower than the sides.
    SideFixture f;
    // Both sides are 10 degrees off vertical in opposite directions, the case in which the trust
    // check goes by distances.
    f.set_sides({side(geometric::BOUNDING_LINE_LEFT, line_at(80.0, 100, 400), 700),
                 side(geometric::BOUNDING_LINE_RIGHT, line_at(100.0, 900, 400), 700)});
    f.stage_.boundingLineProperty_.verticalPairDistance_ = 800.0;
    set_record(f.stage_.currentVanishingPoints_.vertical_, false, true);
    // The lines meet at (500, -3000), and the outer two lean about 3.4 degrees either way, so they
    // speak for a point and against parallel. They are 400 apart at y = 400, half of the 800
    // between the sides.
    std::vector<GeolineBase> lines = pencil({500, -3000}, {{300, 400}, {700, 400}, {500, 400}});
    std::vector<double> weights(3, 1.0 / 3.0);
    bool uneven = false;
    EXPECT_EQ(f.stage_.search_vertical_vp_on_blob_lines(1, blob_lines(lines), weights, Pairs{{0, 1}, {0, 2}}, uneven),
              geometric::VANISHING_POINT_TAKEN_AS_PARALLEL);
    // The converging lines have not replaced the parallel flag with a found one.
    EXPECT_EQ(flags(f.stage_.currentVanishingPoints_.vertical_), "-P");
}

}  // namespace
