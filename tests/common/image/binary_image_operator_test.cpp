/*
 * Checks queries on packed binary pixels: whether a run of bits holds a black one, whether a pixel
 * is white, whether it has a white neighbour, and the mean grey of the white pixels on a window's
 * border. A set bit is black, and the most significant bit of a byte is its leftmost pixel. Small
 * tables pin the edge cases, while sweeps compare the operators with slow references that look up
 * single pixels through bit(). The contour and average operators get a pointer to the pixel's own
 * row, together with the stride, page size and position that bound their neighbourhood.
 */
#include "common/image/binary_image_operator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using geometric::BinaryImageOperator;

// Reference lookup of one pixel. With stride 4, pixel (10, 1) is in byte 4 + 1 = 5, shifted right
// by 7 - 2 = 5.
bool bit(const std::vector<unsigned char>& bytes, int stride, int x, int y) {
    return (bytes[static_cast<std::size_t>(y * stride + x / 8)] >> (7 - x % 8)) & 1;
}

// Sets each bit with a chance of about density in 100, from a linear congruential generator whose
// unsigned arithmetic wraps, so a seed gives the same bytes on each run. The draw uses the bits
// from 16 up, since the lowest bits of such a generator repeat quickly.
std::vector<unsigned char> sparse_bytes(std::size_t count, unsigned seed, unsigned density) {
    std::vector<unsigned char> bytes(count);
    for (auto& b : bytes) {
        unsigned v = 0;
        for (int i = 0; i < 8; ++i) {
            seed = seed * 1103515245u + 12345u;
            v = (v << 1) | (((seed >> 16) % 100) < density ? 1u : 0u);
        }
        b = static_cast<unsigned char>(v);
    }
    return bytes;
}

// Each row: row bytes, first bit, count, whether a set bit lies in the run.
struct RunCase {
    std::vector<unsigned char> bytes;
    int x, count;
    bool black;
};

class BlackRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(BlackRun, TestsOnlyTheBitsOfTheRun) {
    const RunCase& c = GetParam();
    EXPECT_EQ(BinaryImageOperator::check_black_run(c.bytes.data(), c.x, c.count), c.black);
}

// Builds the name from the row's data, which differs from row to row as gtest needs unique names.
std::string black_run_name(const ::testing::TestParamInfo<RunCase>& info) {
    const RunCase& c = info.param;
    return case_names::join("Bytes", c.bytes, "X", c.x, "Count", c.count);
}

// The run of 3 from bit 6 ends on bit 8, the set bit of the second byte, while the run of 2 stops
// one short. Counts of 0 and -4 find nothing even in 0xFF. 0xEF has just bit 3 clear, so its set
// neighbours must not leak in. In the ten-byte rows the set bit is 79, reached by 79 bits from bit
// 1 but not by 78.
INSTANTIATE_TEST_SUITE_P(Table, BlackRun,
                         ::testing::Values(RunCase{{0x00, 0x80}, 6, 3, true}, RunCase{{0x00, 0x80}, 6, 2, false},
                                           RunCase{{0xFF}, 2, 0, false}, RunCase{{0xFF}, 2, -4, false},
                                           RunCase{{0x10}, 3, 1, true}, RunCase{{0x10}, 4, 4, false},
                                           RunCase{{0xEF}, 3, 1, false},
                                           RunCase{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}, 1, 79, true},
                                           RunCase{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}, 1, 78, false}),
                         black_run_name);

TEST(BlackRun, AgreesWithABitByBitScan) {
    // A density of 4 in 100 leaves long white stretches, so a bit read outside the run can change
    // the answer.
    const std::vector<unsigned char> row = sparse_bytes(6, 5, 4);
    for (int x = 0; x < 48; ++x)
        for (int count = 0; x + count <= 48; ++count) {
            bool expected = false;
            for (int i = x; i < x + count; ++i) expected = expected || bit(row, 6, i, 0);
            ASSERT_EQ(BinaryImageOperator::check_black_run(row.data(), x, count), expected) << x << "+" << count;
        }
}

TEST(BackgroundPixel, ReadsTheMostSignificantBitFirst) {
    // Black pixels are 0 and 15, the outermost bits of the two bytes, so a reversed bit order
    // would swap the answers.
    const unsigned char row[2] = {0x80, 0x01};
    EXPECT_FALSE(BinaryImageOperator::is_background_pixel(0, row));
    EXPECT_TRUE(BinaryImageOperator::is_background_pixel(1, row));
    EXPECT_TRUE(BinaryImageOperator::is_background_pixel(14, row));
    EXPECT_FALSE(BinaryImageOperator::is_background_pixel(15, row));
}

// A small binary image held exactly in its bytes, so that any read outside it is caught.
struct Page {
    int width, height, stride;
    std::vector<unsigned char> bytes;
    const unsigned char* row(int y) const { return bytes.data() + y * stride; }
};

// Rows are padded to whole 4-byte words: width 13 gives a stride of 4 and width 40 gives 8. The
// padding bits are random too, so taking them for pixels can show up as a wrong result.
Page random_page(int width, int height, unsigned seed, unsigned density) {
    const int stride = 4 * ((width + 31) / 32);
    return Page{width, height, stride, sparse_bytes(static_cast<std::size_t>(stride * height), seed, density)};
}

TEST(BlobContour, CornerPixelWithBlackNeighboursInside) {
    // (0, 0), its right, lower and lower-right neighbours black; the rest white.
    const Page page{3, 3, 4, {0xC0, 0, 0, 0, 0xC0, 0, 0, 0, 0x00, 0, 0, 0}};
    // The arguments after the position are height, width and stride. Positions outside the page do
    // not count as white, so a corner with three black neighbours is not on the contour.
    EXPECT_FALSE(BinaryImageOperator::in_the_blob_contour(page.row(0), 0, 0, 3, 3, 4));
    EXPECT_TRUE(BinaryImageOperator::in_the_blob_contour(page.row(1), 1, 1, 3, 3, 4));
}

TEST(BlobContour, AgreesWithTheEightNeighboursInsideTheImage) {
    // The one-column and one-row pages have no neighbours at all on two sides.
    for (const Page& page : {random_page(13, 9, 3, 75), random_page(1, 5, 8, 80), random_page(9, 1, 2, 80)}) {
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                bool expected = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        // The pixel itself is skipped, so its own colour has no part in the
                        // answer.
                        if ((dx || dy) && nx >= 0 && ny >= 0 && nx < page.width && ny < page.height)
                            expected = expected || !bit(page.bytes, page.stride, nx, ny);
                    }
                ASSERT_EQ(BinaryImageOperator::in_the_blob_contour(page.row(y), x, y, page.height, page.width,
                                                                   page.stride),
                          expected)
                    << x << "," << y;
            }
    }
}

// Each row: page size and window radius.
struct AverageCase {
    int width, height, radius;
};

class BackgroundAverage : public ::testing::TestWithParam<AverageCase> {};

TEST_P(BackgroundAverage, MeanOfTheWhitePixelsOnTheClippedWindowsBorder) {
    const AverageCase c = GetParam();
    const Page page = random_page(c.width, c.height, 11, 40);
    std::vector<unsigned char> grey(static_cast<std::size_t>(c.width * c.height));
    // Neighbouring pixels get different greys, so averaging a wrong pixel tends to change the
    // mean.
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<unsigned char>(i * 37 % 251);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // The window is clipped first and its border taken afterwards, so a page edge that
            // cuts the window becomes part of the border. At x = 0 with radius 2 the columns are 0
            // to 2.
            const int x0 = std::max(x - c.radius, 0), x1 = std::min(x + c.radius, c.width - 1);
            const int y0 = std::max(y - c.radius, 0), y1 = std::min(y + c.radius, c.height - 1);
            int sum = 0, count = 0;
            for (int yy = y0; yy <= y1; ++yy)
                for (int xx = x0; xx <= x1; ++xx) {
                    const bool border = yy == y0 || yy == y1 || xx == x0 || xx == x1;
                    if (border && !bit(page.bytes, page.stride, xx, yy)) {
                        sum += grey[static_cast<std::size_t>(yy * c.width + xx)];
                        ++count;
                    }
                }
            const int expected = count == 0 ? -1 : sum / count;
            // Both pointers go to the start of row y. Grey rows are width bytes apart, binary rows
            // a stride apart.
            ASSERT_EQ(BinaryImageOperator::calculate_background_average(page.row(y), grey.data() + y * c.width, x, y,
                                                                        c.height, c.width, page.stride, c.radius),
                      expected)
                << x << "," << y;
        }
}

std::string background_average_name(const ::testing::TestParamInfo<AverageCase>& info) {
    const AverageCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Radius", c.radius);
}

// Radius 9 on the 5 x 5 page clips to the whole page for each pixel.
INSTANTIATE_TEST_SUITE_P(Table, BackgroundAverage,
                         ::testing::Values(AverageCase{13, 9, 1}, AverageCase{13, 9, 2}, AverageCase{40, 7, 3},
                                           AverageCase{5, 5, 9},
                                           // one-row and one-column windows: each pixel once, none outside
                                           AverageCase{12, 6, 0}, AverageCase{17, 1, 2}, AverageCase{1, 8, 2}),
                         background_average_name);

TEST(BackgroundAverage, CornerWindowAndNoBackground) {
    // Radius 1 at (0, 0): the 2 x 2 window at the corner, all four pixels on its border.
    const Page white{2, 2, 4, std::vector<unsigned char>(8, 0)};
    const unsigned char grey[4] = {10, 20, 30, 41};
    // (10 + 20 + 30 + 41) / 4 = 25.25, truncated to 25.
    EXPECT_EQ(BinaryImageOperator::calculate_background_average(white.row(0), grey, 0, 0, 2, 2, 4, 1), 25);
    const Page black{2, 2, 4, {0xC0, 0, 0, 0, 0xC0, 0, 0, 0}};
    EXPECT_EQ(BinaryImageOperator::calculate_background_average(black.row(0), grey, 0, 0, 2, 2, 4, 1), -1);
    // A negative radius gives -1 although the page is all white.
    EXPECT_EQ(BinaryImageOperator::calculate_background_average(white.row(0), grey, 0, 0, 2, 2, 4, -1), -1);
}

}  // namespace
