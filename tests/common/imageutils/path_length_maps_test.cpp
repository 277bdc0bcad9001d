#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "support/shifted_binary.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

// The map as rows of levels.
std::vector<std::vector<int>> levels_of(const BasicImage& map) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < map.height(); ++y) {
        std::vector<int> row;
        for (int x = 0; x < map.width(); ++x) row.push_back(static_cast<int>(map.get_pixel(x, y)));
        rows.push_back(row);
    }
    return rows;
}

// A map of the given size, white but for the listed runs (row, first, last, level).
struct PaintedRun {
    int y, first, last, level;
};
std::vector<std::vector<int>> expected_map(int width, int height, const std::vector<PaintedRun>& runs) {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(height),
                                       std::vector<int>(static_cast<std::size_t>(width), 255));
    for (const PaintedRun& r : runs)
        for (int x = r.first; x <= r.last; ++x)
            rows[static_cast<std::size_t>(r.y)][static_cast<std::size_t>(x)] = r.level;
    return rows;
}

std::vector<std::vector<int>> transposed(const std::vector<std::vector<int>>& rows) {
    std::vector<std::vector<int>> out(rows[0].size(), std::vector<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[0].size(); ++x) out[x][y] = rows[y][x];
    return out;
}

BasicImage with_run(int width, int height, int y, int first, int last) {
    BasicImage image(height, width, common::IMAGE_BINARY, 150, 100);
    for (int x = first; x <= last; ++x) image.set_pixel(x, y, 1);
    return image;
}

// Each row: run length, minimum and maximum path length, the level every pixel of the run takes.
struct RunCase {
    int length, a, b, level;
};

class PathLengthMap : public ::testing::TestWithParam<RunCase> {};

TEST_P(PathLengthMap, PaintsAStraightRunByItsLengthInBothOrientations) {
    const RunCase c = GetParam();
    const int width = c.length + 10;
    const BasicImage image = with_run(width, 5, 2, 2, 1 + c.length);
    BasicImage map;
    image.horizontal_path_length_map(map, c.a, c.b);
    const auto expected = expected_map(width, 5,
                                       c.length >= c.a ? std::vector<PaintedRun>{{2, 2, 1 + c.length, c.level}}
                                                       : std::vector<PaintedRun>{});
    EXPECT_EQ(levels_of(map), expected);
    EXPECT_EQ(map.image_type(), common::IMAGE_GRAY);
    EXPECT_EQ(map.x_resolution(), 150);
    EXPECT_EQ(map.y_resolution(), 100);

    BasicImage column(width, 5, common::IMAGE_BINARY);
    for (int y = 2; y <= 1 + c.length; ++y) column.set_pixel(2, y, 1);
    BasicImage vertical;
    column.vertical_path_length_map(vertical, c.a, c.b);
    EXPECT_EQ(levels_of(vertical), transposed(expected));
}

// Levels for a = 3, b = 12: 229, 203, 178, 152, 127, 101, 75, 50, 24, 0; for a = 1, b = 100 the
// 25th entry is 190 (repeated subtraction of 2.56), not 191.
INSTANTIATE_TEST_SUITE_P(Table, PathLengthMap,
                         ::testing::Values(RunCase{10, 3, 12, 50}, RunCase{3, 3, 12, 229}, RunCase{12, 3, 12, 0},
                                           RunCase{15, 3, 12, 0}, RunCase{2, 3, 12, 255}, RunCase{25, 1, 100, 190},
                                           RunCase{7, 5, 4, 0}, RunCase{7, 5, 5, 0}),
                         [](const auto& info) {
    const RunCase& c = info.param;
    return "run" + std::to_string(c.length) + "_a" + std::to_string(c.a) + "_b" + std::to_string(c.b);
});

TEST(PathLengthMap, ARunNearTheRightEdgeStartsNoPath) {
    const BasicImage image = with_run(20, 3, 1, 17, 19);  // 17 = w - a
    BasicImage map;
    image.horizontal_path_length_map(map, 3, 12);
    EXPECT_EQ(levels_of(map), expected_map(20, 3, {}));
    BasicImage white(4, 9, common::IMAGE_BINARY);
    white.horizontal_path_length_map(map, 3, 12);
    EXPECT_EQ(levels_of(map), expected_map(9, 4, {}));
}

TEST(PathLengthMap, RefinesAStepByTracingBackAndForth) {
    // Traced right from (0, 0) the stroke steps down once and runs to (11, 1): the best path of
    // 12 points is painted 0. Its straight start is painted too; the pixel (5, 1) lies only on
    // the way back and on the row below's own paths of 7 points (level 127).
    const BasicImage image = test_support::from_strings({"######......", ".....#######", "............"});
    BasicImage map;
    image.horizontal_path_length_map(map, 3, 12);
    EXPECT_EQ(levels_of(map), expected_map(12, 3, {{0, 0, 5, 0}, {1, 5, 5, 127}, {1, 6, 11, 0}}));
}

TEST(PathLengthMap, ReadsGreyImagesAsTheyAre) {
    BasicImage grey(3, 12, common::IMAGE_GRAY);
    grey.fill_white();
    for (int x = 1; x <= 10; ++x) grey.set_pixel(x, 1, 0);
    BasicImage map;
    grey.horizontal_path_length_map(map, 3, 12);
    EXPECT_EQ(levels_of(map), expected_map(12, 3, {{1, 1, 10, 50}}));
}

TEST(PathLengthMap, RefusesBadLengthsTypesAndOutputs) {
    const BasicImage image = with_run(20, 5, 2, 2, 11);
    BasicImage map(2, 2, common::IMAGE_GRAY);
    EXPECT_THROW(image.horizontal_path_length_map(map, 5, 3), geometric::Geometricexception);
    EXPECT_THROW(BasicImage(3, 3, common::IMAGE_RGB).vertical_path_length_map(map, 3, 12),
                 geometric::Geometricexception);
    EXPECT_EQ(map.width(), 2);
    test_support::ShiftedBinary foreign(4, 4, 1);
    EXPECT_THROW(image.horizontal_path_length_map(foreign, 3, 12), const char*);
}

}  // namespace
