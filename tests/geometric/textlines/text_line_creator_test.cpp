// Text lines from eignpoint groups: the one-pass outlier rejection (lenient above the
// baseline, strict below it), the ratings and their weights and pairs, and the lines of
// rendered pages with the horizontal vanishing point they give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometric/registration/vpoint_ransac_solver.h"
#include "geometric/textlines/geo_margin_line.h"
#include "geometric/textlines/geo_text_line.h"
#include "geometric/textlines/text_line.h"
#include "geometric/textlines/text_line_creator.h"
#include "page_text_lines.h"

namespace {

using geometric::GeolineBase;
using geometric::LineWeightor;
using geometric::TextLine;
using geometric::TextLineCreator;
using P = geometric::Geocoordinate<float>;
using Points = std::vector<P>;
using textlines_test::Groups;

// count points along y = y0 + slope x from x = 0, step apart.
Points row(int count, float y0, float slope = 0.0f, float step = 10.0f) {
    Points points;
    for (int i = 0; i < count; ++i) points.emplace_back(i * step, y0 + slope * i * step);
    return points;
}

TEST(TextLineCreator, NoGroupsGiveNoLinesAndTrue) {
    std::vector<GeolineBase> lines(3);
    std::vector<double> weights{1.0};
    std::vector<std::pair<int, int>> pairs;
    EXPECT_TRUE(TextLineCreator::formulate_text_line({}, lines, weights, pairs));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(weights.empty());
    EXPECT_TRUE(pairs.empty());
}

// Perfect fits rate 0 each: the weights must still be numbers (the self weighting divides
// by the largest rating), all equal, and the farthest pair leads.
TEST(TextLineCreator, CollinearGroupsKeepEveryPointAndWeighEqually) {
    const Groups groups{row(12, 100), row(12, 200), row(12, 300)};
    std::vector<GeolineBase> lines;
    std::vector<double> weights;
    std::vector<std::pair<int, int>> pairs;
    EXPECT_TRUE(TextLineCreator::formulate_text_line(groups, lines, weights, pairs));
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (const P& p : groups[i]) EXPECT_LT(lines[i].distance_to_point(p.x, p.y), 1e-3) << "line " << i;
        EXPECT_NEAR(lines[i].angle(), 0.0, 1e-9);
    }
    EXPECT_EQ(weights, std::vector<double>(3, 1.0));
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.front(), std::make_pair(0, 2));

    TextLine line;
    Points inliers;
    LineWeightor rating;
    line.formulate_single_text_line(groups[1], inliers, rating);
    EXPECT_EQ(inliers.size(), groups[1].size());
    EXPECT_EQ(rating.point_count, 12);
    EXPECT_NEAR(rating.value, 0.0, 1e-4);
    EXPECT_EQ(rating.position, 200.0f);
}

// A point below the baseline (a descender, a stray blob) goes, and the line is the
// baseline.
TEST(TextLineOutliers, PointBelowTheBaselineGoes) {
    for (const float offset : {2.0f, 6.0f}) {
        Points cluster = row(10, 100.0f);
        cluster.insert(cluster.begin() + 5, P(45.0f, 100.0f + offset));
        TextLine line;
        Points inliers;
        LineWeightor rating;
        line.formulate_single_text_line(cluster, inliers, rating);
        EXPECT_EQ(inliers, row(10, 100.0f)) << offset;
        EXPECT_EQ(rating.point_count, 10);
        for (const P& p : inliers) EXPECT_LT(line.distance_to_point(p.x, p.y), 1e-3);
        EXPECT_EQ(rating.value, 0.0);
    }
}

struct SelectionCase {
    std::string name;
    std::vector<float> upper, lower;          // distances from the line y = 100, above and below
    std::vector<int> kept_upper, kept_lower;  // indices of the points kept
};

class TextLineInliers : public ::testing::TestWithParam<SelectionCase> {};

// Upper points may lie three deviations beyond their mean, lower points one deviation
// beyond theirs; the deviation is the upper side's unless it has fewer than two points.
TEST_P(TextLineInliers, ThresholdsOfEachSide) {
    const SelectionCase& c = GetParam();
    Points upper, lower, expected;
    for (std::size_t i = 0; i < c.upper.size(); ++i) upper.emplace_back(10.0f * i, 100.0f - c.upper[i]);
    for (std::size_t i = 0; i < c.lower.size(); ++i) lower.emplace_back(10.0f * i + 5, 100.0f + c.lower[i]);
    for (int i : c.kept_upper) expected.push_back(upper[static_cast<std::size_t>(i)]);
    for (int i : c.kept_lower) expected.push_back(lower[static_cast<std::size_t>(i)]);
    Points inliers;
    TextLine(0.0, -1.0, 100.0).select_text_line_inliers(upper, lower, 1, inliers);
    EXPECT_EQ(inliers, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, TextLineInliers,
    ::testing::Values(
        // upper mean 1.8, deviation 1.789: below 7.17 above; below 2.33 + 1.79 = 4.12
        SelectionCase{"FiveKeptAboveNotBelow", {1, 1, 1, 1, 5}, {1, 1, 5}, {0, 1, 2, 3, 4}, {0, 1}},
        // a single upper point: the lower side's mean 1.25 and deviation 0.5 give 2.75 above
        // and 1.75 below
        SelectionCase{"LoneUpperPointJudgedByTheLower", {6}, {1, 1, 1, 2}, {}, {0, 1, 2}},
        SelectionCase{"LoneUpperPointWithinReach", {2.5f}, {1, 1, 1, 2}, {0}, {0, 1, 2}},
        // no lower point: the upper mean stands in for the lower one
        SelectionCase{"NoLowerPoints", {1, 2, 3}, {}, {0, 1, 2}, {}}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

// Points alternating 2 above and 2 below an exact line all lie at the same distance: the
// deviation is 0 and each side's threshold is its mean plus the smallest step, which must
// keep them (2 + FLT_EPSILON rounds back to 2 in float).
TEST(TextLineOutliers, PointsAtExactlyTheMeanDistanceStay) {
    Points upper, lower;
    for (int i = 0; i < 6; ++i) {
        upper.emplace_back(10.0f * i, 98.0f);
        lower.emplace_back(10.0f * i + 5.0f, 102.0f);
    }
    const TextLine line(0.0, -1.0, 100.0);
    Points inliers;
    line.select_text_line_inliers(upper, lower, 1, inliers);
    EXPECT_EQ(inliers.size(), 12u);
    line.select_text_line_inliers(Points{}, lower, 1, inliers);
    EXPECT_EQ(inliers.size(), 6u);
}

// The flag is the mean spread over the lines: one spread line fails alone and passes among
// enough perfect ones.
TEST(TextLineCreator, FlagIsTheMeanSpreadAtMostOne) {
    Points spread;
    for (int i = 0; i < 30; ++i) spread.emplace_back(10.0f * i, 100.0f - static_cast<float>((i * 7) % 9));
    TextLine line;
    Points inliers;
    LineWeightor rating;
    line.formulate_single_text_line(spread, inliers, rating);
    ASSERT_GT(rating.value, 1.0);
    ASSERT_LT(rating.value, 6.0);
    // with k - 1 perfect lines beside it the mean is value / k
    const int k = static_cast<int>(std::ceil(rating.value));

    std::vector<GeolineBase> lines;
    std::vector<double> weights;
    std::vector<std::pair<int, int>> pairs;
    EXPECT_FALSE(TextLineCreator::formulate_text_line({spread}, lines, weights, pairs));
    Groups groups{spread};
    for (int i = 1; i < k - 1; ++i) groups.push_back(row(10, 200.0f + 100.0f * i));
    EXPECT_FALSE(TextLineCreator::formulate_text_line(groups, lines, weights, pairs));
    groups.push_back(row(10, 900.0f));
    EXPECT_TRUE(TextLineCreator::formulate_text_line(groups, lines, weights, pairs));
    ASSERT_EQ(weights.size(), groups.size());
    EXPECT_LT(weights[0], weights[1]);
}

TEST(TextLineRecords, HoldTheirCoefficients) {
    const geometric::GeoTextLine text(1.0, -1.0, 5.0);
    geometric::GeoTextLine copy;
    EXPECT_EQ(copy.a, 0.0);
    copy = text;
    EXPECT_EQ(copy.c, 5.0);
    const geometric::GeoMarginLine margin(2.0, 0.0, -3.0);
    const geometric::GeoMarginLine moved(std::move(geometric::GeoMarginLine(margin)));
    EXPECT_EQ(moved.a, 2.0);
    EXPECT_EQ(moved.c, -3.0);
}

struct PageCase {
    std::string name;
    text_page::Homography homography;
};

class TextLineCreatorPages : public ::testing::TestWithParam<PageCase> {};

// Every text line of a rendered page runs along its drawn baseline, and the horizontal
// solver puts their vanishing point within 2 % of the true one.
TEST_P(TextLineCreatorPages, LinesFollowTheBaselinesAndMeetAtTheVanishingPoint) {
    text_page::Layout layout;
    layout.columns = {text_page::filler_text(12, 40, 3)};
    const text_page::TextPage page(layout, GetParam().homography, 800, 600);
    textlines_test::AnalysedPage analysed(page);
    ASSERT_TRUE(analysed.form_text_lines());

    std::vector<GeolineBase> lines;
    std::vector<double> weights;
    std::vector<std::pair<int, int>> pairs;
    EXPECT_TRUE(TextLineCreator::formulate_text_line(analysed.groups, lines, weights, pairs));
    ASSERT_EQ(lines.size(), page.baselines().size());
    ASSERT_EQ(weights.size(), lines.size());
    EXPECT_FALSE(pairs.empty());
    for (const GeolineBase& line : lines) {
        // the baseline this line runs along: the nearest at the line's middle
        const double x = 400.0, y = -(line.a * x + line.c) / line.b;
        const text_page::Baseline* nearest = &page.baselines().front();
        for (const text_page::Baseline& b : page.baselines())
            if (b.distance(x, y) < nearest->distance(x, y)) nearest = &b;
        EXPECT_LT(nearest->distance(x, y), 1.5);
        const double difference = std::fabs(line.angle() - nearest->angle());
        EXPECT_LT(std::min(difference, 180.0 - difference), 0.25);
    }

    geometric::VpointRansacSolver solver(geometric::DIRECTION_HORIZONTAL, 800, 600,
                                         analysed.para.ransacVanishingPointConstrains_);
    std::vector<int> inliers;
    geometric::Geocoordinate<double> vp(0.0, 0.0);
    const geometric::VanishingPointOutput result =
        solver.perform_ransac_vpoint_searching(lines, pairs, weights, inliers, vp, 0.0f, false);
    textlines_test::expect_vanishing_point(result, vp, page.horizontal_vanishing_point(), 800.0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TextLineCreatorPages,
    ::testing::Values(
        PageCase{"Level", text_page::Homography::identity()},
        PageCase{"Rising5Degrees", text_page::Homography::rotation(-5.0, 400.0, 300.0)},
        PageCase{"ConvergingToTheRight",
                 text_page::Homography::rectangle_to_quad(800, 600,
                                                          textlines_test::quad(20, 10, 780, 90, 780, 510, 20, 590))},
        PageCase{"Photographed",
                 text_page::Homography::rectangle_to_quad(800, 600,
                                                          textlines_test::quad(30, 20, 780, 70, 760, 560, 10, 590))}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

}  // namespace
