#include "geometric/lines/bounding_line_judger.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "page_fixtures.h"
#include "support/case_names.h"

namespace {

using geometric::BoundingLine;
using F = geometric::Geocoordinate<float>;
using namespace page_fixtures;

BoundingLine line_from(Pos position, F first_end) {
    BoundingLine line;
    line.position_ = position;
    line.firstEndPoint_ = first_end;
    return line;
}

// On a 200 x 100 image (half width 100, half height 50). Each row: the lines present, the
// new line's first end point and direction, its position, the index of the line it was
// paired with and that line's position afterwards (-1: none), and the result.
struct JudgeCase {
    std::vector<std::pair<Pos, F>> present;
    F first_end;
    bool horizontal;
    Pos expected;
    int partner;
    Pos partner_after;
    bool result;
};

class JudgeLines : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeLines, AssignsPositionAndAppends) {
    const JudgeCase k = GetParam();
    std::vector<BoundingLine> lines;
    for (const auto& p : k.present) lines.push_back(line_from(p.first, p.second));
    BoundingLine line = line_from(kNone, k.first_end);
    geometric::BoundingLineJudger judger(200, 100);
    EXPECT_EQ(judger.formulateBoundingLine(lines, line, k.horizontal), k.result);
    EXPECT_EQ(line.position_, k.expected);
    ASSERT_EQ(lines.size(), k.present.size() + 1);
    EXPECT_TRUE(lines.back() == line);
    for (std::size_t i = 0; i < k.present.size(); ++i) {
        const Pos after = static_cast<int>(i) == k.partner ? k.partner_after : k.present[i].first;
        EXPECT_EQ(lines[i].position_, after) << i;
    }
}

std::string judge_lines_name(const ::testing::TestParamInfo<JudgeCase>& info) {
    const JudgeCase& c = info.param;
    const std::size_t i = info.index;
    return case_names::join(c.horizontal ? "Horizontal" : "Vertical", "Present", c.present.size(), "Case", i);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JudgeLines,
    ::testing::Values(
        // Alone: the centre test; the half height and half width themselves go below / right.
        JudgeCase{{}, F(0, 50), true, kBottom, -1, kNone, true},
        JudgeCase{{}, F(0, 49.9f), true, kTop, -1, kNone, true},
        JudgeCase{{}, F(100, 0), false, kRight, -1, kNone, true},
        JudgeCase{{}, F(99, 0), false, kLeft, -1, kNone, true},
        // Paired with a top or bottom last line: ordered by y, the new line top on a tie;
        // false when the new line lay on the half its partner held.
        JudgeCase{{{kTop, F(0, 10)}}, F(0, 10), true, kTop, 0, kBottom, false},
        JudgeCase{{{kTop, F(0, 10)}}, F(0, 80), true, kBottom, 0, kTop, true},
        JudgeCase{{{kBottom, F(0, 80)}}, F(0, 90), true, kBottom, 0, kTop, false},
        JudgeCase{{{kLeft, F(10, 0)}}, F(0, 80), true, kBottom, -1, kNone, true},
        JudgeCase{{{kTop, F(0, 10)}, {kLeft, F(10, 0)}}, F(0, 20), true, kTop, -1, kNone, true},
        JudgeCase{{{kLeft, F(10, 0)}}, F(150, 0), false, kRight, 0, kLeft, true},
        JudgeCase{{{kRight, F(150, 0)}}, F(150, 0), false, kLeft, 0, kRight, false},
        // Three or more present: always the third line, whatever its position.
        JudgeCase{{{kTop, F(0, 10)}, {kBottom, F(0, 90)}, {kLeft, F(10, 0)}}, F(0, 5), true, kBottom, 2, kTop, true},
        JudgeCase{{{kTop, F(0, 10)}, {kBottom, F(0, 90)}, {kTop, F(0, 30)}, {kBottom, F(0, 95)}},
                  F(0, 20),
                  true,
                  kTop,
                  2,
                  kBottom,
                  false}),
    judge_lines_name);

}  // namespace
