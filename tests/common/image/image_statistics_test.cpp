/*
 * Checks the counting, filling, thresholding, combining and row-reading methods of BasicImage, and
 * the column-sum tables, against values computed by simple loops or by hand. Much of it turns on
 * two conventions: black is a set bit in a binary image but a zero byte in a grey one, and binary
 * rows are padded to 32 bits. Padding matters because some methods work on whole bytes, so tests
 * either demand that it stays zero or fill it on purpose. Many grey images wrap a local vector,
 * which lets a test read the result of an in-place change straight from that vector.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/image/image.h"
#include "common/image/image_stats_mapping_tables.h"
#include "support/case_names.h"

namespace {

using common::BasicImage;

// Pixels run from the highest bit of a byte to the lowest: bit 10 is in byte 1, shifted down by 7
// - 2 = 5.
int bit_of(const BasicImage& image, int y, int bit) { return (image.row(y)[bit / 8] >> (7 - bit % 8)) & 1; }

// Checks the bits from the image width to the end of the stored row. A failed ASSERT leaves this
// helper but not the calling test, which goes on with its own checks.
void expect_clean_padding(const BasicImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int bit = image.width(); bit < 8 * image.bytes_per_line(); ++bit)
            ASSERT_EQ(bit_of(image, y, bit), 0) << "row " << y << " padding bit " << bit;
}

// A library image whose binary rows begin at a bit offset; every bit outside the pixels is
// set, so a count that ignores the offset or the row's end shows it.
class OffsetBinary : public BasicImage {
public:
    // The base image is made wide enough for the offset as well as the pixels, rounded up to 32
    // bits: offset 7 and width 70 need 77 bits, so 96 are allocated.
    OffsetBinary(int width, int height, int offset)
        : BasicImage(height, ((offset + width + 31) / 32) * 32, common::IMAGE_BINARY), offset_(offset) {
        // The width is narrowed after allocation, so the row keeps its full byte length while the
        // image reports just the real pixels.
        image_width = width;
        // All bits start as black and the loop clears those of white pixels, which leaves the bits
        // before the offset and after the last pixel set.
        std::memset(buffer, 0xFF, buffer_size);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!black(x, y)) row(y)[(offset + x) / 8] &= static_cast<unsigned char>(~(0x80 >> ((offset + x) % 8)));
    }
    // Pixel x of a row is stored at bit offset_ + x, so a reader has to add this before it picks a
    // byte and mask.
    int bit_offset() const override { return offset_; }
    // Black falls where x and y leave the same remainder modulo 4, so the pattern moves one column
    // per row and a misplaced start changes which bits are counted.
    static bool black(int x, int y) { return (x * 7 + y) % 4 == 0; }

private:
    int offset_;
};

// Each row: width and bit offset of the rows.
struct CountCase {
    int width, offset;
};

class BinaryCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(BinaryCount, CountsOnlyThePixelsFromTheBitOffset) {
    const CountCase c = GetParam();
    const OffsetBinary image(c.width, 3, c.offset);
    // The expected count comes from the pattern itself and not from stored bits, so it is
    // independent of the offset. For width 10 the rows hold 3, 3 and 2 black pixels, 8 in total.
    int expected = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < c.width; ++x) expected += OffsetBinary::black(x, y) ? 1 : 0;
    EXPECT_EQ(image.count_black_pixels(), expected);
}

std::string binary_count_name(const ::testing::TestParamInfo<CountCase>& info) {
    const CountCase& c = info.param;
    return case_names::join("Width", c.width, "Offset", c.offset);
}

// The cases place the ends of a row differently within its bytes: 3 pixels at offset 2 begin and
// end inside one byte, 6 at offset 2 end exactly on a byte boundary, and 13 at offset 5 spread
// over three bytes.
INSTANTIATE_TEST_SUITE_P(Table, BinaryCount,
                         ::testing::Values(CountCase{10, 0}, CountCase{8, 0}, CountCase{1, 0}, CountCase{3, 2},
                                           CountCase{6, 2}, CountCase{5, 3}, CountCase{13, 5}, CountCase{70, 7}),
                         binary_count_name);

TEST(BinaryCount, ByPixelAgreesAndGreyCountsZeroBytes) {
    BasicImage binary(3, 21, common::IMAGE_BINARY);
    // Black columns are 0, 5, 10, 15, 20 in row 0, then 3, 8, 13, 18, then 1, 6, 11, 16, which
    // makes 5 + 4 + 4 = 13.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 21; ++x) binary.set_pixel(x, y, (x + 2 * y) % 5 == 0);
    EXPECT_EQ(binary.count_black_pixels(), 13);
    EXPECT_EQ(binary.count_black_pixels_by_pixel(), 13);
    std::vector<unsigned char> grey = {0, 1, 0, 255, 0, 9};
    BasicImage g(grey.data(), 2, 3, common::IMAGE_GRAY);
    EXPECT_EQ(g.count_black_pixels(), 3);
    EXPECT_EQ(g.count_black_pixels_by_pixel(), 3);
    // The colour image is not counted even though its fresh bytes are zero.
    EXPECT_EQ(BasicImage(2, 2, common::IMAGE_RGB).count_black_pixels(), 0);
}

TEST(Fill, BlackBinaryRowsKeepCleanPadding) {
    BasicImage image(4, 10, common::IMAGE_BINARY);
    image.fill_black();
    expect_clean_padding(image);
    EXPECT_EQ(image.count_black_pixels(), 40);
    std::vector<int> counts;
    // This method counts padding bits too, so 10 per row holds only if the fill left the padding
    // clear.
    image.row_black_counts(counts);
    EXPECT_EQ(counts, (std::vector<int>{10, 10, 10, 10}));
    image.fill_white();
    EXPECT_EQ(image.count_black_pixels(), 0);
}

TEST(Fill, GreyAndColourBytes) {
    BasicImage grey(2, 3, common::IMAGE_GRAY);
    grey.fill_white();
    EXPECT_EQ(grey.maximum_value(), 255);
    grey.fill_black();
    EXPECT_EQ(grey.count_black_pixels(), 6);
    BasicImage colour(2, 3, common::IMAGE_RGB);
    colour.fill_white();
    for (unsigned i = 0; i < colour.size_in_bytes(); ++i) ASSERT_EQ(colour.data()[i], 255);
}

TEST(RowBlackCounts, CountsEveryBitOfTheRow) {
    BasicImage image(2, 40, common::IMAGE_BINARY);
    // 0xF0 gives four bits and 0x80 one more, so row 0 counts 5. Row 1 has nothing but the two
    // padding bits of 0x03.
    image.row(0)[0] = 0xF0;
    image.row(0)[4] = 0x80;
    image.row(1)[7] = 0x03;  // padding written by hand is counted too
    // Four old entries go in and two must come out: the vector is replaced, neither extended nor
    // left at its former length.
    std::vector<int> counts = {9, 9, 9, 9};
    image.row_black_counts(counts);
    EXPECT_EQ(counts, (std::vector<int>{5, 2}));
}

TEST(Invert, ComplementsBytesAndKeepsBinaryPaddingClean) {
    BasicImage binary(2, 10, common::IMAGE_BINARY);
    binary.row(0)[0] = 0x0F;
    // Byte 1 goes from 0x00 to 0xFF and must then be cut to 0xC0, because just bits 8 and 9 are
    // pixels. Row 0 ends with 4 + 2 black pixels and row 1 with 10, hence 16.
    binary.invert_buffer();
    expect_clean_padding(binary);
    EXPECT_EQ(binary.row(0)[0], 0xF0);
    EXPECT_EQ(binary.row(0)[1], 0xC0);
    EXPECT_EQ(binary.count_black_pixels(), 16);
    std::vector<unsigned char> host = {0, 1, 200};
    BasicImage grey(host.data(), 1, 3, common::IMAGE_GRAY);
    grey.invert_buffer();
    EXPECT_EQ(host, (std::vector<unsigned char>{255, 254, 55}));
}

TEST(ThresholdInPlace, BothDirections) {
    std::vector<unsigned char> host = {0, 99, 100, 101, 255, 7};
    BasicImage image(host.data(), 2, 3, common::IMAGE_GRAY);
    // The threshold itself belongs to the upper side: 100 becomes 255 here, and 0 when the flag is
    // true.
    image.threshold_in_place(100, false);
    EXPECT_EQ(host, (std::vector<unsigned char>{0, 0, 255, 255, 255, 0}));
    // Six values replace six, so the vector keeps its storage and the image still points at it.
    host = {0, 99, 100, 101, 255, 7};
    image.threshold_in_place(100, true);
    EXPECT_EQ(host, (std::vector<unsigned char>{255, 255, 0, 0, 0, 255}));
}

TEST(ThresholdInPlace, StaysInsideABinaryBuffer) {
    // height x width bytes (80) is more than the 16 bytes a binary buffer of that size holds.
    BasicImage image(2, 40, common::IMAGE_BINARY);
    image.threshold_in_place(1, false);
    expect_clean_padding(image);
    EXPECT_EQ(image.count_black_pixels(), 0);
}

TEST(AddSaturated, StopsAt255) {
    std::vector<unsigned char> host = {0, 100, 200, 250};
    BasicImage image(host.data(), 2, 2, common::IMAGE_GRAY);
    // 200 + 55 reaches 255 exactly, while 250 + 55 = 305 has to be held at 255 instead of wrapping
    // to 49.
    image.add_saturated(55);
    EXPECT_EQ(host, (std::vector<unsigned char>{55, 155, 255, 255}));
}

TEST(MaximumValue, LargestByteOfTheRows) {
    std::vector<unsigned char> host = {3, 9, 250, 1};
    EXPECT_EQ(BasicImage(host.data(), 2, 2, common::IMAGE_GRAY).maximum_value(), 250);
    EXPECT_EQ(BasicImage().maximum_value(), 0);
    EXPECT_EQ(BasicImage(3, 3, common::IMAGE_FOUR_BYTES).maximum_value(), 0);
}

// Each row: pixels of a one-row colour image and the brightest.
struct BrightestCase {
    std::vector<unsigned char> rgb;
    std::array<unsigned char, 3> brightest;
};

class Brightest : public ::testing::TestWithParam<BrightestCase> {};

TEST_P(Brightest, FirstPixelOfGreatestLuminance) {
    const BrightestCase& c = GetParam();
    // The row width is the byte count over 3, so each case must list whole pixels. With a single
    // row the bytes can be copied in one go.
    BasicImage image(1, static_cast<int>(c.rgb.size() / 3), common::IMAGE_RGB);
    std::memcpy(image.data(), c.rgb.data(), c.rgb.size());
    EXPECT_EQ(image.brightest_rgb_pixel(), c.brightest);
}

std::string brightest_name(const ::testing::TestParamInfo<BrightestCase>& info) {
    const BrightestCase& c = info.param;
    return case_names::join("Rgb", c.rgb);
}

// Luminance is weighted 299, 587 and 114 per thousand and rounded down: (255, 255, 0) gives 225
// and beats grey 200, although its blue is 0. For the tie, 76.245 and 76.065 both become 76.
INSTANTIATE_TEST_SUITE_P(Table, Brightest,
                         ::testing::Values(BrightestCase{{200, 200, 200, 255, 255, 0}, {255, 255, 0}},  // 200 then 225
                                           BrightestCase{{10, 10, 10}, {10, 10, 10}},
                                           BrightestCase{{0, 0, 0, 0, 0, 0}, {0, 0, 0}},
                                           BrightestCase{{255, 0, 0, 0, 129, 3}, {255, 0, 0}},  // both 76: the first
                                           BrightestCase{{255, 255, 255, 9, 9, 9}, {255, 255, 255}}),
                         brightest_name);

TEST(CombineWithMask, GreyTakesTheOtherWhereTheMaskIsBlack) {
    std::vector<unsigned char> self = {0xAA, 0x11, 0x22}, other = {0x55, 0x99, 0x77}, mask = {0x0F, 0x00, 0xFF};
    BasicImage image(self.data(), 1, 3, common::IMAGE_GRAY);
    // Bits come from the image where the mask is 1 and from the other where it is 0: 0xAA & 0x0F
    // is 0x0A, 0x55 & 0xF0 is 0x50, together 0x5A.
    image.combine_with_mask(BasicImage(other.data(), 1, 3, common::IMAGE_GRAY),
                            BasicImage(mask.data(), 1, 3, common::IMAGE_GRAY));
    EXPECT_EQ(self, (std::vector<unsigned char>{0x5A, 0x99, 0x22}));
}

TEST(CombineWithMask, BinaryTakesTheOtherWhereTheMaskIsSet) {
    BasicImage image(1, 8, common::IMAGE_BINARY), other(1, 8, common::IMAGE_BINARY), mask(1, 8, common::IMAGE_BINARY);
    image.row(0)[0] = 0xAA;
    other.row(0)[0] = 0x55;
    mask.row(0)[0] = 0x0F;
    // The mask works the other way round than in grey, since black is now a 1 bit: 0xAA keeps its
    // high half, 0xA0, and 0x55 supplies the low half, 0x05.
    image.combine_with_mask(other, mask);
    EXPECT_EQ(image.row(0)[0], 0xA5);
}

TEST(CombineWithMask, CoversOnlyWhatTheSmallerImagesHave) {
    BasicImage image(4, 6, common::IMAGE_GRAY), other(2, 3, common::IMAGE_GRAY), mask(3, 6, common::IMAGE_GRAY);
    image.fill_white();
    // The shared area is the smallest height and width of the three images, 2 rows by 3 columns;
    // white outside it must survive.
    image.combine_with_mask(other, mask);  // other is black and the mask black: take other's 0
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(image.row(y)[x], y < 2 && x < 3 ? 0 : 255) << x << "," << y;
}

TEST(IntersectBlack, BlackOnlyWhereBothAreBlack) {
    BasicImage binary(1, 8, common::IMAGE_BINARY), other_binary(1, 8, common::IMAGE_BINARY);
    binary.row(0)[0] = 0xF0;
    other_binary.row(0)[0] = 0x3C;
    // With black as set bits the result is a bitwise AND: 0xF0 & 0x3C = 0x30.
    binary.intersect_black(other_binary);
    EXPECT_EQ(binary.row(0)[0], 0x30);
    std::vector<unsigned char> self = {0, 0, 9}, other = {0, 5, 0};
    BasicImage grey(self.data(), 1, 3, common::IMAGE_GRAY);
    // With black as zero, a byte stays 0 only if both are 0: 0 with 5 gives 5, and 9 with 0 stays
    // 9.
    grey.intersect_black(BasicImage(other.data(), 1, 3, common::IMAGE_GRAY));
    EXPECT_EQ(self, (std::vector<unsigned char>{0, 5, 9}));
    BasicImage wider(2, 16, common::IMAGE_BINARY);
    binary.intersect_black(wider);  // a smaller other is not read past
}

TEST(RowReaders, WalkTheRowsAndStopAtTheLast) {
    std::vector<unsigned char> host = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    BasicImage image(host.data(), 3, 3, common::IMAGE_GRAY);
    unsigned char row[3] = {0, 0, 0};
    EXPECT_FALSE(image.read_next_row(row));  // no cursor yet
    ASSERT_TRUE(image.read_first_row(row));
    EXPECT_EQ(row[0], 1);
    ASSERT_TRUE(image.read_next_row(row));
    EXPECT_EQ(row[2], 6);
    ASSERT_TRUE(image.read_next_row(row));
    EXPECT_EQ(row[0], 7);
    EXPECT_FALSE(image.read_next_row(row));
    // The failed read leaves the cursor on the last row, at offset 6, and does not move it past
    // the buffer.
    EXPECT_EQ(image.row_cursor(), host.data() + 6);
}

TEST(RowReaders, ColourRowsAndAConversionsCursor) {
    BasicImage colour(2, 2, common::IMAGE_RGB);
    for (int i = 0; i < 12; ++i) colour.data()[i] = static_cast<unsigned char>(10 * i);
    // Two colour pixels need 6 bytes; the grey row read later fills just the first two.
    unsigned char row[6];
    ASSERT_TRUE(colour.read_first_row(row));
    EXPECT_EQ(row[5], 50);
    BasicImage grey;
    grey.assign_gray_from_rgb(colour);  // the cursor stands on the first row
    // Since the conversion already set a cursor on row 0, this returns row 1, whose first source
    // pixel is (60, 70, 80) and whose grey value is 68.
    ASSERT_TRUE(grey.read_next_row(row));
    EXPECT_EQ(row[0], (299 * 60 + 587 * 70 + 114 * 80) / 1000);
    BasicImage binary(2, 8, common::IMAGE_BINARY);
    // A binary image offers no row reading, so even the first read fails.
    EXPECT_FALSE(binary.read_first_row(row));
}

TEST(ImageStatsMappingTables, ColumnSumsAndSquaresOfTheSetBits) {
    // Each table has at least 100 x 256 entries, so the object is kept on the heap and not on the
    // stack.
    const auto tables = std::make_unique<common::ImageStatsMappingTables>();
    for (int k : {0, 1, 57, 99}) {
        for (int b = 0; b < 256; ++b) {
            unsigned sum = 0, squares = 0;
            for (int i = 0; i < 8; ++i)
                if (b & (0x80 >> i)) {
                    sum += 8 * k + i;
                    squares += (8 * k + i) * (8 * k + i);
                }
            ASSERT_EQ(tables->sum_x[k][b], sum) << k << "," << b;
            ASSERT_EQ(tables->sum_x_squared[k][b], squares) << k << "," << b;
        }
    }
    EXPECT_EQ(tables->sum_x[0][0x01], 7u);
    // Byte 1 covers columns 8 to 15, whose sum is 92 and whose squares add up to 1100.
    EXPECT_EQ(tables->sum_x[1][0xFF], 92u);
    EXPECT_EQ(tables->sum_x_squared[1][0xFF], 1100u);
    // Column 799 squared is 638401, which needs entries wider than 16 bits.
    EXPECT_EQ(tables->sum_x_squared[99][0x01], 638401u);
}

}  // namespace
