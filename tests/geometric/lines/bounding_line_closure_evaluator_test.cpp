/*
 * Checks how an evaluator turns four page sides into closure figures: gaps over segment length,
 * area and perimeter against the image, and a near-parallel flag. The geometric tests build sides
 * from four corners, index them into a property, pass both to the evaluator and read the results
 * from its fields. Ratios are compared exactly, so expected values must be float quotients too.
 */
#include "geometric/lines/bounding_line_closure_evaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometric/lines/bounding_lines_operator.h"
#include "page_fixtures.h"
#include "support/case_names.h"

namespace {

using geometric::BoundingLine;
using geometric::BoundingLineClosureEvaluator;
using geometric::BoundingLineProperty;
using F = geometric::Geocoordinate<float>;
using namespace page_fixtures;

struct Sides {
    std::vector<BoundingLine> lines;
    BoundingLineProperty property;
};

// Sides of the quadrilateral TL, TR, BR, BL, each ending gap pixels short of its corners
// along x (top and bottom) and y (left and right), with segment lengths given per side.
Sides sides_of(F tl, F tr, F br, F bl, float gap, const int lengths[4]) {
    Sides sides;
    // Each side is shortened at one end, so a corner gets one gap and not two: left starts below
    // TL, top stops before TR, right stops above BR, bottom starts after BL. The lengths follow
    // this list order and are independent of the corners.
    sides.lines = {bounding_line_through(kLeft, F(tl.x, tl.y + gap), F(bl.x, bl.y), lengths[0]),
                   bounding_line_through(kTop, tl, F(tr.x - gap, tr.y), lengths[1]),
                   bounding_line_through(kRight, tr, F(br.x, br.y - gap), lengths[2]),
                   bounding_line_through(kBottom, F(bl.x + gap, bl.y), br, lengths[3])};
    geometric::BoundingLinesOperator::initializeBoundingLineProperty(sides.lines, sides.property);
    return sides;
}

TEST(ClosureEvaluator, ConstructionValues) {
    const BoundingLineClosureEvaluator evaluator;
    EXPECT_FALSE(evaluator.nearParallel_);
    EXPECT_EQ(evaluator.areaRatioThreshold_, 0.2f);
    EXPECT_EQ(evaluator.perimeterRatioThreshold_, 0.4f);
    EXPECT_EQ(evaluator.unclosedRatioThreshold_, 0.2f);
    EXPECT_EQ(evaluator.horizontalAngleLimit_, 2);
    EXPECT_EQ(evaluator.verticalAngleLimit_, 3);
}

TEST(ClosureEvaluator, ClosedRectangle) {
    const int lengths[4] = {50, 160, 50, 160};
    const Sides sides = sides_of(F(20, 30), F(180, 30), F(180, 80), F(20, 80), 0.0f, lengths);
    BoundingLineClosureEvaluator evaluator;
    // Image size comes first, then the quadrilateral's: 160 * 50 = 8000 over 200 * 100, and the
    // segment sum 50 + 160 + 50 + 160 = 420 over 2 * (200 + 100).
    evaluator.evaluateBoundingLines(200, 100, 160, 50, sides.lines, sides.property);
    EXPECT_EQ(evaluator.unclosedRatio_, 0.0f);
    EXPECT_EQ(evaluator.areaRatio_, 0.4f);       // 8000 / 20000
    EXPECT_EQ(evaluator.perimeterRatio_, 0.7f);  // 420 / 600
    EXPECT_FALSE(evaluator.nearParallel_);       // the property's disparities are still 45
}

TEST(ClosureEvaluator, TiltedQuadrilateralWithGaps) {
    const int lengths[4] = {70, 90, 60, 110};
    const Sides sides = sides_of(F(30, 5), F(170, 25), F(160, 95), F(45, 70), 3.0f, lengths);
    BoundingLineClosureEvaluator evaluator;
    evaluator.areaRatio_ = 9.0f;
    // One gap of 3 at each corner: 12 over the segment sum 330.
    EXPECT_EQ(evaluator.calculateUnclosedRatio(sides.lines, sides.property), static_cast<double>(12.0f / 330.0f));
    EXPECT_EQ(evaluator.unclosedRatio_, 12.0f / 330.0f);
    EXPECT_EQ(evaluator.areaRatio_, 9.0f);  // untouched
    // The area comes from the passed 140 x 90 box, 12600, and not from the tilted outline, which
    // encloses 8550.
    evaluator.evaluateBoundingLines(300, 200, 140, 90, sides.lines, sides.property);
    EXPECT_EQ(evaluator.unclosedRatio_, 12.0f / 330.0f);
    EXPECT_EQ(evaluator.areaRatio_, 12600.0f / 60000.0f);
    EXPECT_EQ(evaluator.perimeterRatio_, 330.0f / 1000.0f);
}

// Each row: the property's horizontal and vertical disparities, near parallel or not.
struct NearParallelCase {
    double horizontal, vertical;
    bool near;
};

class NearParallel : public ::testing::TestWithParam<NearParallelCase> {};

TEST_P(NearParallel, StrictlyBelowBothLimits) {
    const NearParallelCase k = GetParam();
    const int lengths[4] = {50, 160, 50, 160};
    Sides sides = sides_of(F(20, 30), F(180, 30), F(180, 80), F(20, 80), 0.0f, lengths);
    // Set after sides_of because the flag is judged from these stored values, not from the
    // rectangle, whose opposite sides are parallel in every row.
    sides.property.horizontalAngleDisparity_ = k.horizontal;
    sides.property.verticalAngleDisparity_ = k.vertical;
    BoundingLineClosureEvaluator evaluator;
    evaluator.evaluateBoundingLines(200, 100, 160, 50, sides.lines, sides.property);
    EXPECT_EQ(evaluator.nearParallel_, k.near);
}

std::string near_parallel_name(const ::testing::TestParamInfo<NearParallelCase>& info) {
    const NearParallelCase& c = info.param;
    return case_names::join("Horizontal", c.horizontal, "Vertical", c.vertical);
}

// Rows two and three put one value on its limit and keep the other below, so either alone must
// clear the flag.
INSTANTIATE_TEST_SUITE_P(Table, NearParallel,
                         ::testing::Values(NearParallelCase{1.9, 2.9, true}, NearParallelCase{2.0, 2.9, false},
                                           NearParallelCase{1.9, 3.0, false}, NearParallelCase{0.0, 0.0, true}),
                         near_parallel_name);

}  // namespace
