/*
 * Checks the conversions between colour, grey and binary images and the grey images built from
 * lists and matrices of numbers. The tests compare pixels with formulas written out here, and also
 * follow what travels with the pixels: resolution, row length, buffer ownership and the row
 * cursor. The in-place convert_ and threshold_ calls replace an image's own content, while the
 * assign_ calls fill a target from a source that stays as it was. Further tables check that a
 * wrong pixel type or a failed allocation throws a fixed text and leaves the image's type and size
 * or buffer unchanged.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/image/image.h"
#include "common/image/image_internal.h"
#include "common/image/kernel_path.h"
#include "support/allocation_guards.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"
#include "support/shifted_binary.h"

namespace {

using common::BasicImage;
using common::Image;

// Opens the inherited row cursor to the tests, so they can park it inside a buffer that a
// conversion is about to replace.
class CursorImage : public BasicImage {
public:
    using BasicImage::BasicImage;
    void set_cursor(unsigned char* p) { current_row = p; }
};

// Copies the bytes in one block, which works because colour rows have no padding; rgb must hold no
// more than 3 * height * width bytes. The resolution of 150 x 120 differs from 300, so a
// conversion that sets 300 can be told from one that leaves it alone.
BasicImage colour_image(int height, int width, const std::vector<unsigned char>& rgb) {
    BasicImage image(height, width, common::IMAGE_RGB, 150, 120);
    std::memcpy(image.data(), rgb.data(), rgb.size());
    return image;
}

// Bytes of a varied colour page, the same on every call.
std::vector<unsigned char> varied_bytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    unsigned state = 7;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state, as the lowest bits of this kind of generator repeat
        // after a few steps.
        b = static_cast<unsigned char>(state >> 16);
    }
    return bytes;
}

// Each row: a colour pixel and its weighted and averaged grey.
struct GreyCase {
    unsigned char r, g, b;
    int weighted, average;
};

class ColourToGrey : public ::testing::TestWithParam<GreyCase> {};

// The weights 299, 587 and 114 add up to 1000, so white stays 255. Pure red gives 299 * 255 / 1000
// = 76.245, cut to 76, and its plain average is 255 / 3 = 85.
TEST_P(ColourToGrey, UsesIntegerWeightsAndTruncates) {
    const GreyCase c = GetParam();
    BasicImage weighted = colour_image(1, 1, {c.r, c.g, c.b});
    weighted.convert_rgb_to_gray(true);
    EXPECT_EQ(weighted.data()[0], c.weighted);
    BasicImage average = colour_image(1, 1, {c.r, c.g, c.b});
    average.convert_rgb_to_gray(false);
    EXPECT_EQ(average.data()[0], c.average);
}

std::string colour_to_grey_name(const ::testing::TestParamInfo<GreyCase>& info) {
    const GreyCase& c = info.param;
    return case_names::join("R", c.r, "G", c.g, "B", c.b);
}

INSTANTIATE_TEST_SUITE_P(Table, ColourToGrey,
                         ::testing::Values(GreyCase{255, 0, 0, 76, 85}, GreyCase{0, 255, 0, 149, 85},
                                           GreyCase{0, 0, 255, 29, 85}, GreyCase{255, 255, 255, 255, 255},
                                           GreyCase{13, 200, 77, 130, 96},  // 130065 / 1000, 290 / 3
                                           GreyCase{1, 1, 0, 0, 0},         // 886 / 1000 truncates
                                           GreyCase{0, 0, 0, 0, 0}),
                         colour_to_grey_name);

TEST(ColourToGrey, WholePageMatchesTheFormulaAndEndsAt300Dpi) {
    // A row of 29 pixels takes 87 colour bytes, or 29 grey ones. Neither is a multiple of four, so
    // padding in either layout would show.
    const int h = 7, w = 29;
    const std::vector<unsigned char> rgb = varied_bytes(3 * h * w);
    BasicImage image = colour_image(h, w, rgb);
    image.convert_rgb_to_gray(true);
    ASSERT_EQ(image.image_type(), common::IMAGE_GRAY);
    EXPECT_EQ(image.bytes_per_line(), w);
    EXPECT_EQ(image.size_in_bytes(), static_cast<unsigned>(h * w));
    // The source came in at 150 x 120, so the in-place conversion overwrites the resolution. The
    // assign_ calls leave the target's own values standing.
    EXPECT_EQ(image.x_resolution(), 300);
    EXPECT_EQ(image.y_resolution(), 300);
    EXPECT_EQ(image.row_cursor(), image.data());
    for (int i = 0; i < h * w; ++i) {
        const int expected = (299 * rgb[3 * i] + 587 * rgb[3 * i + 1] + 114 * rgb[3 * i + 2]) / 1000;
        ASSERT_EQ(image.data()[i], expected) << i;
    }
}

TEST(ColourToGrey, EveryColourGivesTheIntegerFormula) {
    // Row r holds every (g, b) for red r: all 2^24 colours.
    BasicImage colour(256, 65536, common::IMAGE_RGB);
    for (int r = 0; r < 256; ++r) {
        unsigned char* p = colour.row(r);
        for (int gb = 0; gb < 65536; ++gb, p += 3) {
            p[0] = static_cast<unsigned char>(r);
            // The upper byte of gb is green and the lower byte blue, the same split the comparison
            // below uses.
            p[1] = static_cast<unsigned char>(gb >> 8);
            p[2] = static_cast<unsigned char>(gb);
        }
    }
    BasicImage weighted, average;
    weighted.assign_gray_from_rgb(colour);
    average.assign_gray_from_rgb_average(colour);
    for (int r = 0; r < 256; ++r)
        for (int gb = 0; gb < 65536; ++gb) {
            const int g = gb >> 8, b = gb & 255;
            // A fatal check ends the test at the first wrong colour instead of printing millions
            // of failures.
            ASSERT_EQ(weighted.row(r)[gb], (299 * r + 587 * g + 114 * b) / 1000) << r << "," << g << "," << b;
            ASSERT_EQ(average.row(r)[gb], (r + g + b) / 3) << r << "," << g << "," << b;
        }
}

TEST(ColourToGrey, AssignKeepsThisImagesResolutionAndSetsTheCursor) {
    const BasicImage source = colour_image(2, 3, varied_bytes(18));
    // Differs from the source in size, type and resolution, so the checks show which of these the
    // assignment replaces and which it keeps.
    BasicImage target(1, 1, common::IMAGE_BINARY, 72, 96);
    target.assign_gray_from_rgb(source);
    EXPECT_EQ(target.width(), 3);
    EXPECT_EQ(target.height(), 2);
    EXPECT_EQ(target.x_resolution(), 72);
    EXPECT_EQ(target.y_resolution(), 96);
    EXPECT_EQ(target.row_cursor(), target.data());
    target.assign_gray_from_rgb_average(source);
    // Pixel 5 is the last of the 2 x 3 image, made from colour bytes 15 to 17.
    EXPECT_EQ(target.data()[5], (source.data()[15] + source.data()[16] + source.data()[17]) / 3);
}

// A grey image of the converted size that owns its buffer receives the pixels in that buffer,
// whatever it held; its resolution stays.
TEST(ColourToGrey, AssignReusesAnOwnBufferOfTheSize) {
    const BasicImage source = colour_image(3, 5, varied_bytes(45));
    BasicImage fresh;
    fresh.assign_gray_from_rgb(source);
    BasicImage target(5, 3, common::IMAGE_BINARY, 72, 96);
    // One row of 15 has the same byte count as the 3 x 5 result but another shape, so the buffer
    // can stay while width and height must change.
    target.reset(1, 15, common::IMAGE_GRAY, 72, 96);
    // Fills the buffer with a known pattern, so a pixel the conversion missed would differ from
    // the fresh image.
    std::memset(target.data(), 0xA5, 15);
    const unsigned char* kept = target.data();
    target.assign_gray_from_rgb(source);
    EXPECT_EQ(target.data(), kept);
    EXPECT_EQ(target.width(), 5);
    EXPECT_EQ(target.height(), 3);
    EXPECT_EQ(target.x_resolution(), 72);
    EXPECT_EQ(std::vector<unsigned char>(target.data(), target.data() + 15),
              std::vector<unsigned char>(fresh.data(), fresh.data() + 15));
}

class WeightedGreyRowPaths : public ::testing::TestWithParam<int> {};

// Random colours of each width: the fastest row kernel writes the plain kernel's bytes and
// nothing past the row.
TEST_P(WeightedGreyRowPaths, FastestAndPlainGiveTheSameBytes) {
    const int width = GetParam();
    std::mt19937 random(static_cast<unsigned>(width));
    std::vector<unsigned char> colours(3 * static_cast<std::size_t>(width));
    for (unsigned char& v : colours) v = static_cast<unsigned char>(random());
    // Eight extra bytes follow the row and keep the filler 0xA5. Comparing whole vectors therefore
    // also catches a kernel that writes past the width.
    std::vector<unsigned char> expected(static_cast<std::size_t>(width) + 8, 0xA5);
    for (int x = 0; x < width; ++x)
        expected[static_cast<std::size_t>(x)] =
            static_cast<unsigned char>(common::weighted_grey(colours[3 * x], colours[3 * x + 1], colours[3 * x + 2]));
    // Both kernels are compared with the one-pixel function rather than with each other, so an
    // error they share would still be found.
    for (common::KernelPath path : {common::KernelPath::fastest, common::KernelPath::plain}) {
        std::vector<unsigned char> grey(expected.size(), 0xA5);
        common::image_internal::weighted_grey_row(colours.data(), grey.data(), width, path);
        EXPECT_EQ(grey, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, WeightedGreyRowPaths, ::testing::ValuesIn(kernel_widths::widths()),
                         kernel_widths::name);

TEST(GreyToColour, RepeatsTheByteInEveryChannel) {
    std::vector<unsigned char> host = {0, 7, 128, 255, 9, 1};
    // The image starts on the host's six bytes. The grown result needs 18, so it ends in a buffer
    // of the image's own, and the host values remain to compare against.
    BasicImage image(host.data(), 2, 3, common::IMAGE_GRAY, 150, 150);
    image.convert_gray_to_rgb();
    ASSERT_EQ(image.image_type(), common::IMAGE_RGB);
    EXPECT_EQ(image.bytes_per_line(), 9);
    EXPECT_TRUE(image.owns_data());
    EXPECT_EQ(image.row_cursor(), image.data());
    EXPECT_EQ(image.x_resolution(), 300);
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(image.data()[3 * i + c], host[i]);
}

// Each row: width of the binary source and the bit offset its rows begin at.
struct BinaryCase {
    int width, offset;
};

class BinaryToGrey : public ::testing::TestWithParam<BinaryCase> {};

// The source is black where x + y is a multiple of 3, so neighbouring rows differ and a row taken
// from the wrong place shows. The grey result has one byte per pixel and no padding, whatever the
// source's bit offset.
TEST_P(BinaryToGrey, BlackIsZeroWhiteIs255) {
    const BinaryCase c = GetParam();
    const test_support::ShiftedBinary source(c.width, 3, c.offset);
    BasicImage grey;
    grey.assign_gray_from_binary(source);
    ASSERT_EQ(grey.image_type(), common::IMAGE_GRAY);
    ASSERT_EQ(grey.bytes_per_line(), c.width);
    ASSERT_EQ(grey.size_in_bytes(), static_cast<unsigned>(3 * c.width));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < c.width; ++x) ASSERT_EQ(grey.row(y)[x], (x + y) % 3 == 0 ? 0 : 255) << x << "," << y;
}

std::string binary_to_grey_name(const ::testing::TestParamInfo<BinaryCase>& info) {
    const BinaryCase& c = info.param;
    return case_names::join("Width", c.width, "Offset", c.offset);
}

// With an offset, pixels straddle byte boundaries: width 2 at offset 7 uses the last bit of one
// byte and the first of the next, and width 13 at offset 5 touches three bytes.
INSTANTIATE_TEST_SUITE_P(Table, BinaryToGrey,
                         ::testing::Values(BinaryCase{13, 0}, BinaryCase{1, 0}, BinaryCase{8, 0}, BinaryCase{40, 0},
                                           BinaryCase{2, 7}, BinaryCase{5, 3}, BinaryCase{13, 5}, BinaryCase{40, 1}),
                         binary_to_grey_name);

TEST(BinaryToGrey, InPlaceLeavesTheHostBufferAndClearsTheCursor) {
    // Two rows of four bytes. 0xA0 makes pixels 0 and 2 of the first row black, and 0xFF with 0xF8
    // sets all 13 pixels of the second.
    std::vector<unsigned char> host = {0xA0, 0x00, 0x00, 0x00, 0xFF, 0xF8, 0x00, 0x00};  // width 13
    const std::vector<unsigned char> before = host;
    CursorImage image(host.data(), 2, 13, common::IMAGE_BINARY, 200, 200);
    // Points at the second row of the host buffer. After the conversion the pixels are elsewhere,
    // so a kept cursor would read from the wrong buffer.
    image.set_cursor(host.data() + 4);
    image.convert_binary_to_gray();
    EXPECT_EQ(host, before);
    EXPECT_TRUE(image.owns_data());
    // Binary to grey ends with a null cursor, whereas the colour and grey conversions above put it
    // on the first row.
    EXPECT_EQ(image.row_cursor(), nullptr);
    EXPECT_EQ(image.x_resolution(), 300);
    const unsigned char row0[13] = {0, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(image.row(0), row0, 13), 0);
    for (int x = 0; x < 13; ++x) EXPECT_EQ(image.row(1)[x], 0) << x;
}

TEST(BinaryToGrey, AssignNeverLeavesACursorIntoTheOldBuffer) {
    BasicImage source(2, 16, common::IMAGE_BINARY);
    CursorImage target(4, 4, common::IMAGE_GRAY);
    target.set_cursor(target.data() + 4);
    target.assign_gray_from_binary(source);
    EXPECT_EQ(target.row_cursor(), nullptr);
    unsigned char row[16];
    // With a null cursor there is no next row, so the call returns false instead of copying from
    // the replaced buffer.
    EXPECT_FALSE(target.read_next_row(row));
}

TEST(BinaryToGrey, ConvertsItselfAsSource) {
    // A 4-pixel binary image and its grey form have the same byte count.
    BasicImage image(1, 4, common::IMAGE_BINARY);
    image.data()[0] = 0x90;
    // 0x90 is 1001 in its upper four bits, so pixels 0 and 3 are black. All four pixels come from
    // byte 0, which the first grey value would overwrite if the result were written straight into
    // the same buffer.
    image.assign_gray_from_binary(image);
    const unsigned char expected[4] = {0, 255, 255, 0};
    EXPECT_EQ(std::memcmp(image.data(), expected, 4), 0);
}

// Each row: width of the grey row and the threshold.
struct ThresholdCase {
    int width, threshold;
};

class GreyToBinary : public ::testing::TestWithParam<ThresholdCase> {};

// Checks two conversions with opposite senses: the threshold sets bits for dark pixels, up to and
// including the limit, and the mask sets them for non-zero ones. Both keep the resolution of 150 x
// 200 and clear the cursor.
TEST_P(GreyToBinary, SetsBitsAtOrBelowTheThresholdAndLeavesPaddingClean) {
    const ThresholdCase c = GetParam();
    const int h = 3;
    const std::vector<unsigned char> bytes = varied_bytes(static_cast<std::size_t>(h * c.width));
    BasicImage thresholded(h, c.width, common::IMAGE_GRAY, 150, 200);
    std::memcpy(thresholded.data(), bytes.data(), bytes.size());
    // Copied before the threshold call, which replaces the grey pixels in place.
    BasicImage mask(thresholded);
    thresholded.threshold_to_binary(c.threshold);
    mask.convert_mask_to_binary();
    for (const BasicImage* image : {&thresholded, &mask}) {
        ASSERT_EQ(image->image_type(), common::IMAGE_BINARY);
        // Rows are rounded up to whole 32-bit words, so width 33 takes 8 bytes and width 64 also
        // takes 8.
        ASSERT_EQ(image->bytes_per_line(), 4 * ((c.width + 31) / 32));
        EXPECT_EQ(image->x_resolution(), 150);
        EXPECT_EQ(image->y_resolution(), 200);
        EXPECT_EQ(image->row_cursor(), nullptr);
        // Walks the bits from the first one after the width to the end of the padded row, so stray
        // bits in a partial last byte and in the bytes after it are both found.
        for (int y = 0; y < h; ++y)
            for (int bit = c.width; bit < 8 * image->bytes_per_line(); ++bit)
                ASSERT_EQ((image->row(y)[bit / 8] >> (7 - bit % 8)) & 1, 0) << "padding bit " << bit;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int v = bytes[static_cast<std::size_t>(y * c.width + x)];
            ASSERT_EQ(thresholded.get_pixel(x, y), v <= c.threshold ? 1u : 0u) << x << "," << y;
            ASSERT_EQ(mask.get_pixel(x, y), v != 0 ? 1u : 0u) << x << "," << y;
        }
}

std::string grey_to_binary_name(const ::testing::TestParamInfo<ThresholdCase>& info) {
    const ThresholdCase& c = info.param;
    return case_names::join("Width", c.width, "Threshold", c.threshold);
}

// Threshold -1 sets no bit and 255 sets them all. Width 64 fills its words exactly, while 33 and
// 75 end inside a byte.
INSTANTIATE_TEST_SUITE_P(Table, GreyToBinary,
                         ::testing::Values(ThresholdCase{10, 128}, ThresholdCase{1, 128}, ThresholdCase{8, 0},
                                           ThresholdCase{33, 255}, ThresholdCase{64, -1}, ThresholdCase{75, 100}),
                         grey_to_binary_name);

TEST(GreyToBinary, ThresholdIncludesItsOwnValue) {
    std::vector<unsigned char> values(256);
    for (int v = 0; v < 256; ++v) values[v] = static_cast<unsigned char>(v);
    // The image is given the vector's own memory, so the vector has to stay alive until the
    // conversion has read it.
    BasicImage image(values.data(), 1, 256, common::IMAGE_GRAY);
    image.threshold_to_binary(128);
    for (int v = 0; v < 256; ++v) ASSERT_EQ(image.get_pixel(v, 0), v <= 128 ? 1u : 0u) << v;
}

// Each row: an operation and the pixel type that it refuses.
struct WrongTypeCase {
    const char* name;
    common::ImageType type;
    void (*run)(BasicImage&);
    const char* message;
};

class WrongType : public ::testing::TestWithParam<WrongTypeCase> {};

TEST_P(WrongType, ThrowsInsteadOfReadingAnotherLayout) {
    const WrongTypeCase c = GetParam();
    // The type alone makes the operation refuse, as the image itself is properly built with 4 rows
    // of 40 pixels.
    BasicImage image(4, 40, c.type);
    const BasicImage before(image);
    try {
        c.run(image);
        // Reached if nothing was thrown. The handler takes const char* alone, so an exception of
        // another type also fails the test.
        FAIL() << c.name << " accepted the image";
    } catch (const char* message) {
        EXPECT_STREQ(message, c.message);
    }
    // The type check has to come before any change, so a refused image keeps its type and byte
    // count.
    EXPECT_EQ(image.image_type(), before.image_type());
    EXPECT_EQ(image.size_in_bytes(), before.size_in_bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrongType,
    ::testing::Values(
        WrongTypeCase{"rgb_to_gray", common::IMAGE_GRAY, [](BasicImage& i) { i.convert_rgb_to_gray(true); },
                      "the image is not a colour image"},
        WrongTypeCase{"rgb_to_gray", common::IMAGE_BINARY, [](BasicImage& i) { i.convert_rgb_to_gray(false); },
                      "the image is not a colour image"},
        WrongTypeCase{"binary_to_gray", common::IMAGE_GRAY, [](BasicImage& i) { i.convert_binary_to_gray(); },
                      "the image is not a binary image"},
        WrongTypeCase{"gray_to_rgb", common::IMAGE_BINARY, [](BasicImage& i) { i.convert_gray_to_rgb(); },
                      "the image is not a grey image"},
        WrongTypeCase{"threshold", common::IMAGE_BINARY, [](BasicImage& i) { i.threshold_to_binary(9); },
                      "the image is not a grey image"},
        WrongTypeCase{"mask", common::IMAGE_FOUR_BYTES, [](BasicImage& i) { i.convert_mask_to_binary(); },
                      "the image is not a grey image"},
        WrongTypeCase{"brightest", common::IMAGE_GRAY, [](BasicImage& i) { i.brightest_rgb_pixel(); },
                      "the image is not a colour image"}),
    [](const ::testing::TestParamInfo<WrongTypeCase>& info) {
    // The index is needed because rgb_to_gray appears twice and gtest wants unique names.
    return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

// Each row: a conversion and the text it throws when no buffer can be had.
struct AllocationCase {
    common::ImageType type;
    void (*run)(BasicImage&);
    const char* message;
};

class ConversionAllocation : public ::testing::TestWithParam<AllocationCase> {};

// In contrast to a failed reset(), which leaves an image empty, a failed conversion keeps the old
// pixels. That requires getting the new buffer before letting go of the old one.
TEST_P(ConversionAllocation, FailureThrowsItsTextAndKeepsTheImage) {
    const AllocationCase c = GetParam();
    // Built before the guard is in place, so the conversion's own allocation is the one that
    // fails.
    BasicImage image(3, 5, c.type, 150, 150);
    unsigned char* before = image.data();
    const char* caught = nullptr;
    try {
        test_support::FailingAllocations failing;
        c.run(image);
    } catch (const char* message) {
        caught = message;
    }
    ASSERT_NE(caught, nullptr);
    EXPECT_STREQ(caught, c.message);
    // Comparing the pointer shows that the image still holds the very same buffer, not a copy of
    // it.
    EXPECT_EQ(image.data(), before);
    EXPECT_EQ(image.image_type(), c.type);
}

// Adds the index because three of the cases start from a grey image and the type alone would give
// equal names.
std::string conversion_allocation_name(const ::testing::TestParamInfo<AllocationCase>& info) {
    const AllocationCase& c = info.param;
    const std::size_t i = info.index;
    return case_names::join(c.type, "Case", i);
}

// The text depends on the conversion: binary to grey speaks of copy-constructing, the two between
// colour and grey of allocating, and the two ending in a binary image of constructing.
INSTANTIATE_TEST_SUITE_P(
    Table, ConversionAllocation,
    ::testing::Values(AllocationCase{common::IMAGE_BINARY, [](BasicImage& i) { i.convert_binary_to_gray(); },
                                     "error while copy-constructing image, could not allocate enough memory"},
                      AllocationCase{common::IMAGE_RGB, [](BasicImage& i) { i.convert_rgb_to_gray(true); },
                                     "error while allocating image, could not allocate enough memory"},
                      AllocationCase{common::IMAGE_GRAY, [](BasicImage& i) { i.convert_gray_to_rgb(); },
                                     "error while allocating image, could not allocate enough memory"},
                      AllocationCase{common::IMAGE_GRAY, [](BasicImage& i) { i.threshold_to_binary(3); },
                                     "error while constructing image, could not allocate enough memory"},
                      AllocationCase{common::IMAGE_GRAY, [](BasicImage& i) { i.convert_mask_to_binary(); },
                                     "error while constructing image, could not allocate enough memory"}),
    conversion_allocation_name);

// ---- Grey images from numbers ---------------------------------------------------------

std::vector<int> pixels_of(const BasicImage& image) {
    // Widened to int so that the expected lists are plain numbers and failures print as numbers.
    // Using the whole buffer as pixels relies on these grey rows having no padding.
    return std::vector<int>(image.data(), image.data() + image.size_in_bytes());
}

void expect_numeric_image_shape(const BasicImage& image, int height, int width) {
    EXPECT_EQ(image.image_type(), common::IMAGE_GRAY);
    EXPECT_EQ(image.height(), height);
    EXPECT_EQ(image.width(), width);
    EXPECT_EQ(image.bytes_per_line(), width);
    EXPECT_EQ(image.x_resolution(), 300);
    EXPECT_EQ(image.y_resolution(), 300);
    EXPECT_TRUE(image.owns_data());
}

// Each row: an integer matrix and the pixels it maps to, row after row.
struct IntMatrixCase {
    std::vector<std::vector<int>> rows;
    std::vector<int> pixels;
};

class IntegerMatrix : public ::testing::TestWithParam<IntMatrixCase> {};

// Maps v to (v - min) * 255 / (max - min), cut to an integer. For 0, 5, 10, 20 the value 5 gives
// 1275 / 20 = 63.75, hence 63. When all values are equal the range is zero and the pixels are 0.
TEST_P(IntegerMatrix, MapsTheValueRangeOnto0To255) {
    const IntMatrixCase& c = GetParam();
    const BasicImage image(c.rows);
    // The width is that of the first row, so the table needs at least one row; the empty matrix
    // has its own test below.
    expect_numeric_image_shape(image, static_cast<int>(c.rows.size()), static_cast<int>(c.rows[0].size()));
    EXPECT_EQ(pixels_of(image), c.pixels);
}

std::string integer_matrix_name(const ::testing::TestParamInfo<IntMatrixCase>& info) {
    const IntMatrixCase& c = info.param;
    return case_names::join("Rows", c.rows);
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerMatrix,
                         ::testing::Values(IntMatrixCase{{{0, 5}, {10, 20}}, {0, 63, 127, 255}},
                                           IntMatrixCase{{{4, 4, 4}}, {0, 0, 0}},
                                           // only the first row's width counts; the extra value is not read
                                           IntMatrixCase{{{-10, 10}, {0, 0, 1000}}, {0, 255, 127, 127}},
                                           // (v - min) * 255 leaves 32 bits: 10,000,000 * 255 > 2^31
                                           IntMatrixCase{{{0, 10000000, 20000000}}, {0, 127, 255}},
                                           // 2^31 * 255 / (2^32 - 1) = 127.5000000297
                                           IntMatrixCase{{{INT_MIN, 0, INT_MAX}}, {0, 127, 255}}),
                         integer_matrix_name);

TEST(IntegerMatrix, ShortRowAndEmptyMatrix) {
    try {
        // The second row lacks a value the first row's width calls for. A longer row is accepted,
        // as the table above shows, but a shorter one is refused.
        const BasicImage image(std::vector<std::vector<int>>{{1, 2, 3}, {4, 5}});
        FAIL() << "a short row was read past its end";
    } catch (const char* message) {
        EXPECT_STREQ(message, "error while constructing image, a row is shorter than the first");
    }
    // A matrix with no rows does not throw: it gives a grey image of 0 x 0 with the usual
    // resolution.
    const BasicImage empty(std::vector<std::vector<int>>{});
    expect_numeric_image_shape(empty, 0, 0);
    EXPECT_EQ(empty.size_in_bytes(), 0u);
}

TEST(DoubleMatrix, ScalesAndTruncates) {
    // 0.5 over the range 0 to 2 gives 63.75 and 1.0 gives 127.5; both are truncated, not rounded.
    const BasicImage image(std::vector<std::vector<double>>{{0.0, 0.5}, {1.0, 2.0}});
    expect_numeric_image_shape(image, 2, 2);
    EXPECT_EQ(pixels_of(image), (std::vector<int>{0, 63, 127, 255}));
    const BasicImage flat(std::vector<std::vector<double>>{{2.5, 2.5}});
    EXPECT_EQ(pixels_of(flat), (std::vector<int>{0, 0}));
}

// Each row: height, width, values, low, high and the pixels.
struct IntListCase {
    // The range is passed in instead of being taken from the values, so a value may lie outside
    // low to high.
    int height, width;
    std::vector<int> values;
    int low, high;
    std::vector<int> pixels;
};

class IntegerList : public ::testing::TestWithParam<IntListCase> {};

// The scaled value is (v - low) * 255 / (high - low), cut toward zero and then reduced to a byte
// without clamping. With the range 0 to 10, 20 scales to 510 and is stored as 254, and -2 scales
// to -51 and is stored as 205.
TEST_P(IntegerList, KeepsTheLow8BitsOfTheScaledValue) {
    const IntListCase& c = GetParam();
    const BasicImage image(c.height, c.width, c.values, c.low, c.high);
    expect_numeric_image_shape(image, c.height, c.width);
    EXPECT_EQ(pixels_of(image), c.pixels);
}

std::string integer_list_name(const ::testing::TestParamInfo<IntListCase>& info) {
    const IntListCase& c = info.param;
    return case_names::join("Height", c.height, "Width", c.width, "Values", c.values, "Low", c.low, "High", c.high);
}

// Equal limits give 0 rather than a division by zero. A list that is too short leaves the
// remaining pixels 0, and values past the image are ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerList,
    ::testing::Values(IntListCase{2, 2, {0, 5, 10, 20}, 0, 10, {0, 127, 255, 254}},  // 2 high - low -> 510
                      IntListCase{1, 2, {-2, 3}, 0, 10, {205, 76}},                  // -51 & 0xFF, 76.5
                      IntListCase{1, 3, {1, 2, 3}, 5, 5, {0, 0, 0}},
                      IntListCase{1, 3, {0, 10}, 0, 10, {0, 255, 0}},  // missing value
                      IntListCase{1, 2, {0, 10, 10, 10}, 0, 10, {0, 255}}),
    integer_list_name);  // extra values

TEST(DoubleList, ScalesOverTheListsRange) {
    const BasicImage image(1, 3, std::vector<double>{1.0, 2.0, 3.0});
    expect_numeric_image_shape(image, 1, 3);
    EXPECT_EQ(pixels_of(image), (std::vector<int>{0, 127, 255}));
    EXPECT_EQ(pixels_of(BasicImage(1, 2, std::vector<double>{7.0, 7.0})), (std::vector<int>{0, 0}));
    // An empty list has no smallest or largest value, and the image still comes out with both
    // pixels 0.
    EXPECT_EQ(pixels_of(BasicImage(1, 2, std::vector<double>{})), (std::vector<int>{0, 0}));
    // min and max come from the whole list, also from values past the image
    EXPECT_EQ(pixels_of(BasicImage(1, 2, std::vector<double>{0.0, 1.0, 2.0})), (std::vector<int>{0, 127}));
}

}  // namespace
