/*
 * Checks merging one list of page sides into another, where each line carries a distinct number so
 * that the result shows which lines were kept, replaced or appended.
 */
#include "geometric/lines/bounding_lines_merger.h"

#include <gtest/gtest.h>

#include <vector>

#include "page_fixtures.h"

namespace {

using geometric::BoundingLine;
using namespace page_fixtures;

// A line tagged by its c coefficient.
BoundingLine tagged(Pos position, int length, double tag) {
    BoundingLine line(position, geometric::GeolineBase(1.0, 0.0, tag));
    line.segmentLength_ = length;
    return line;
}

std::vector<double> tags(const std::vector<BoundingLine>& lines) {
    std::vector<double> out;
    for (const BoundingLine& line : lines) out.push_back(line.line_.c);
    return out;
}

TEST(MergeBoundingLines, LongerSourceLineWinsPerSide) {
    std::vector<BoundingLine> target{tagged(kTop, 10, 1), tagged(kBottom, 20, 2)};
    const std::vector<BoundingLine> source{tagged(kTop, 10, 11), tagged(kLeft, 5, 12), tagged(kBottom, 30, 13),
                                           tagged(kRight, 1, 14)};
    // Top ties at 10 and stays, bottom 30 beats 20 and takes over slot 1, and left and right are
    // appended.
    geometric::BoundingLinesMerger::merge_bounding_lines(target, source);
    // Equal lengths keep the target's; sides only in the source follow in source order.
    EXPECT_EQ(tags(target), (std::vector<double>{1, 13, 12, 14}));
    EXPECT_TRUE(target[1] == source[2]);
}

TEST(MergeBoundingLines, EveryShorterTargetLineOfThatSideIsReplaced) {
    std::vector<BoundingLine> target{tagged(kLeft, 5, 1), tagged(kLeft, 7, 2), tagged(kLeft, 12, 3)};
    // Length 9 beats 5 and 7 but not 12, so tag 4 lands in two slots; since the side is already
    // present, nothing is appended.
    geometric::BoundingLinesMerger::merge_bounding_lines(target, {tagged(kLeft, 9, 4)});
    EXPECT_EQ(tags(target), (std::vector<double>{4, 4, 3}));
}

}  // namespace
