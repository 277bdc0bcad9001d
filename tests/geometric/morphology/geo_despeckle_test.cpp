/*
 * Checks the removal of isolated black pixels from packed binary pages. Small hand-made pages pin
 * single cases around byte boundaries and the kept border, while pseudo-random pages are compared
 * byte for byte with a slow per-pixel reference. The operation is run both in place and into a
 * separate image, whose size it must adapt. Border rows and border bytes are left as they are, and
 * the reference follows the same rule.
 */
#include "geometric/morphology/geo_despeckle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/case_names.h"

namespace {

using common::BasicImage;
using geometric::GeoDespeckle;

// Points are (column, row), whereas the image constructor takes the height first. A set bit is
// black.
BasicImage binary_with(int width, int height, const std::vector<std::pair<int, int>>& black) {
    BasicImage image(height, width, common::IMAGE_BINARY);
    for (const auto& p : black) image.set_pixel(p.first, p.second, 1);
    return image;
}

// The leftmost pixel is the highest bit of its byte: column 20 is in byte 2, shifted down by 7 - 4
// = 3.
bool bit(const BasicImage& image, int column, int y) { return (image.row(y)[column / 8] >> (7 - column % 8)) & 1; }

// Plain reference over every column of the stride: a black pixel outside the first and last
// row and the first and last byte stays only with a black 8-neighbour.
BasicImage despeckled_reference(const BasicImage& input) {
    BasicImage result(input);
    // Counts whole bytes and not the page width, so padding bits take part as pixels too.
    const int columns = input.bytes_per_line() * 8;
    for (int y = 1; y + 1 < input.height(); ++y) {
        // Starting at 8 and ending 8 short keeps x - 1 and x + 1 inside the row, as the row limits
        // do for y. A page under three rows or three bytes per row comes back unchanged.
        for (int x = 8; x < columns - 8; ++x) {
            if (!bit(input, x, y)) continue;
            bool neighbour = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx != 0 || dy != 0) && bit(input, x + dx, y + dy)) neighbour = true;
            // For x = 20 the mask is 0x80 >> 4 = 0x08, and its complement clears that one bit.
            if (!neighbour) result.row(y)[x / 8] &= static_cast<unsigned char>(~(0x80u >> (x % 8)));
        }
    }
    return result;
}

void expect_same_bytes(const BasicImage& a, const BasicImage& b) {
    // The sizes must agree first, because the comparison reads the length of the first image from
    // both.
    ASSERT_EQ(a.size_in_bytes(), b.size_in_bytes());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size_in_bytes()), 0);
}

// Each row: the black pixels of a 32 x 10 page (stride 4 bytes) and whether pixel (first) survives.
struct SpeckleCase {
    std::vector<std::pair<int, int>> black;
    bool survives;
};

class IsolatedPixels : public ::testing::TestWithParam<SpeckleCase> {};

TEST_P(IsolatedPixels, RemovedOnlyAwayFromTheKeptBorder) {
    const SpeckleCase c = GetParam();
    BasicImage image = binary_with(32, 10, c.black);
    // Input and output are the same image, so this table exercises the in-place form.
    GeoDespeckle::removeIsolatedPixel(image, image);
    EXPECT_EQ(image.get_pixel(c.black[0].first, c.black[0].second), c.survives ? 1u : 0u);
}

std::string isolated_pixels_name(const ::testing::TestParamInfo<SpeckleCase>& info) {
    const SpeckleCase& c = info.param;
    return case_names::join("Black", c.black);
}

// With four bytes per row, only columns 8 to 23 in rows 1 to 8 can lose pixels. The pairs at
// columns 15 and 16 need a neighbour bit from the adjacent byte, and one of them from the row
// above as well.
INSTANTIATE_TEST_SUITE_P(Table, IsolatedPixels,
                         ::testing::Values(SpeckleCase{{{20, 5}}, false},          // lone pixel mid-page
                                           SpeckleCase{{{20, 5}, {21, 6}}, true},  // diagonal pair
                                           SpeckleCase{{{15, 5}, {16, 5}}, true},  // pair across a byte boundary
                                           SpeckleCase{{{16, 5}, {15, 4}}, true},  // diagonal across a byte boundary
                                           SpeckleCase{{{3, 5}}, true},            // first byte of the row
                                           SpeckleCase{{{28, 5}}, true},           // last byte of the row
                                           SpeckleCase{{{20, 0}}, true},           // first row
                                           SpeckleCase{{{20, 9}}, true}),
                         isolated_pixels_name);  // last row

// Each row: page width and height, and one in how many bytes carries pixels.
struct RandomPageCase {
    int width, height, sparsity;
};

class RemoveIsolatedPixelPages : public ::testing::TestWithParam<RandomPageCase> {};

TEST_P(RemoveIsolatedPixelPages, MatchThePlainRuleInPlaceAndIntoAnotherImage) {
    const RandomPageCase c = GetParam();
    BasicImage page(c.height, c.width, common::IMAGE_BINARY);
    // A fixed seed with wrapping unsigned arithmetic gives the same page on each run, so a failure
    // can be repeated.
    std::uint32_t state = 7;
    for (std::uint32_t i = 0; i < page.size_in_bytes(); ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned r = state >> 16;
        // Mostly single pixels, so that many are isolated; padding bits included.
        if (r % c.sparsity == 0) page.data()[i] = static_cast<unsigned char>((r >> 4) & (r >> 9));
    }
    const BasicImage expected = despeckled_reference(page);

    BasicImage separate;
    EXPECT_TRUE(GeoDespeckle::removeIsolatedPixel(page, separate));
    EXPECT_EQ(separate.x_resolution(), 300);
    expect_same_bytes(separate, expected);

    // Clearing in place cannot alter later decisions: a removed pixel had no black neighbour, so
    // no other black pixel relied on it. Both forms must therefore give identical bytes.
    BasicImage in_place(page);
    EXPECT_TRUE(GeoDespeckle::removeIsolatedPixel(in_place, in_place));
    expect_same_bytes(in_place, expected);
}

std::string remove_isolated_pixel_pages_name(const ::testing::TestParamInfo<RandomPageCase>& info) {
    const RandomPageCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Sparsity", c.sparsity);
}

// None of the widths is a multiple of 8, so each page has padding bits in its rows. Sparsity 1
// gives every byte a pattern, 41 leaves most bytes empty.
INSTANTIATE_TEST_SUITE_P(Table, RemoveIsolatedPixelPages,
                         ::testing::Values(RandomPageCase{75, 23, 1}, RandomPageCase{300, 40, 13},
                                           RandomPageCase{700, 30, 41}),
                         remove_isolated_pixel_pages_name);

TEST(RemoveIsolatedPixel, OutputTooSmallForTheInputIsResized) {
    // The pixel at column 30 is alone and goes; the other two touch diagonally and stay.
    const BasicImage page = binary_with(64, 12, {{30, 6}, {40, 6}, {41, 7}});
    BasicImage small(1, 1, common::IMAGE_BINARY);
    GeoDespeckle::removeIsolatedPixel(page, small);
    ASSERT_EQ(small.height(), 12);
    ASSERT_EQ(small.width(), 64);
    expect_same_bytes(small, despeckled_reference(page));
}

TEST(RemoveIsolatedPixel, SingleRowAndEmptyPagesAreKept) {
    // The only row is both first and last, so its lone pixel is kept.
    BasicImage one_row = binary_with(40, 1, {{20, 0}});
    GeoDespeckle::removeIsolatedPixel(one_row, one_row);
    EXPECT_EQ(one_row.get_pixel(20, 0), 1u);
    // Zero rows by 40 columns: nothing to process still counts as success.
    BasicImage empty(0, 40, common::IMAGE_BINARY);
    BasicImage output;
    EXPECT_TRUE(GeoDespeckle::removeIsolatedPixel(empty, output));
}

}  // namespace
