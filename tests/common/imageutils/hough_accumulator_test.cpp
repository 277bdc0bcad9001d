/*
 * Checks line voting and nearest-ink search on small images by working the results out again from
 * pixel coordinates. The voting tests first let the image choose the accumulator's size, then call
 * the core with explicit sizes. Votes lie in one flat vector, angle after angle, so a bin sits at
 * angle * distances + distance. The search tests compare with an exhaustive scan capped at the
 * same limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "common/image/geometricexception.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

// The constructor takes height before width. A 3 by 4 image has a diagonal of 5, and 360 angles
// times 5 distances gives 1800 bins.
TEST(HoughAccumulate, SizesTheAccumulatorFromTheDiagonal) {
    const BasicImage image(3, 4, common::IMAGE_BINARY);
    std::vector<int> accumulator;
    int angles = 0, distances = 0;
    image.hough_accumulate(accumulator, &angles, &distances);
    EXPECT_EQ(angles, 360);
    EXPECT_EQ(distances, 5);
    EXPECT_EQ(accumulator.size(), 1800u);
    EXPECT_TRUE(std::all_of(accumulator.begin(), accumulator.end(), [](int v) { return v == 0; }));
}

TEST(HoughAccumulate, APixelAtTheCentreVotesTheMiddleBinAtEveryAngle) {
    BasicImage image(21, 30, common::IMAGE_BINARY);
    // (15, 10) is width / 2 and height / 2 in integer division, so its signed distance is zero
    // whatever the angle.
    image.set_pixel(15, 10, 1);
    std::vector<int> accumulator;
    int angles = 0, distances = 0;
    image.hough_accumulate(accumulator, &angles, &distances);
    const int middle = static_cast<int>(0.5 * distances + 0.5);
    for (int i = 0; i < angles; ++i)
        for (int r = 0; r < distances; ++r)
            ASSERT_EQ(accumulator[static_cast<std::size_t>(i * distances + r)], r == middle ? 1 : 0) << i << "," << r;
}

TEST(HoughAccumulate, VotesAtAngleZeroByColumnAndSumsOverCalls) {
    // Grey: every non-zero byte votes.
    BasicImage image(10, 16, common::IMAGE_GRAY);
    image.set_pixel(2, 1, 9);
    image.set_pixel(13, 8, 255);
    const int distances = 18;
    std::vector<int> accumulator;
    image.hough_accumulate_core(accumulator, 4, distances);
    const double diagonal = std::sqrt(16.0 * 16 + 10 * 10);
    // Angle 0: p = x - 8.
    for (int x : {2, 13}) {
        // The diagonal is about 18.87, so column 2 gives 3.78 and lands in bin 3, while column 13
        // gives 14.27 and lands in bin 14.
        const int bin = static_cast<int>(((x - 8) / diagonal + 0.5) * distances + 0.5);
        EXPECT_EQ(accumulator[static_cast<std::size_t>(bin)], 1) << x;
    }
    // Two voting pixels must leave two votes at each angle, so no vote may fall outside the bins.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::accumulate(accumulator.begin() + i * distances, accumulator.begin() + (i + 1) * distances, 0),
                  2);
    // A second call adds to what the vector already holds; a caller who wants fresh counts must
    // not pass a used one.
    const std::vector<int> once = accumulator;
    image.hough_accumulate_core(accumulator, 4, distances);
    for (std::size_t k = 0; k < once.size(); ++k) EXPECT_EQ(accumulator[k], 2 * once[k]);
    EXPECT_THROW(image.hough_accumulate_core(accumulator, -1, 3), geometric::Geometricexception);
}

// ---- nearest black pixel ------------------------------------------------------------------

TEST(DistanceToNearestBlack, MeasuresRingsUpToTheLimit) {
    BasicImage image(9, 12, common::IMAGE_BINARY);
    image.set_pixel(6, 5, 1);
    EXPECT_EQ(image.distance_to_nearest_black(6, 5, 10), 0);
    // max(|6 - 4|, |5 - 4|) is 2; the limit of 1 below cuts the same search short and is itself
    // returned.
    EXPECT_EQ(image.distance_to_nearest_black(4, 4, 10), 2);
    EXPECT_EQ(image.distance_to_nearest_black(4, 4, 1), 1);
    EXPECT_EQ(image.distance_to_nearest_black(0, 0, 0), 0);
    const BasicImage empty(9, 12, common::IMAGE_BINARY);
    EXPECT_EQ(empty.distance_to_nearest_black(3, 3, 10), 10);
    // The largest int must come back unchanged, so adding the limit to a coordinate must not
    // overflow.
    EXPECT_EQ(empty.distance_to_nearest_black(3, 3, 2147483647), 2147483647);
}

TEST(DistanceToNearestBlack, IsTheChebyshevDistanceToTheNearestInk) {
    for (int width : {5, 17, 40}) {
        const BasicImage image = random_binary(width, 15, 9, 2);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < width; ++x) {
                // Starting from the limit makes the scan return 6 when no ink is nearer.
                int expected = 6;
                for (int v = 0; v < 15; ++v)
                    for (int u = 0; u < width; ++u)
                        if (image.get_pixel(u, v))
                            expected = std::min(expected, std::max(std::abs(u - x), std::abs(v - y)));
                ASSERT_EQ(image.distance_to_nearest_black(x, y, 6), expected) << x << "," << y;
            }
    }
}

}  // namespace
