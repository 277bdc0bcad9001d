/*
 * Checks how many halved levels a pyramid makes for given side limits and what those levels
 * contain. The count is tested by itself through compute_level_count, without any pixels. The
 * contents are tested by building a pyramid from a random grey page and working out its 2 x 2
 * means again from that page. The last tests show that levels added by hand leave the count alone
 * and that a colour page is refused only when there is a level to make.
 */
#include <gtest/gtest.h>

#include "common/image/geometricexception.h"
#include "geometric/filters/image_pyramid.h"
#include "support/case_names.h"
#include "support/test_pages.h"

namespace {

using common::BasicImage;
using geometric::ImagePyramid;

// Each row: pyramid sides, page height and width, levels.
struct LevelCase {
    int maxSide, minSide, height, width, levels;
};

class PyramidLevelCount : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PyramidLevelCount, HalvesWhileTheSideStaysAtTheMinimum) {
    const LevelCase c = GetParam();
    const BasicImage empty;
    // An empty image gives no levels, and the sides are then passed as plain numbers, so a side of
    // 100000 needs no memory.
    ImagePyramid pyramid(empty, c.maxSide, c.minSide);
    pyramid.compute_level_count(c.maxSide, c.minSide, c.height, c.width);
    EXPECT_EQ(pyramid.level_count(), c.levels);
    EXPECT_TRUE(pyramid.levels().empty());
}

// With sides 750 and 650: the largest k <= 6 with 650 x 2^k <= m, or none.
std::string pyramid_level_count_name(const ::testing::TestParamInfo<LevelCase>& info) {
    const LevelCase& c = info.param;
    return case_names::join("MaxSide", c.maxSide, "MinSide", c.minSide, "Height", c.height, "Width", c.width);
}

// The longer side decides, so 10 x 1300 gets one level. Neighbouring rows sit on either side of a
// limit: 2599 gives 1 and 2600, which is 650 x 4, gives 2. The 100000 row shows the cap, since 650
// x 128 = 83200 would still fit but the count stays 6.
INSTANTIATE_TEST_SUITE_P(Table, PyramidLevelCount,
                         ::testing::Values(LevelCase{750, 650, 1299, 10, 0}, LevelCase{750, 650, 10, 1300, 1},
                                           LevelCase{750, 650, 1500, 2000, 1}, LevelCase{750, 650, 2599, 2599, 1},
                                           LevelCase{750, 650, 2600, 1, 2}, LevelCase{750, 650, 3508, 2480, 2},
                                           LevelCase{750, 650, 5199, 5199, 2}, LevelCase{750, 650, 5200, 5200, 3},
                                           LevelCase{750, 650, 41599, 3, 5}, LevelCase{750, 650, 41600, 3, 6},
                                           LevelCase{750, 650, 100000, 3, 6}, LevelCase{750, 650, 0, 0, 0},
                                           LevelCase{100, 100, 150, 150, 0}, LevelCase{100, 50, 150, 150, 1}),
                         pyramid_level_count_name);

TEST(ImagePyramid, EachLevelHalvesTheOneBefore) {
    const BasicImage page = test_pages::random_grey(21, 12, 0, 255, 7);
    const ImagePyramid pyramid(page, 8, 4);  // m = 21: a = 2, 21 / 4 = 5 >= 4
    ASSERT_EQ(pyramid.level_count(), 2);
    ASSERT_EQ(pyramid.levels().size(), 2u);
    const BasicImage& half = *pyramid.levels()[0];
    const BasicImage& quarter = *pyramid.levels()[1];
    // 21 columns halve to 10 and then 5, with the odd last column dropped; 12 rows halve to 6 and
    // then 3.
    ASSERT_EQ(half.width(), 10);
    ASSERT_EQ(half.height(), 6);
    ASSERT_EQ(quarter.width(), 5);
    ASSERT_EQ(quarter.height(), 3);
    EXPECT_EQ(half.image_type(), common::IMAGE_GRAY);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            unsigned sum = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    unsigned block = 0;
                    for (int r = 0; r < 2; ++r)
                        for (int c = 0; c < 2; ++c) block += page.get_pixel(4 * x + 2 * dx + c, 4 * y + 2 * dy + r);
                    EXPECT_EQ(half.get_pixel(2 * x + dx, 2 * y + dy), block / 4);
                    // The sum takes means that are already truncated, as the second level is made
                    // from the first. Block sums of 3, 3, 3 and 7 give 0, 0, 0 and 1, so the
                    // quarter pixel is 0, though the mean of all 16 pixels is 1.
                    sum += block / 4;
                }
            EXPECT_EQ(quarter.get_pixel(x, y), sum / 4);
        }
}

TEST(ImagePyramid, AddedLevelsKeepTheCountOfTheConstructor) {
    const BasicImage page = test_pages::random_grey(40, 30, 0, 255, 3);
    ImagePyramid pyramid(page, 750, 650);
    ASSERT_EQ(pyramid.level_count(), 0);
    pyramid.add_level(page);
    // The source is the level just added, so sizes go from 40 x 30 to 20 x 15 to 10 x 7. The count
    // stays 0 while levels() holds two, so the two must not be used interchangeably.
    pyramid.add_level(*pyramid.levels().back());
    EXPECT_EQ(pyramid.level_count(), 0);
    ASSERT_EQ(pyramid.levels().size(), 2u);
    EXPECT_EQ(pyramid.levels()[1]->width(), 10);
    EXPECT_EQ(pyramid.levels()[1]->height(), 7);
}

TEST(ImagePyramid, LevelsNeedAGreyPage) {
    const BasicImage colour(30, 40, common::IMAGE_RGB);
    EXPECT_THROW(ImagePyramid(colour, 10, 5), geometric::Geometricexception);
    EXPECT_NO_THROW(ImagePyramid(colour, 750, 650));  // no level to make
}

}  // namespace
