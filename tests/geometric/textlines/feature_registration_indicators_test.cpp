// The feature stage's boundary indicators and parallel tests: which of the edge stage's sides
// join the solvers' lines, and when text, blob and margin lines count as parallel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "geometric/textlines/feature_stage.h"

namespace {

using geometric::BoundingLine;
using geometric::GeolineBase;
using textlines_test::line_at;
using textlines_test::side;
using textlines_test::SideFixture;
using Pairs = std::vector<std::pair<int, int>>;

// Marks a side that is absent from a case. NaN compares unequal even to itself, so the tests below
// must ask std::isnan and not use ==.
const double kNone = std::numeric_limits<double>::quiet_NaN();

// Which sides were appended after the solver's own lines, in order: 'T', 'B', 'L', 'R'.
std::string appended(const std::vector<GeolineBase>& lines, std::size_t own, const std::vector<BoundingLine>& sides) {
    // Indexed by position_, so the letters must follow the values of the side constants: left 0,
    // top 1, right 2, bottom 3.
    static const char kNames[] = "LTRB";
    std::string order;
    // Starts behind the solver's own lines. Lines are matched to sides by equality, so the sides
    // of a case need distinct lines, or one appended line would add two letters. An appended line
    // that equals no side adds no letter.
    for (std::size_t i = own; i < lines.size(); ++i)
        for (const BoundingLine& s : sides)
            if (s.line_ == lines[i]) order += kNames[s.position_];
    return order;
}

// Text lines at 2.0 (top) and 1.5 (bottom) degrees; the previous top side at y = 100, the
// bottom side at y = 700, each with its angle (none when NaN) and segment length, W = 1000.
struct HorizontalIndicatorCase {
    std::string name;
    double top, bottom;
    int top_length, bottom_length;
    // Kept apart from the order because a side can be appended while the answer is still false, as
    // in BottomAppendedButNotQualifying.
    bool answer;
    std::string order;
};

class HorizontalIndicator : public ::testing::TestWithParam<HorizontalIndicatorCase> {};

// The stage appends to both vectors in place and answers whether a side qualified. The last place
// goes to the longer side when both qualify, or else to the qualifying one.
TEST_P(HorizontalIndicator, AppendsTheAgreeingSidesLongerLast) {
    const HorizontalIndicatorCase& c = GetParam();
    SideFixture f;
    // A left side is present in each case, so an 'L' in the order would show that a vertical side
    // had slipped in among the horizontal ones.
    std::vector<BoundingLine> sides{side(geometric::BOUNDING_LINE_LEFT, line_at(90.0, 50, 400), 600)};
    if (!std::isnan(c.top)) sides.push_back(side(geometric::BOUNDING_LINE_TOP, line_at(c.top, 500, 100), c.top_length));
    if (!std::isnan(c.bottom))
        sides.push_back(side(geometric::BOUNDING_LINE_BOTTOM, line_at(c.bottom, 500, 700), c.bottom_length));
    f.set_sides(sides);

    // Two lines of the solver's own come first, which is why the checks below start at index 2.
    std::vector<GeolineBase> lines{line_at(2.0, 0, 200), line_at(1.5, 0, 600)};
    std::vector<double> weights{0.3, 0.7};
    EXPECT_EQ(f.stage_.can_provide_hor_boundingline_indicator(lines, weights, 2.0f, 1.5f), c.answer);
    EXPECT_EQ(appended(lines, 2, f.stage_.boundingLines_), c.order);
    EXPECT_EQ(weights.size(), lines.size());
    // An appended side gets the full weight of 1.0, whatever its length or its angle to the text.
    for (std::size_t i = 2; i < weights.size(); ++i) EXPECT_EQ(weights[i], 1.0);
}

// The top is compared with 2.0 and the bottom with 1.5. A difference of 0.2 qualifies at once. At
// 0.5 the side is appended, but qualifies just by length: a top at 2.5 fails with 400 and passes
// with 600, a bottom at 1.0 fails with 300 and passes with 501. Differences of 1.5 and 2.0 keep a
// side out even at length 800. In TopAppendedButNotQualifying the longer top therefore comes
// before the qualifying bottom.
INSTANTIATE_TEST_SUITE_P(Sides, HorizontalIndicator,
                         ::testing::Values(
                             // name, top angle, bottom angle, top length, bottom length, answer, appended order
                             HorizontalIndicatorCase{"BothQualifyLongerLast", 1.8, 1.7, 500, 300, true, "BT"},
                             HorizontalIndicatorCase{"BothQualifyLongerBottomLast", 1.8, 1.7, 300, 500, true, "TB"},
                             HorizontalIndicatorCase{"TopAppendedButNotQualifying", 2.5, 1.7, 400, 300, true, "TB"},
                             HorizontalIndicatorCase{"TopQualifyingByLength", 2.5, 1.7, 600, 300, true, "BT"},
                             HorizontalIndicatorCase{"TopDisagrees", 4.0, 1.7, 800, 300, true, "B"},
                             HorizontalIndicatorCase{"BottomDisagrees", 1.8, 3.0, 500, 800, true, "T"},
                             HorizontalIndicatorCase{"BottomAppendedButNotQualifying", 4.0, 1.0, 500, 300, false, "B"},
                             HorizontalIndicatorCase{"BottomQualifyingByLength", 4.0, 1.0, 500, 501, true, "B"},
                             HorizontalIndicatorCase{"OnlyATop", 1.8, kNone, 100, 0, true, "T"},
                             HorizontalIndicatorCase{"NoHorizontalSides", kNone, kNone, 0, 0, false, ""}),
                         [](const ::testing::TestParamInfo<HorizontalIndicatorCase>& info) { return info.param.name; });

// Blob lines at 88 (left) and 92 (right) degrees; the previous left side at x = 100, the
// right side at x = 900.
struct VerticalIndicatorCase {
    std::string name;
    double left, right;
    int left_length, right_length;
    // Widens the accepted angle difference: a left side 5 degrees off the blob line is refused
    // without it and taken with it.
    bool relaxed;
    bool answer;
    std::string order;
};

class VerticalIndicator : public ::testing::TestWithParam<VerticalIndicatorCase> {};

// Unlike the horizontal test, the shorter of two qualifying sides comes last, and no case here has
// a side appended while the answer is false.
TEST_P(VerticalIndicator, AppendsTheAgreeingSidesShorterLast) {
    const VerticalIndicatorCase& c = GetParam();
    SideFixture f;
    // A horizontal side in each case, which must not turn up in the order as 'T'.
    std::vector<BoundingLine> sides{side(geometric::BOUNDING_LINE_TOP, line_at(0.0, 500, 50), 800)};
    if (!std::isnan(c.left))
        sides.push_back(side(geometric::BOUNDING_LINE_LEFT, line_at(c.left, 100, 400), c.left_length));
    if (!std::isnan(c.right))
        sides.push_back(side(geometric::BOUNDING_LINE_RIGHT, line_at(c.right, 900, 400), c.right_length));
    f.set_sides(sides);

    std::vector<GeolineBase> lines{line_at(88.0, 300, 400)};
    std::vector<double> weights{0.5};
    EXPECT_EQ(f.stage_.can_provide_ver_boundingline_indicator(lines, weights, 88.0f, 92.0f, c.relaxed), c.answer);
    EXPECT_EQ(appended(lines, 1, f.stage_.boundingLines_), c.order);
    // The two vectors run in parallel, so each appended line needs a weight of its own.
    EXPECT_EQ(weights.size(), lines.size());
}

// The left side is compared with 88 and the right with 92. Differences of 0.5 and 1 are accepted,
// 7 and 12 are not. The relaxed mode takes the left side at 83, which is 5 off, but still refuses
// 76 and the right side at 80, both 12 off.
INSTANTIATE_TEST_SUITE_P(Sides, VerticalIndicator,
                         ::testing::Values(
                             // name, left angle, right angle, left length, right length, relaxed, answer, order
                             VerticalIndicatorCase{"BothQualifyShorterLast", 88.5, 91.0, 300, 500, false, true, "RL"},
                             VerticalIndicatorCase{"BothQualifyShorterRightLast", 88.5, 91.0, 500, 300, false, true,
                                                   "LR"},
                             VerticalIndicatorCase{"OnlyTheRightQualifies", 95.0, 91.0, 500, 300, false, true, "R"},
                             VerticalIndicatorCase{"TheRightDisagrees", 88.5, 80.0, 500, 300, false, true, "L"},
                             VerticalIndicatorCase{"NeitherQualifies", 83.0, 80.0, 500, 300, false, false, ""},
                             VerticalIndicatorCase{"RelaxedTakesAWiderLeft", 83.0, 80.0, 500, 300, true, true, "L"},
                             VerticalIndicatorCase{"RelaxedStillRefusesFarOff", 76.0, 80.0, 500, 300, true, false, ""},
                             VerticalIndicatorCase{"NoVerticalSides", kNone, kNone, 0, 0, false, false, ""}),
                         [](const ::testing::TestParamInfo<VerticalIndicatorCase>& info) { return info.param.name; });

// Horizontal text lines at the given heights (at x = 0) and angles.
std::vector<GeolineBase> text_lines(const std::vector<double>& heights, const std::vector<double>& angles) {
    std::vector<GeolineBase> lines;
    // The loop runs over the heights, so angles must hold at least as many entries. With x fixed
    // at 0, the spacing of two lines is the difference of their heights.
    for (std::size_t i = 0; i < heights.size(); ++i) lines.push_back(line_at(angles[i], 0, heights[i]));
    return lines;
}

TEST(TextLineParallel, AWiderSecondPairReplacesTheFirst) {
    SideFixture f;
    const auto lines = text_lines({100, 150, 200, 250, 300, 350}, {0.3, 0.1, 0.3, 0.3, 0.3, 0.2});
    float top = 0, bottom = 0, spacing = 0;
    EXPECT_TRUE(f.stage_.is_text_line_parallel(lines, Pairs{{0, 3}, {5, 1}, {2, 4}}, top, bottom, spacing));
    EXPECT_FLOAT_EQ(spacing, 200.0f);
    EXPECT_FLOAT_EQ(top, 0.1f);
    EXPECT_FLOAT_EQ(bottom, 0.2f);
}

// The first pair is 200 apart, the second 40 and the third 20. The first is kept and decides: its
// angles of 0.1 and 0.6 differ too much, although the third pair is perfectly parallel. The
// outputs are filled in even when the answer is false.
TEST(TextLineParallel, ANarrowerSecondPairDoesNot) {
    SideFixture f;
    const auto lines = text_lines({100, 300, 310, 320, 330, 340}, {0.1, 0.6, 0.1, 0.1, 0.1, 0.1});
    float top = 0, bottom = 0, spacing = 0;
    EXPECT_FALSE(f.stage_.is_text_line_parallel(lines, Pairs{{1, 0}, {1, 5}, {2, 4}}, top, bottom, spacing));
    EXPECT_FLOAT_EQ(spacing, 200.0f);
    EXPECT_FLOAT_EQ(top, 0.1f);
    EXPECT_FLOAT_EQ(bottom, 0.6f);
}

TEST(TextLineParallel, AnglesFoldAcrossTheHorizontal) {
    SideFixture f;
    // 179.9 degrees counts as -0.1, so the two lines differ by 0.15 degrees and not by 179.85.
    const auto lines = text_lines({100, 400}, {179.9, 0.05});
    float top = 0, bottom = 0, spacing = 0;
    EXPECT_TRUE(f.stage_.is_text_line_parallel(lines, Pairs{{0, 1}}, top, bottom, spacing));
    // The same 0.15 degrees now exceeds the limit, which shows that the limit is read from these
    // parameters on each call.
    f.stage_.featureRegistrationPara_.hybridProjectivePara_.projectiveRegistrationPara_.horizontal_angle_disparity =
        0.1f;
    EXPECT_FALSE(f.stage_.is_text_line_parallel(lines, Pairs{{0, 1}}, top, bottom, spacing));
    // Without a pair there is nothing to compare, and the answer is false.
    EXPECT_FALSE(f.stage_.is_text_line_parallel(lines, Pairs{}, top, bottom, spacing));
}

// Blob lines through (x, 0) at the given angles.
std::vector<GeolineBase> blob_lines(const std::vector<std::pair<double, double>>& x_and_angle) {
    std::vector<GeolineBase> lines;
    // Each entry is (x, angle) while line_at takes the angle first, hence the swapped members.
    for (const auto& line : x_and_angle) lines.push_back(line_at(line.second, line.first, 0));
    return lines;
}

TEST(BlobLineParallel, DivergingLinesComeBackLeftFirst) {
    SideFixture f;
    float left = 0, right = 0, separation = 0;
    // The right-hand line is listed first on purpose: the outputs must be sorted by x, giving 95
    // degrees at x = 100, then 85 at x = 600. Ten degrees apart is not parallel.
    const auto lines = blob_lines({{600, 85}, {100, 95}});
    EXPECT_FALSE(f.stage_.is_blob_line_parallel(lines, Pairs{{0, 1}}, left, right, separation));
    EXPECT_FLOAT_EQ(left, 95.0f);
    EXPECT_FLOAT_EQ(right, 85.0f);
    EXPECT_FLOAT_EQ(separation, 500.0f);

    // Swapping the pair must change nothing.
    EXPECT_FALSE(f.stage_.is_blob_line_parallel(lines, Pairs{{1, 0}}, left, right, separation));
    EXPECT_FLOAT_EQ(left, 95.0f);
    EXPECT_FLOAT_EQ(separation, 500.0f);
    EXPECT_FALSE(f.stage_.currentVanishingPoints_.vertical_.parallel_);
}

TEST(BlobLineParallel, AFoundVerticalPointIsNotOverruled) {
    SideFixture f;
    // The lines below are 0.1 degrees and 400 pixels apart, closer in angle than the pair accepted
    // in the next test, so it is this flag that turns the answer to false. The separation is still
    // reported.
    f.stage_.currentVanishingPoints_.vertical_.found_ = true;
    float left = 0, right = 0, separation = 0;
    EXPECT_FALSE(
        f.stage_.is_blob_line_parallel(blob_lines({{100, 90.1}, {500, 90.2}}), Pairs{{0, 1}}, left, right, separation));
    EXPECT_FLOAT_EQ(separation, 400.0f);
    EXPECT_TRUE(f.stage_.currentVanishingPoints_.vertical_.found_);
    EXPECT_FALSE(f.stage_.currentVanishingPoints_.vertical_.parallel_);
}

TEST(BlobLineParallel, WideParallelLinesMakeTheSidesParallel) {
    SideFixture f;
    float left = 0, right = 0, separation = 0;
    EXPECT_TRUE(
        f.stage_.is_blob_line_parallel(blob_lines({{100, 90.1}, {500, 90.3}}), Pairs{{0, 1}}, left, right, separation));
    const geometric::VanishingPointInfo& record = f.stage_.currentVanishingPoints_.vertical_;
    EXPECT_FALSE(record.found_);
    EXPECT_TRUE(record.parallel_);
    // The recorded angle is the mean of the two lines, (90.1 + 90.3) / 2.
    EXPECT_FLOAT_EQ(record.boundaryAngle_, 90.2f);
}

// At 50 pixels apart, the angles accepted at 400 pixels no longer suffice alone: the answer
// depends on what the edge stage left behind. Each situation gets a fresh fixture because the call
// may write to the vertical record.
TEST(BlobLineParallel, CloseParallelLinesKeepOrTakeTheEdgeResult) {
    const auto lines = blob_lines({{100, 90.1}, {150, 90.3}});
    float left = 0, right = 0, separation = 0;

    SideFixture one_flag;  // the secondary record parallel only: nothing changes
    one_flag.stage_.secondaryVanishingPoints_.vertical_.parallel_ = true;
    EXPECT_TRUE(one_flag.stage_.is_blob_line_parallel(lines, Pairs{{0, 1}}, left, right, separation));
    EXPECT_FLOAT_EQ(separation, 50.0f);
    EXPECT_FALSE(one_flag.stage_.currentVanishingPoints_.vertical_.parallel_);

    SideFixture one_side;  // one vertical and two horizontal sides: the side's angle
    one_side.set_sides({side(geometric::BOUNDING_LINE_TOP, line_at(0.0, 500, 50), 800),
                        side(geometric::BOUNDING_LINE_LEFT, line_at(89.0, 60, 400), 600),
                        side(geometric::BOUNDING_LINE_BOTTOM, line_at(0.5, 500, 750), 800)});
    EXPECT_TRUE(one_side.stage_.is_blob_line_parallel(lines, Pairs{{0, 1}}, left, right, separation));
    EXPECT_TRUE(one_side.stage_.currentVanishingPoints_.vertical_.parallel_);
    // The angle comes from the left side at 89, not from the blob lines, whose mean would be 90.2.
    EXPECT_FLOAT_EQ(one_side.stage_.currentVanishingPoints_.vertical_.boundaryAngle_, 89.0f);

    // Neither flags nor sides support the close pair, so it is refused and the record stays unset.
    SideFixture nothing;
    EXPECT_FALSE(nothing.stage_.is_blob_line_parallel(lines, Pairs{{0, 1}}, left, right, separation));
    EXPECT_FALSE(nothing.stage_.currentVanishingPoints_.vertical_.parallel_);
}

TEST(MarginLineParallel, ParallelMarginsSetTheVerticalRecord) {
    SideFixture f;
    EXPECT_TRUE(f.stage_.is_margin_line_parallel({line_at(89.9, 100, 400), line_at(90.2, 900, 400)}, {1.0, 1.0}));
    const geometric::VanishingPointInfo& record = f.stage_.currentVanishingPoints_.vertical_;
    EXPECT_TRUE(record.parallel_);
    EXPECT_FALSE(record.found_);
    // The mean of 89.9 and 90.2, compared with a small tolerance to allow for rounding.
    EXPECT_NEAR(record.boundaryAngle_, 90.05f, 1e-4);
}

// The margins differ by 10 degrees in the first call, and the second has a single margin. The
// shared fixture lets the last check cover all the calls at once.
TEST(MarginLineParallel, ConvergingOrTooFewMarginsLeaveItAlone) {
    SideFixture f;
    EXPECT_FALSE(f.stage_.is_margin_line_parallel({line_at(85.0, 100, 400), line_at(95.0, 900, 400)}, {1.0, 1.0}));
    EXPECT_FALSE(f.stage_.is_margin_line_parallel({line_at(90.0, 100, 400)}, {1.0}));
    // Two exactly parallel margins are still refused when there is just one weight for them, so
    // callers must keep the two lists the same length.
    EXPECT_FALSE(f.stage_.is_margin_line_parallel({line_at(90.0, 100, 400), line_at(90.0, 900, 400)}, {1.0}));
    EXPECT_FALSE(f.stage_.currentVanishingPoints_.vertical_.parallel_);
}

}  // namespace
