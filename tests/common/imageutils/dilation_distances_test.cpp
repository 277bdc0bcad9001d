/*
 * Checks three distances between binary images, measured in dilation steps: a symmetric one, a yes
 * or no test for a given number of steps, and the larger result of two one-way covers. The first
 * is compared with a brute-force Chebyshev search, the others with sparse dots whose reach can be
 * counted by hand. Where no cover exists, the two counting functions return the limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/image/geometricexception.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

// Takes the width first, like the tests' coordinates, and swaps the order for the constructor.
// Every point must lie inside the image.
BasicImage dots(int width, int height, std::initializer_list<std::pair<int, int>> points) {
    BasicImage image(height, width, common::IMAGE_BINARY);
    for (const auto& p : points) image.set_pixel(p.first, p.second, 1);
    return image;
}

// The smallest k <= limit with every black pixel of a within Chebyshev distance k of one of b.
int chebyshev_cover(const BasicImage& a, const BasicImage& b, int limit) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!a.get_pixel(x, y)) continue;
            // Starting at the limit caps the result and also settles an empty b: a black pixel of
            // a with nothing near it counts as limit.
            int nearest = limit;
            for (int v = 0; v < b.height(); ++v)
                for (int u = 0; u < b.width(); ++u)
                    if (b.get_pixel(u, v)) nearest = std::min(nearest, std::max(std::abs(u - x), std::abs(v - y)));
            worst = std::max(worst, nearest);
        }
    return worst;
}

TEST(DilationDistance, CountsTheDilationsUntilEachCoversTheOther) {
    const BasicImage a = dots(12, 9, {{3, 3}, {7, 5}});
    EXPECT_EQ(a.dilation_distance(a, 10), 0);
    EXPECT_EQ(a.dilation_distance(dots(12, 9, {{4, 3}, {8, 5}}), 10), 1);
    // The limit caps the count: the same pair is 1 apart, but no step is permitted.
    EXPECT_EQ(a.dilation_distance(dots(12, 9, {{4, 3}, {8, 5}}), 0), 0);
    EXPECT_EQ(a.dilation_distance(BasicImage(9, 12, common::IMAGE_BINARY), 6), 6) << "nothing to cover with";
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const BasicImage x = random_binary(25, 19, seed, 3, false), y = random_binary(25, 19, seed + 10, 3, false);
        // Both directions are needed, because a few pixels of x may lie close to y while y has
        // others far from x.
        EXPECT_EQ(x.dilation_distance(y, 8), std::max(chebyshev_cover(x, y, 8), chebyshev_cover(y, x, 8))) << seed;
    }
    EXPECT_THROW(a.dilation_distance(BasicImage(9, 11, common::IMAGE_BINARY), 3), geometric::Geometricexception);
}

TEST(IsWithinDilation, CoversUpToTwiceTheStepsUpAndLeft) {
    const BasicImage a = dots(12, 12, {{5, 5}});
    for (int k : {0, 1, 3}) EXPECT_TRUE(a.is_within_dilation(a, k)) << k;
    // b's pixel at (3, 3) covers a's at (5, 5) after one step, a's does not cover b's.
    const BasicImage b = dots(12, 12, {{3, 3}});
    // Cover must hold both ways, so swapping the images changes nothing.
    EXPECT_FALSE(a.is_within_dilation(b, 1));
    EXPECT_FALSE(b.is_within_dilation(a, 1));
    // The added (4, 4) is reached from (3, 3) going right and down, and the shared pixels cover
    // themselves.
    const BasicImage c = dots(12, 12, {{5, 5}, {3, 3}});
    EXPECT_TRUE(c.is_within_dilation(dots(12, 12, {{5, 5}, {3, 3}, {4, 4}}), 1));
    // A pixel right of the only pixel that could cover it is never covered, however many steps.
    EXPECT_FALSE(a.is_within_dilation(dots(12, 12, {{6, 5}}), 0));
    EXPECT_FALSE(a.is_within_dilation(dots(12, 12, {{6, 5}}), 3));
    EXPECT_THROW(a.is_within_dilation(BasicImage(12, 12, common::IMAGE_GRAY), 1), geometric::Geometricexception);
}

TEST(DilationDistanceOfPairs, TakesTheLargerOfTheTwoPairs) {
    const BasicImage a = dots(10, 10, {{6, 6}});
    const BasicImage third = dots(10, 10, {{4, 4}});  // covers a after one framed pass
    const BasicImage first = dots(10, 10, {{1, 1}});  // covers second after two passes
    const BasicImage second = dots(10, 10, {{5, 4}});
    // Here (4, 4) reaches (6, 6) in one pass. From (1, 1) to (5, 4) are four columns at two per
    // pass, hence two passes, and the larger count wins.
    EXPECT_EQ(a.dilation_distance_of_pairs(first, second, third, 10), 2);
    EXPECT_EQ(a.dilation_distance_of_pairs(first, second, third, 1), 1);
    EXPECT_EQ(a.dilation_distance_of_pairs(a, a, a, 10), 0);
    EXPECT_EQ(a.dilation_distance_of_pairs(first, second, dots(10, 10, {{7, 6}}), 10), 10)
        << "third never covers (6, 6)";
    EXPECT_THROW(a.dilation_distance_of_pairs(first, BasicImage(9, 10, common::IMAGE_BINARY), third, 3),
                 geometric::Geometricexception);
}

}  // namespace
