/*
 * Checks exact, tolerant and percentage equality, the black and differing pixel counts, and the
 * distance-weighted mismatch score. Expected counts and scores come from slow loops over
 * get_pixel, which do not depend on how rows are packed. The same comparisons then run over
 * awkward layouts: widths from odd_widths, changed padding bits, a larger second image, and rows
 * that start at a bit offset. Equality and the score accept such offset rows, while
 * count_differing_pixels refuses them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/image/geometricexception.h"
#include "support/shifted_binary.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

TEST(Equals, ComparesSizesFirstAndIgnoresPadding) {
    // Both images have six pixels, so comparing only the amount of data would wrongly call them
    // equal.
    EXPECT_FALSE(BasicImage(2, 3, common::IMAGE_GRAY).equals(BasicImage(3, 2, common::IMAGE_GRAY)));
    EXPECT_TRUE(BasicImage(0, 0, common::IMAGE_BINARY).equals(BasicImage(0, 0, common::IMAGE_BINARY)));
    for (int width : odd_widths()) {
        const BasicImage a = random_binary(width, 3, 1);
        BasicImage b(a);
        // Clearing the bits past the row end must not matter, whereas flipping the last real pixel
        // beside them must.
        b.clear_padding_bits();
        EXPECT_TRUE(a.equals(b)) << width;
        b.set_pixel(width - 1, 2, 1 - b.get_pixel(width - 1, 2));
        EXPECT_FALSE(a.equals(b)) << width;
    }
    const test_support::ShiftedBinary foreign(19, 4, 5);
    // The copy holds the same pixels without sharing the source's bit offset, so equality has to
    // compare pixels and not raw bytes.
    const BasicImage copy(foreign);
    EXPECT_TRUE(copy.equals(foreign));
    BasicImage changed(copy);
    changed.set_pixel(18, 3, 1 - changed.get_pixel(18, 3));
    EXPECT_FALSE(changed.equals(foreign));
    BasicImage colour = random_bytes(common::IMAGE_RGB, 5, 2, 3), other_colour(colour);
    EXPECT_TRUE(colour.equals(other_colour));
    other_colour.row(1)[14] ^= 1;  // blue of the last pixel
    EXPECT_FALSE(colour.equals(other_colour));
}

TEST(EqualsWithTolerance, BoundsTheDifferenceOfEachPixel) {
    BasicImage a(1, 3, common::IMAGE_GRAY), b(1, 3, common::IMAGE_GRAY);
    for (int x = 0; x < 3; ++x) a.set_pixel(x, 0, 100), b.set_pixel(x, 0, 100);
    b.set_pixel(1, 0, 103);
    EXPECT_FALSE(a.equals_with_tolerance(b, 0));
    EXPECT_FALSE(a.equals_with_tolerance(b, 2));
    // The bound is inclusive: a difference of 3 passes at tolerance 3 and fails at 2.
    EXPECT_TRUE(a.equals_with_tolerance(b, 3));
    EXPECT_TRUE(a.equals_with_tolerance(a, 0));
    // A negative tolerance rejects even identical pixels, but the empty images below still pass
    // because they have no pixel to reject.
    EXPECT_FALSE(a.equals_with_tolerance(a, -1));
    EXPECT_TRUE(BasicImage(0, 4, common::IMAGE_GRAY).equals_with_tolerance(BasicImage(0, 4, common::IMAGE_GRAY), -1));
    EXPECT_FALSE(a.equals_with_tolerance(BasicImage(3, 1, common::IMAGE_GRAY), 255));
    BasicImage c(1, 1, common::IMAGE_RGB), d(1, 1, common::IMAGE_RGB);
    c.set_pixel(0, 0, 0x0A0000);
    d.set_pixel(0, 0, 0x0000FF);  // the packed values lie far apart, the channels by 10 and 255
    EXPECT_FALSE(c.equals_with_tolerance(d, 254));
    EXPECT_TRUE(c.equals_with_tolerance(d, 255));
}

TEST(EqualsWithinPercentage, ComparesTheShareOfDifferingPixels) {
    BasicImage a = random_binary(10, 10, 4), b(a);
    EXPECT_TRUE(a.equals_within_percentage(b, 0));
    // Three flips in 100 pixels are exactly 3 percent, which fails at 2.9 and passes at 3.
    for (int i = 0; i < 3; ++i) b.set_pixel(i, i, 1 - b.get_pixel(i, i));
    EXPECT_FALSE(a.equals_within_percentage(b, 0));
    EXPECT_FALSE(a.equals_within_percentage(b, 2.9));
    EXPECT_TRUE(a.equals_within_percentage(b, 3));
    // Different sizes are unequal even when 100 percent of the pixels may differ.
    EXPECT_FALSE(a.equals_within_percentage(random_binary(10, 9, 4), 100));
    // With no pixels the share would be 0 / 0, so the empty case needs an answer of its own.
    EXPECT_TRUE(
        BasicImage(0, 5, common::IMAGE_BINARY).equals_within_percentage(BasicImage(0, 5, common::IMAGE_BINARY), 0));
    BasicImage grey = random_bytes(common::IMAGE_GRAY, 8, 5, 5), grey_b(grey);
    // One pixel in 8 x 5 = 40 is 2.5 percent, however small its change in grey.
    grey_b.set_pixel(7, 4, grey_b.get_pixel(7, 4) ^ 1);
    EXPECT_FALSE(grey.equals_within_percentage(grey_b, 2.4));
    EXPECT_TRUE(grey.equals_within_percentage(grey_b, 2.5));
}

// ---- bit-level counts against the pixels ---------------------------------------------------

class BitCounts : public ::testing::TestWithParam<int> {};

TEST_P(BitCounts, AgreeWithThePixelsWhateverThePaddingHolds) {
    const int width = GetParam();
    // The second image is 7 columns wider and 2 rows taller. Its real pixels continue where the
    // rows of a end, so a count by whole bytes has to mask them off.
    const BasicImage a = random_binary(width, 6, 10, 40), b = random_binary(width + 7, 8, 11, 40);
    int differing = 0, uncovered = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < width; ++x) {
            differing += a.get_pixel(x, y) != b.get_pixel(x, y);
            // This count is one-sided: black in a over white in b counts, white over black does
            // not. The differing count takes both.
            uncovered += a.get_pixel(x, y) == 1 && b.get_pixel(x, y) == 0;
        }
    EXPECT_EQ(a.count_differing_pixels(b), differing);
    EXPECT_EQ(a.count_uncovered_black_pixels(b), uncovered);
    EXPECT_EQ(a.count_uncovered_black_pixels_by_pixel(b), uncovered);
    EXPECT_EQ(a.count_differing_pixels(a), 0);
    EXPECT_EQ(a.count_uncovered_black_pixels(a), 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, BitCounts, ::testing::ValuesIn(odd_widths()),
                         [](const auto& info) { return "width" + std::to_string(info.param); });

TEST(BitCounts, RefuseASmallerOrForeignLaidOtherImage) {
    const BasicImage a = random_binary(20, 5, 1);
    // The other image may be larger but not smaller: one column or one row too few is refused.
    EXPECT_THROW(a.count_differing_pixels(random_binary(19, 5, 2)), geometric::Geometricexception);
    EXPECT_THROW(a.count_uncovered_black_pixels(random_binary(20, 4, 2)), geometric::Geometricexception);
    EXPECT_THROW(a.count_uncovered_black_pixels(BasicImage(5, 20, common::IMAGE_GRAY)), geometric::Geometricexception);
    // The size fits here, so it is the bit offset of the rows that causes the refusal.
    EXPECT_THROW(a.count_differing_pixels(test_support::ShiftedBinary(20, 5, 3)), geometric::Geometricexception);
    EXPECT_THROW(BasicImage(5, 20, common::IMAGE_GRAY).count_differing_pixels(a), geometric::Geometricexception);
    EXPECT_THROW(a.count_uncovered_black_pixels_by_pixel(random_binary(20, 4, 2)), geometric::Geometricexception);
}

// ---- distance-weighted mismatch ------------------------------------------------------------

// Chebyshev distance to the nearest black pixel of image, at most 10 (10 when there is none).
int nearest_black(const BasicImage& image, int x, int y) {
    int best = 10;
    for (int v = 0; v < image.height(); ++v)
        for (int u = 0; u < image.width(); ++u)
            if (image.get_pixel(u, v) == 1) best = std::min(best, std::max(std::abs(u - x), std::abs(v - y)));
    return best;
}

TEST(MismatchDistanceScore, SumsTheSquaredDistancesToTheOtherInk) {
    for (int width : {9, 33, 70}) {
        const BasicImage a = random_binary(width, 14, 3, 4), b = random_binary(width, 14, 4, 4);
        double expected = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < width; ++x)
                if (a.get_pixel(x, y) != b.get_pixel(x, y)) {
                    // The distance runs from the black pixel to the nearest ink of the image that
                    // is white there, which makes the score the same from either side.
                    const int d = nearest_black(a.get_pixel(x, y) == 1 ? b : a, x, y);
                    expected += d * d;
                }
        // The expected score is a sum of whole squares, each at most 100, so exact comparison of
        // doubles holds.
        EXPECT_EQ(a.mismatch_distance_score(b), expected) << width;
        EXPECT_EQ(b.mismatch_distance_score(a), expected) << width;
        EXPECT_EQ(a.mismatch_distance_score(a), 0.0);
        // The pixel-by-pixel path (rows at a bit offset) gives the same score.
        EXPECT_EQ(a.mismatch_distance_score(test_support::ShiftedBinary(b, 3)), expected);
    }
}

TEST(MismatchDistanceScore, AnIsolatedPixelAddsAHundred) {
    BasicImage a(25, 25, common::IMAGE_BINARY), b(25, 25, common::IMAGE_BINARY);
    a.set_pixel(12, 12, 1);
    // With no ink in b the distance is capped at 10, and 10 * 10 is 100.
    EXPECT_EQ(a.mismatch_distance_score(b), 100.0);
    b.set_pixel(14, 11, 1);
    EXPECT_EQ(a.mismatch_distance_score(b), 8.0);  // 2 * 2 from each side
    EXPECT_THROW(a.mismatch_distance_score(BasicImage(24, 25, common::IMAGE_BINARY)), geometric::Geometricexception);
}

}  // namespace
