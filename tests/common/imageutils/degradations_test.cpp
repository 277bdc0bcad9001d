/*
 * Checks the image degradations by running them on small samples and comparing the result with a
 * replay, a hand-worked picture or a stored golden. The noise and jitter tests replay the draws on
 * a second copy, using generators with the same ranges and seeds, so they depend on how many draws
 * are taken and in what order. The samples come mostly from grey_ramp and glyph, and written turns
 * a result into the rows that the goldens hold. Further cases pin the inputs that must change
 * nothing or throw.
 */
#include "common/imageutils/degradations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "common/imageutils/image_blurs.h"
#include "degradation_goldens.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

// The signed result lets the replays add negative amounts and clamp at 0; in unsigned arithmetic 5
// - 10 would wrap to a huge value.
int at(const common::Image& image, int x, int y) { return static_cast<int>(image.get_pixel(x, y)); }

// Neighbours differ by 17 across and 29 down, modulo 256, so a change at the wrong position shows
// up: (3, 2) holds 51 + 58 = 109.
BasicImage grey_ramp(int width, int height) {
    // The constructor takes the height first, while set_pixel takes x first.
    BasicImage image(height, width, common::IMAGE_GRAY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set_pixel(x, y, static_cast<unsigned>((17 * x + 29 * y) % 256));
    return image;
}

// A binary sample with strokes: a frame, a bar and a diagonal.
BasicImage glyph(int width, int height) {
    BasicImage image(height, width, common::IMAGE_BINARY);
    for (int y = 2; y < height - 2; ++y)
        for (int x = 2; x < width - 2; ++x) {
            // The frame is two pixels thick inside a white margin of two. In a 14 x 12 glyph it
            // takes columns 2-3 and 10-11 and rows 2-3 and 8-9, and the bar takes rows 5 and 6.
            const bool frame = x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
            const bool bar = y >= height / 2 - 1 && y <= height / 2;
            const bool diagonal = std::abs(x - y) <= 1;
            image.set_pixel(x, y, frame || bar || diagonal);
        }
    return image;
}

// Rows of hex bytes (grey) or '#'/'.' (binary), as the goldens are written.
std::vector<std::string> written(const common::Image& image) {
    if (image.image_type() == common::IMAGE_BINARY) return to_strings(image);
    std::vector<std::string> rows;
    static const char* hex = "0123456789abcdef";
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        // The high digit comes first: 46 is 2 * 16 + 14 and becomes 2e. The braces append two
        // characters as a list, where a plain + would add their codes.
        for (int x = 0; x < image.width(); ++x) row += {hex[at(image, x, y) >> 4], hex[at(image, x, y) & 15]};
        rows.push_back(row);
    }
    return rows;
}

// ---- pixel noise ---------------------------------------------------------------------------

TEST(AddPixelNoise, DrawsColumnRowAndAmountFromTheirOwnGenerators) {
    const BasicImage original = grey_ramp(12, 9);
    BasicImage image(original), expected(original);
    common::add_pixel_noise(image, 0.4, 30);
    // The bounds are inclusive, so column 11 and row 8 can be drawn; the third argument is the
    // seed.
    RandomGenerator columns(0, 11, 0), rows(0, 8, 1), amounts(-30, 30, 2);
    // 12 * 9 * 0.4 is 43.2, which truncates to 43 draws.
    for (int i = 0; i < static_cast<int>(12 * 9 * 0.4); ++i) {
        const int x = columns.generate(), y = rows.generate(), a = amounts.generate();
        // The sum starts from expected, not from original, because a pixel drawn twice collects
        // both amounts, with a clamp after each.
        expected.set_pixel(x, y, static_cast<unsigned>(std::min(std::max(at(expected, x, y) + a, 0), 255)));
    }
    EXPECT_EQ(bytes_of(image), bytes_of(expected));
    // The replay shares RandomGenerator with the code under test, so a change in the generator
    // itself would pass the comparison above; the golden catches it.
    EXPECT_EQ(written(image), golden::kPixelNoise) << "ramp 12 x 9, ratio 0.4, amplitude 30 (seeds 0, 1, 2)";
    BasicImage again(original);
    common::add_pixel_noise(again, 0.4, 30);
    EXPECT_EQ(bytes_of(again), bytes_of(image));
}

TEST(AddPixelNoise, ClampsAndSkipsSmallImages) {
    BasicImage bright(6, 6, common::IMAGE_GRAY);
    for (int i = 0; i < 36; ++i) bright.data()[i] = 250;
    common::add_pixel_noise(bright, 3, 10);
    // In a byte, 250 + 6 would wrap to 0, which the lower bound catches. The count shows that the
    // upper clamp was really reached.
    int at_top = 0;
    for (unsigned v : pixels_of(bright)) {
        EXPECT_GE(v, 240u);
        EXPECT_LE(v, 255u);
        at_top += v == 255;
    }
    EXPECT_GT(at_top, 0);
    // A height of 2 makes the call leave the image alone, although ratio 1 would ask for 200
    // draws.
    BasicImage narrow = grey_ramp(100, 2);
    const BasicImage before(narrow);
    common::add_pixel_noise(narrow, 1, 50);
    BasicImage still = grey_ramp(8, 8);
    common::add_pixel_noise(still, 1, 0);
    EXPECT_EQ(bytes_of(narrow), bytes_of(before));
    EXPECT_EQ(bytes_of(still), bytes_of(grey_ramp(8, 8)));
    // An amplitude of 3e9 does not fit a 32-bit int, so it must be refused and not converted to
    // generator bounds.
    EXPECT_THROW(common::add_pixel_noise(still, 1, 3e9), geometric::Geometricexception);
}

// ---- jitter --------------------------------------------------------------------------------

TEST(JitterPixels, CopiesPixelsByDrawnOffsetsAwayFromRowAndColumnZero) {
    const BasicImage original = glyph(14, 12);
    BasicImage image(original), expected(original);
    common::jitter_pixels(image, 2, 0.5);
    RandomGenerator columns(0, 13, 0), rows(0, 11, 1), offsets(-2, 2, 0);
    for (int i = 0; i < static_cast<int>(14 * 12 * 0.5); ++i) {
        const int x = columns.generate(), y = rows.generate();
        // One generator serves both offsets, so the horizontal one has to be drawn first; swapping
        // the two would mirror the moves.
        const int x2 = x + offsets.generate(), y2 = y + offsets.generate();
        // Both offsets are already drawn here, so a rejected target still uses up two draws. The
        // source is read from the picture as changed so far, and a copied pixel can therefore
        // travel on.
        if (x2 >= 1 && x2 < 14 && y2 >= 1 && y2 < 12) expected.set_pixel(x2, y2, expected.get_pixel(x, y));
    }
    EXPECT_EQ(bytes_of(image), bytes_of(expected));
    EXPECT_EQ(written(image), golden::kJitter) << "glyph 14 x 12, distance 2, ratio 0.5 (seeds 0, 1, 0)";
}

TEST(JitterPixels, LeavesRowAndColumnZeroAndChangesNothingWithoutDistanceOrRatio) {
    const BasicImage original = random_bytes(common::IMAGE_GRAY, 20, 15, 4);
    BasicImage image(original);
    // Ratio 5 gives 20 * 15 * 5 = 1500 draws, enough to hit the first row and column many times if
    // they were permitted as targets.
    common::jitter_pixels(image, 3, 5);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(at(image, x, 0), at(original, x, 0));
    for (int y = 0; y < 15; ++y) EXPECT_EQ(at(image, 0, y), at(original, 0, y));
    EXPECT_NE(bytes_of(image), bytes_of(original));
    // Distance 0 copies a pixel onto itself, and ratio 0 makes no draws.
    for (auto args : {std::pair<int, double>{0, 2.0}, {3, 0.0}}) {
        BasicImage same(original);
        common::jitter_pixels(same, args.first, args.second);
        EXPECT_EQ(bytes_of(same), bytes_of(original));
    }
}

// ---- illumination ----------------------------------------------------------------------------

TEST(ApplyIlluminationGradient, RunsFromTheNearPairToTheFarPair) {
    const BasicImage original = grey_ramp(9, 7);
    BasicImage image(original);
    common::apply_illumination_gradient(image, 0.5, 40, 1.2, -10);
    const double diagonal = std::sqrt(81.0 + 49.0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // The weights r and s add up to the diagonal, about 11.4. The far pair is never
            // reached in full: the last pixel (8, 6) has r = 10 and still takes about 12 percent
            // from the near pair.
            const double r = std::sqrt(static_cast<double>(x * x + y * y)), s = diagonal - r;
            const double gain = (r * 0.5 + s * 1.2) / diagonal, offset = (r * 40 + s * -10) / diagonal;
            // The cast drops the fraction before the clamp, so 57.6 gives 57 and not 58.
            const int expected = std::min(std::max(static_cast<int>(at(original, x, y) * gain + offset), 0), 255);
            ASSERT_EQ(at(image, x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(at(image, 0, 0), std::max(static_cast<int>(at(original, 0, 0) * 1.2 - 10), 0)) << "the near pair alone";
    BasicImage zero(original);
    common::apply_illumination_gradient(zero, 0, 0, 0, 0);
    EXPECT_EQ(zero.count_black_pixels(), 63);
    BasicImage dark(original);
    common::apply_illumination_gradient(dark, -2, -300, -1, -50);
    EXPECT_EQ(dark.count_black_pixels(), 63) << "clamped at 0, never wrapped";
}

// ---- offshoots and gaps ------------------------------------------------------------------------

TEST(AddBlackOffshoot, GrowsALineOutwardFromEachRingHit) {
    // The seed at (4, 4) has white neighbours, without which no search would start, and (2, 2) is
    // a corner of the ring at distance 2.
    BasicImage image(9, 9, common::IMAGE_BINARY);
    image.set_pixel(4, 4, 1);
    image.set_pixel(2, 2, 1);
    RandomGenerator radius(2, 2, 0);  // always 2
    common::add_black_offshoot(image, 4, 4, radius);
    // Left and up both find (2, 2) at step 0: lines (2, 6)-(1, 5) and (6, 2)-(5, 1).
    EXPECT_EQ(to_strings(image),
              (std::vector<std::string>{".........", ".....#...", "..#...#..", ".........", "....#....", ".#.......",
                                        "..#......", ".........", "........."}));
}

TEST(CutWhiteGap, CutsFromTheSeedHalfwayToEachHit) {
    BasicImage image(9, 9, common::IMAGE_BINARY);
    image.set_pixel(4, 4, 1);
    image.set_pixel(3, 3, 1);
    image.set_pixel(2, 2, 1);
    RandomGenerator radius(2, 2, 0);
    common::cut_white_gap(image, 4, 4, radius);
    // Left and up find (2, 2): a thickness-2 line from (4, 4) to (3, 3) whitens the seed and
    // (3, 3) (with (5, 4) and (4, 3) beside them); the hit itself stays.
    EXPECT_EQ(to_strings(image),
              (std::vector<std::string>{".........", ".........", "..#......", ".........", ".........", ".........",
                                        ".........", ".........", "........."}));
    // Halfway between 4 and 5 is 4.5, which drops back to 4, so there is no gap to cut and even
    // the seed must stay black.
    BasicImage midpoint_on_seed(9, 9, common::IMAGE_BINARY);
    midpoint_on_seed.set_pixel(4, 4, 1);
    midpoint_on_seed.set_pixel(5, 5, 1);
    const BasicImage before(midpoint_on_seed);
    RandomGenerator one(1, 1, 0);
    common::cut_white_gap(midpoint_on_seed, 4, 4, one);
    EXPECT_EQ(bytes_of(midpoint_on_seed), bytes_of(before)) << "the hits at (5, 5) have their midpoint on the seed";
}

TEST(RingSearch, DrawsNoRadiusBesideBlackNeighboursOrFromAWhiteSeed) {
    BasicImage image = test_support::from_strings({".....", "..#..", ".###.", "..#..", "....."});
    const BasicImage before(image);
    // The twin generator has the same range and seed, so its first value equals the next one of
    // radius only if the three calls below left the stream alone.
    RandomGenerator radius(1, 4, 0), fresh(1, 4, 0);
    common::add_black_offshoot(image, 2, 2, radius);
    common::cut_white_gap(image, 0, 0, radius);
    common::add_black_offshoot(image, -1, 7, radius);
    EXPECT_EQ(bytes_of(image), bytes_of(before));
    EXPECT_EQ(radius.generate(), fresh.generate()) << "no draw was taken";
}

TEST(AddOffshootsAndGaps, DegradesStrokesReproducibly) {
    const BasicImage original = glyph(24, 20);
    BasicImage image(original);
    common::add_offshoots_and_gaps(image, 0.05);
    EXPECT_EQ(written(image), golden::kOffshootsAndGaps) << "glyph 24 x 20, density 0.05 (seeds 0)";
    // A second run must start from the same seeds; generators kept between calls would continue
    // their streams and give another picture.
    BasicImage again(original);
    common::add_offshoots_and_gaps(again, 0.05);
    EXPECT_EQ(bytes_of(again), bytes_of(image));
    // White seeds are skipped, so a white image stays white at whatever density is tried here.
    for (double density : {0.0, 0.3}) {
        BasicImage white(10, 10, common::IMAGE_BINARY);
        common::add_offshoots_and_gaps(white, density);
        EXPECT_EQ(white.count_black_pixels(), 0);
    }
    BasicImage none(original);
    common::add_offshoots_and_gaps(none, 0);
    EXPECT_EQ(bytes_of(none), bytes_of(original));
    // On a 3 x 3 image every drawn seed is the centre: a black centre among white sides.
    BasicImage small = test_support::from_strings({"...", ".#.", "..."});
    common::add_offshoots_and_gaps(small, 1);
    EXPECT_EQ(small.get_pixel(1, 1), 1u);
}

// The seed is an argument here, unlike the fixed seeds of the other degradations, and the golden
// holds for seed 7 alone.
TEST(RandomKernelBlur, IsReproducibleFromItsSeed) {
    const auto blurred = common::random_kernel_blur(glyph(12, 10), 3, 7);
    EXPECT_EQ(written(*blurred), golden::kRandomKernelBlur) << "glyph 12 x 10, size 3, seed 7";
}

}  // namespace
