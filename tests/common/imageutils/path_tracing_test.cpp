/*
 * Runs the four path tracers over small drawn grey pictures and compares the walked points, the
 * end point and the counts. A tracer follows dark pixels from a start, steps aside where the way
 * is blocked, and writes its points into the caller's buffer. Its result is the number of points
 * accepted, or 0 if they are too few or run more than ten degrees off the direction; the walk
 * stays in the buffer either way. The helper trace packs these outputs into one value.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/image/geometricexception.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

using Points = std::vector<std::pair<int, int>>;

struct Trace {
    int result, x, y, side_steps, straight;
    Points path;
};

enum class Side { right, left, down, up };

// Runs a tracer from (x, y) with room for capacity points; limit for the left and up tracers.
Trace trace(const BasicImage& image, Side side, int min_points, int x, int y, int limit = 0, int capacity = 64) {
    // Two ints per point, x then y. Pixel coordinates are not negative, so -7 marks slots that
    // were not written.
    std::vector<int> path(2 * static_cast<std::size_t>(capacity) + 2, -7);  // one spare point to catch overruns
    // The tracers read their start from x and y and write the end back; y is passed before x. The
    // counters begin at -1 so that an unset one cannot pass for 0.
    Trace t{0, x, y, -1, -1, {}};
    switch (side) {
        case Side::right:
            t.result =
                image.trace_path_right(min_points, &t.y, &t.x, &t.side_steps, path.data(), capacity, &t.straight);
            break;
        case Side::left:
            t.result =
                image.trace_path_left(min_points, &t.y, &t.x, &t.side_steps, path.data(), capacity, limit, &t.straight);
            break;
        case Side::down:
            t.result = image.trace_path_down(min_points, &t.y, &t.x, &t.side_steps, path.data(), capacity, &t.straight);
            break;
        case Side::up:
            t.result =
                image.trace_path_up(min_points, &t.y, &t.x, &t.side_steps, path.data(), capacity, limit, &t.straight);
            break;
    }
    EXPECT_EQ(path[2 * static_cast<std::size_t>(capacity)], -7) << "the tracer wrote past its room";
    // The result may count fewer points than were written, so the length comes from the first
    // untouched slot.
    for (int i = 0; i < capacity && path[2 * static_cast<std::size_t>(i)] != -7; ++i)
        t.path.push_back({path[2 * static_cast<std::size_t>(i)], path[2 * static_cast<std::size_t>(i) + 1]});
    return t;
}

Points row_points(int from, int to, int y) {
    Points p;
    for (int x = from; from <= to ? x <= to : x >= to; x += from <= to ? 1 : -1) p.push_back({x, y});
    return p;
}

TEST(TracePathRight, CrossesABlackImageStraightToTheEdge) {
    const BasicImage black = grey_picture({"##########", "##########", "##########"});
    const Trace t = trace(black, Side::right, 3, 2, 1);
    EXPECT_EQ(t.result, 8);
    EXPECT_EQ(std::make_pair(t.x, t.y), std::make_pair(9, 1));
    EXPECT_EQ(t.side_steps, 0);
    EXPECT_EQ(t.straight, 8);
    EXPECT_EQ(t.path, row_points(2, 9, 1));
}

TEST(TracePathRight, StepsAsideOntoBlackAndCountsTheStraightPart) {
    const BasicImage image = grey_picture({"####o.....", ".....#####"});
    const Trace t = trace(image, Side::right, 3, 0, 0);
    Points expected = row_points(0, 4, 0);
    for (const auto& p : row_points(5, 9, 1)) expected.push_back(p);
    EXPECT_EQ(t.path, expected);
    // The angle is taken from the vertical, so ten degrees off the horizontal means 80 here, and
    // dx / dy = 9 / 1 passes.
    EXPECT_EQ(t.result, 10);  // (9, 1) seen from the start at atan(9) = 83.7 degrees
    EXPECT_EQ(std::make_pair(t.x, t.y), std::make_pair(9, 1));
    EXPECT_EQ(t.side_steps, 1);
    EXPECT_EQ(t.straight, 5);  // the grey pixel does not block a straight step
}

TEST(TracePathRight, StopsAtAWallAndJudgesThePointsBeforeIt) {
    // Column 5 is white in all three rows, so neither the straight step nor a side step can pass
    // it.
    const BasicImage image = grey_picture({"#####.####", "#####.####", "#####.####"});
    const Trace t = trace(image, Side::right, 3, 1, 1);
    EXPECT_EQ(t.path, row_points(1, 4, 1));
    EXPECT_EQ(t.result, 4);
    EXPECT_EQ(t.x, 4);
}

TEST(TracePathRight, ADriftingPathIsAcceptedWhereItStillRunsWithinTenDegrees) {
    // Every four columns the path steps a row down; seen from the start, the points of row 1 lie
    // at atan(7 / 1) = 81.9 degrees and beyond, those of row 2 at atan(11 / 2) = 79.7 or less.
    std::vector<std::string> rows(6, std::string(24, '.'));
    for (int r = 0; r < 6; ++r) rows[static_cast<std::size_t>(r)].replace(static_cast<std::size_t>(4 * r), 4, "####");
    const Trace t = trace(grey_picture(rows), Side::right, 3, 0, 0);
    EXPECT_EQ(t.path.size(), 24u);
    EXPECT_EQ(t.side_steps, 5);
    // (7, 1) is the last point past 80 degrees and the eighth of the walk. The path and the side
    // steps still describe all 24 points.
    EXPECT_EQ(t.result, 8);
    EXPECT_EQ(std::make_pair(t.x, t.y), std::make_pair(7, 1));
}

TEST(TracePathRight, TooFewPointsLeaveTheStartAsItWas) {
    const BasicImage black = grey_picture({"##########"});
    const Trace t = trace(black, Side::right, 4, 7, 0);
    // Columns 7 to 9 give 3 points, one short of the 4 asked; they remain in the buffer although
    // the result is 0.
    EXPECT_EQ(t.result, 0);
    EXPECT_EQ(std::make_pair(t.x, t.y), std::make_pair(7, 0));
    EXPECT_EQ(t.path.size(), 3u);
}

TEST(TracePathLeft, WalksBackToItsLimitColumn) {
    const BasicImage image = grey_picture({".....####o", "#####....."});
    const Trace t = trace(image, Side::left, 3, 9, 0, 2);
    Points expected = row_points(9, 5, 0);
    for (const auto& p : row_points(4, 2, 1)) expected.push_back(p);
    EXPECT_EQ(t.path, expected);
    EXPECT_EQ(t.result, 8);  // (2, 1): atan(7) = 81.9 degrees
    EXPECT_EQ(std::make_pair(t.x, t.y), std::make_pair(2, 1));
    EXPECT_EQ(t.straight, 5);
    EXPECT_EQ(trace(image, Side::left, 3, 9, 0, -5).path.size(), 10u) << "a limit before column 0 stops at 0";
}

TEST(TraceVertical, DownNeverEntersTheLastRowAndUpCountsOneLess) {
    const BasicImage black = grey_picture({"###", "###", "###", "###", "###", "###"});
    const Trace down = trace(black, Side::down, 3, 1, 0);
    // Row 5 is black too, but the walk ends at row 4. Upwards row 0 is entered, since the limit is
    // inclusive.
    EXPECT_EQ(down.path, (Points{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    EXPECT_EQ(down.result, 5);
    EXPECT_EQ(down.straight, 5);
    const Trace up = trace(black, Side::up, 3, 1, 4, 0);
    EXPECT_EQ(up.path, (Points{{1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}}));
    EXPECT_EQ(up.result, 5);
    // Over the same five pixels up reports 4 where down reports 5, so the two straight counts
    // cannot be compared directly.
    EXPECT_EQ(up.straight, 4);
    EXPECT_EQ(std::make_pair(up.x, up.y), std::make_pair(1, 0));
}

TEST(TraceVertical, JudgesOnlyTheLastPoint) {
    // A column that steps one pixel right after its first row: the last point lies one column
    // aside, atan(5 / 1) = 78.7 degrees from the start for 6 rows, atan(6) = 80.5 for 7.
    auto column = [](int rows) {
        std::vector<std::string> picture(static_cast<std::size_t>(rows), "..#.");
        picture[0] = ".#..";
        return grey_picture(picture);
    };
    // Seven rows give six points, as the last row is not entered; dx 1 and dy 5 fall short of 80
    // degrees.
    const Trace short_one = trace(column(7), Side::down, 3, 1, 0);
    EXPECT_EQ(short_one.path.back(), std::make_pair(2, 5));
    EXPECT_EQ(short_one.side_steps, 1);
    EXPECT_EQ(short_one.result, 0);
    EXPECT_EQ(std::make_pair(short_one.x, short_one.y), std::make_pair(1, 0));
    const Trace long_one = trace(column(8), Side::down, 3, 1, 0);
    EXPECT_EQ(long_one.result, 7);
    EXPECT_EQ(std::make_pair(long_one.x, long_one.y), std::make_pair(2, 6));
    EXPECT_EQ(trace(column(8), Side::down, 8, 1, 0).result, 0) << "fewer points than asked";
}

TEST(TracePath, StopsWhenThePathIsFull) {
    const BasicImage black = grey_picture({"##########"});
    // Room for 4 points ends the walk at (3, 0) though six more columns are black. A full buffer
    // is no error: the points so far are judged as usual.
    const Trace t = trace(black, Side::right, 1, 0, 0, 0, 4);
    EXPECT_EQ(t.path, row_points(0, 3, 0));
    EXPECT_EQ(t.result, 4);
}

TEST(TracePath, RefusesOtherTypesStartsOutsideAndNoRoom) {
    const BasicImage black = grey_picture({"####", "####"});
    int x = 0, y = 0, side = 0, straight = 0;
    std::vector<int> path(20);
    EXPECT_THROW(random_binary(4, 2, 1).trace_path_right(1, &y, &x, &side, path.data(), 10, &straight),
                 geometric::Geometricexception);
    // Equal to the width, so one past the last column. Each case spoils one argument and restores
    // the one before, so that a refusal has a single cause.
    x = 4;
    EXPECT_THROW(black.trace_path_right(1, &y, &x, &side, path.data(), 10, &straight), geometric::Geometricexception);
    x = 0, y = -1;
    EXPECT_THROW(black.trace_path_up(1, &y, &x, &side, path.data(), 10, 0, &straight), geometric::Geometricexception);
    y = 0;
    EXPECT_THROW(black.trace_path_down(1, &y, &x, &side, path.data(), 0, &straight), geometric::Geometricexception);
    EXPECT_THROW(black.trace_path_down(1, &y, &x, &side, nullptr, 10, &straight), geometric::Geometricexception);
}

}  // namespace
