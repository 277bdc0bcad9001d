/*
 * Checks three helpers that work on candidate page sides: the integer crossing of two lines, the
 * removal of unmarked candidates from a list, and the comparator that sorts candidates from the
 * outermost inwards. Crossings and sort orders come from tables. Lines are given by coefficients
 * a, b, c of a x + b y + c = 0, or built through two end points.
 */
#include "geometric/lines/boundary_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "page_fixtures.h"
#include "support/case_names.h"

namespace {

using geometric::GeolineBase;
using geometric_test::BoundingLine;
using P = geometric::Geocoordinate<int>;
using namespace page_fixtures;

// Each row: two lines, whether they cross, and the crossing truncated toward zero.
struct IntersectionCase {
    GeolineBase first, second;
    bool crosses;
    P point;
};

class IntegerIntersection : public ::testing::TestWithParam<IntersectionCase> {};

TEST_P(IntegerIntersection, TruncatesTowardZero) {
    const IntersectionCase k = GetParam();
    // The starting value is a marker: lines that do not cross must return false and leave the
    // point as it was.
    P point(-5, -5);
    EXPECT_EQ(geometric_test::calculate_line_intersection_int(k.first, k.second, point), k.crosses);
    EXPECT_EQ(point, k.crosses ? k.point : P(-5, -5));
}

// Test names must be unique within a suite, and several rows share the same outcome, so the row
// index is added.
std::string integer_intersection_name(const ::testing::TestParamInfo<IntersectionCase>& info) {
    const IntersectionCase& c = info.param;
    const std::size_t i = info.index;
    return case_names::join(c.crosses ? "Crossing" : "Apart", "Case", i);
}

// The first row crosses at x = -0.7, y = 2.5 and gives (0, 2); rounding down would give x = -1.
// The second crosses at (-3.9, -7.9) and gives (-3, -7).
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerIntersection,
    ::testing::Values(IntersectionCase{GeolineBase(1, 0, 0.7), GeolineBase(0, 1, -2.5), true, P(0, 2)},
                      IntersectionCase{GeolineBase(1, 0, 3.9), GeolineBase(0, 1, 7.9), true, P(-3, -7)},
                      IntersectionCase{GeolineBase(1, -1, 0), GeolineBase(1, 1, -10), true, P(5, 5)},
                      IntersectionCase{GeolineBase(0, 1, -2), GeolineBase(0, 2, -9), false, P()},
                      // Nearly parallel: the crossing lies beyond int32 and saturates.
                      IntersectionCase{GeolineBase(1, 0, 0), GeolineBase(1, 1e-15, -1), true, P(0, INT_MAX)}),
    integer_intersection_name);

TEST(RemoveUnmarked, KeepsMarkedInOrder) {
    std::vector<BoundingLine> lines{side_through(kLeft, P(1, 0), P(1, 9)), side_through(kTop, P(0, 2), P(9, 2)),
                                    side_through(kRight, P(8, 0), P(8, 9), geometric::BOUNDING_LINE_TYPE_STANDALONE),
                                    side_through(kBottom, P(0, 7), P(9, 7))};
    // Flag i decides about line i, so the top and the right side stay. The checks on points, type
    // and coefficients make sure that whole records move to the front, not just positions; the
    // right side at x = 8 has c = -8.
    geometric_test::remove_unmarked_boundaries(lines, {false, true, true, false});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].position_, kTop);
    EXPECT_EQ(lines[0].line_.points, (std::vector<P>{P(0, 2), P(9, 2)}));
    EXPECT_EQ(lines[1].position_, kRight);
    EXPECT_EQ(lines[1].type_, geometric::BOUNDING_LINE_TYPE_STANDALONE);
    EXPECT_DOUBLE_EQ(lines[1].line_.c, -8.0);
}

// Each row: a side's position and the extents of three candidates; the order outermost first.
struct OutwardCase {
    Pos position;
    std::vector<std::pair<P, P>> candidates;
    std::vector<int> outermost_first;
};

class OutwardOrder : public ::testing::TestWithParam<OutwardCase> {};

TEST_P(OutwardOrder, SortsOutermostFirst) {
    const OutwardCase k = GetParam();
    std::vector<BoundingLine> lines;
    for (std::size_t i = 0; i < k.candidates.size(); ++i) {
        lines.push_back(side_through(k.position, k.candidates[i].first, k.candidates[i].second));
        // The index of the candidate replaces c as a tag that travels with the line through the
        // sort. Reading the tags back afterwards gives the order.
        lines.back().line_.c = static_cast<double>(i);
    }
    std::sort(lines.begin(), lines.end(), geometric_test::is_more_outward_boundary);
    std::vector<int> order;
    for (const BoundingLine& line : lines) order.push_back(static_cast<int>(line.line_.c));
    EXPECT_EQ(order, k.outermost_first);
}

std::string outward_order_name(const ::testing::TestParamInfo<OutwardCase>& info) {
    const OutwardCase& c = info.param;
    const std::size_t i = info.index;
    return case_names::join(c.position, "Candidates", c.candidates.size(), "Case", i);
}

// The outermost end point decides, not the middle of the line. On the left the smallest x values
// are 20, 9 and 12, giving 1, 2, 0, while the midpoints 22.5, 19.5 and 13 would give 2, 1, 0. Top
// works the same way in y; right and bottom take the largest coordinate, such as 85, 99 and 90.
INSTANTIATE_TEST_SUITE_P(
    Table, OutwardOrder,
    ::testing::Values(
        OutwardCase{kLeft, {{P(20, 0), P(25, 90)}, {P(9, 0), P(30, 90)}, {P(14, 0), P(12, 90)}}, {1, 2, 0}},
        OutwardCase{kTop, {{P(0, 20), P(90, 25)}, {P(0, 30), P(90, 9)}, {P(0, 14), P(90, 12)}}, {1, 2, 0}},
        OutwardCase{kRight, {{P(80, 0), P(85, 90)}, {P(99, 0), P(70, 90)}, {P(88, 0), P(90, 90)}}, {1, 2, 0}},
        OutwardCase{kBottom, {{P(0, 80), P(90, 85)}, {P(0, 70), P(90, 99)}, {P(0, 88), P(90, 90)}}, {1, 2, 0}}),
    outward_order_name);

TEST(OutwardOrder, UnassignedPositionAnswersTrue) {
    const BoundingLine unassigned = side_through(kNone, P(0, 0), P(5, 5));
    EXPECT_TRUE(geometric_test::is_more_outward_boundary(unassigned, unassigned));
}

}  // namespace
