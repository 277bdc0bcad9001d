/*
 * Checks ImageOperator on synthetic images whose answers can be worked out by hand. Parameterised
 * suites run one test body over the rows of a table, and plain tests beside them cover empty
 * images, row padding, coinciding patches and output written over the input. Images are built as
 * (height, width) but pixels are set as (x, y), so the two orders must be kept apart. The tests
 * rely on fresh images holding zeros, which is white in a binary image and black in a grey one.
 */
#include "common/image/image_operator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "support/case_names.h"

namespace {

using common::BasicImage;
using geometric::ImageOperator;

// Deviation of a patch holding one pixel of value v among s * s - 1 zeros, in single precision.
float one_pixel_deviation(int s, float v) {
    // For s = 7 and v = 30 the mean is about 0.612 and the mean of squares 18.37, so the deviation
    // is about 4.24. Callers compare with EXPECT_EQ, so a change to double or a reordering of
    // these operations can alter the last bit and fail them.
    const float area = static_cast<float>(s * s);
    const float mean = v / area, mean_of_squares = v * v / area;
    return std::sqrt(mean_of_squares - mean * mean);
}

// Origins (row, column) of the six patches of side s.
std::vector<std::pair<int, int>> patch_origins(int h, int w, int s) {
    // Each half is rounded down before the subtraction: h = 700 and s = 7 give 350 - 3 = 347,
    // where (h - s) / 2 would give 346.
    const int middle = h / 2 - s / 2;
    return {{0, 0}, {0, w - s}, {middle, 0}, {middle, w - s}, {h - s, 0}, {h - s, w - s}};
}

// Each row: image height and width, and the patch side the noise measure uses.
struct PatchCase {
    int height, width, side;
};

// The instantiated cases run under the prefixed name Table/BackgroundStd, so the plain TESTs below
// can reuse the suite name without sharing this fixture.
class BackgroundStd : public ::testing::TestWithParam<PatchCase> {};

TEST_P(BackgroundStd, PatchSideAndPlaces) {
    const PatchCase c = GetParam();
    BasicImage grey(c.height, c.width, common::IMAGE_GRAY);
    // One marked pixel in the far corner of each patch: with a wrong side or place a patch
    // misses its mark or takes another.
    const float values[6] = {60, 10, 50, 20, 40, 30};
    const auto origins = patch_origins(c.height, c.width, c.side);
    // Origins are (row, column) while set_pixel takes x first, hence second before first. With
    // side 7 the first mark lands on (6, 6), which a patch of side 6 would leave out.
    for (int i = 0; i < 6; ++i)
        grey.set_pixel(origins[i].second + c.side - 1, origins[i].first + c.side - 1, static_cast<unsigned>(values[i]));
    // A deviation cannot be negative, so a remaining -1 would show that the call never wrote its
    // second result.
    float smallest = -1.0f;
    const float result = ImageOperator::calculate_background_std(grey, &smallest);
    EXPECT_EQ(result, one_pixel_deviation(c.side, 30.0f));  // third of 10, 20, 30, 40, 50, 60
    EXPECT_EQ(smallest, one_pixel_deviation(c.side, 10.0f));
}

std::string background_std_name(const ::testing::TestParamInfo<PatchCase>& info) {
    const PatchCase& c = info.param;
    return case_names::join("Height", c.height, "Width", c.width, "Side", c.side);
}

// The expected sides agree with a hundredth of the shorter dimension, rounded down and at least 7:
// 1234 gives 12, 2000 gives 20, and 500 gives 7 instead of 5.
INSTANTIATE_TEST_SUITE_P(Table, BackgroundStd,
                         ::testing::Values(PatchCase{700, 500, 7}, PatchCase{500, 700, 7}, PatchCase{3000, 2000, 20},
                                           PatchCase{1234, 4321, 12}),
                         background_std_name);

TEST(BackgroundStd, PatchesNoLargerThanTheImage) {
    // 6 rows: the side is 6, not 7, and the three patches of each side coincide.
    BasicImage grey(6, 20, common::IMAGE_GRAY);
    // The middle and last origin rows are 3 - 3 and 6 - 6, both 0, so this pixel marks the three
    // left patches and the next one the three right patches. In ascending order the marks are 10,
    // 10, 10, 30, 30, 30, so the third equals the smallest.
    grey.set_pixel(0, 0, 10);
    grey.set_pixel(19, 5, 30);
    float smallest = -1.0f;
    EXPECT_EQ(ImageOperator::calculate_background_std(grey, &smallest), one_pixel_deviation(6, 10.0f));
    EXPECT_EQ(smallest, one_pixel_deviation(6, 10.0f));
}

TEST(BackgroundStd, FlatCornersGiveZeroWhateverTheSideMiddles) {
    BasicImage grey(700, 500, common::IMAGE_GRAY);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 500; ++x) grey.set_pixel(x, y, (x * 31 + y * 17) % 200);
    // The four flat corners have deviation 0 and take the first four places in ascending order, so
    // the third is 0 however rough the two middle patches are.
    for (const auto& origin : {std::pair<int, int>{0, 0}, {0, 493}, {693, 0}, {693, 493}})
        for (int y = origin.first; y < origin.first + 7; ++y)
            for (int x = origin.second; x < origin.second + 7; ++x) grey.set_pixel(x, y, 128);
    float smallest = -1.0f;
    EXPECT_EQ(ImageOperator::calculate_background_std(grey, &smallest), 0.0f);
    EXPECT_EQ(smallest, 0.0f);
    // The second result is optional: with a null pointer the return value stays the same.
    EXPECT_EQ(ImageOperator::calculate_background_std(grey, nullptr), 0.0f);
}

TEST(BackgroundStd, NearlyFlatPatchesStayNumbers) {
    // Large patches of one value: single-precision rounding must not turn into NaN.
    BasicImage grey(2500, 2500, common::IMAGE_GRAY);
    grey.fill_white();
    // Mean of squares minus squared mean can round to slightly below zero in a patch this flat,
    // and the square root of a negative number is NaN.
    grey.set_pixel(0, 0, 254);
    const float result = ImageOperator::calculate_background_std(grey, nullptr);
    EXPECT_FALSE(std::isnan(result));
    EXPECT_GE(result, 0.0f);
    // An empty image has no patch to measure and must answer 0.
    EXPECT_EQ(ImageOperator::calculate_background_std(BasicImage(0, 0, common::IMAGE_GRAY), nullptr), 0.0f);
}

TEST(BackgroundStd, RefusesBinaryImages) {
    EXPECT_THROW(ImageOperator::calculate_background_std(BasicImage(10, 10, common::IMAGE_BINARY), nullptr),
                 geometric::Geometricexception);
}

// Each row: image height, width, area ratio, and the patch: height, width, first row, first column.
struct CentralCase {
    int height, width;
    double ratio;
    int patch_height, patch_width, top, left;
};

class CentralPatch : public ::testing::TestWithParam<CentralCase> {};

TEST_P(CentralPatch, RowsAndColumnsFromTheMarginsClampedToTheImage) {
    const CentralCase c = GetParam();
    // The source is built with 150 so that the 300 checked on the patch cannot have been carried
    // over from it.
    BasicImage grey(c.height, c.width, common::IMAGE_GRAY, 150, 150);
    // A step of one column changes the value by 1 and a step of one row by 3, so a patch displaced
    // by a single row or column fails.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) grey.set_pixel(x, y, (x + 3 * y) % 256);
    BasicImage patch;
    ImageOperator::fetch_image_patch_central(grey, c.ratio, patch);
    // Type and size are asserted before the pixel loop, since the loop would read outside a patch
    // smaller than expected.
    ASSERT_EQ(patch.image_type(), common::IMAGE_GRAY);
    ASSERT_EQ(patch.height(), c.patch_height);
    ASSERT_EQ(patch.width(), c.patch_width);
    EXPECT_EQ(patch.x_resolution(), 300);
    for (int y = 0; y < c.patch_height; ++y)
        for (int x = 0; x < c.patch_width; ++x)
            ASSERT_EQ(patch.row(y)[x], (c.left + x + 3 * (c.top + y)) % 256) << x << "," << y;
}

std::string central_patch_name(const ::testing::TestParamInfo<CentralCase>& info) {
    const CentralCase& c = info.param;
    return case_names::join("Height", c.height, "Width", c.width, "Ratio", c.ratio);
}

// The rows fit a margin of size * (1 - sqrt(ratio)) / 2, rounded down, with the last index at size
// - margin, clamped to the image. For 10 x 4 at 0.25 the margins are 2 and 1, giving rows 2..8 and
// columns 1..3. Ratio 4 would make the margins negative and yields the whole image. Ratio 0 on 21
// x 20 gives margins of 10, so rows 10..11 and column 10 remain.
INSTANTIATE_TEST_SUITE_P(Table, CentralPatch,
                         ::testing::Values(CentralCase{100, 100, 0.25, 51, 51, 25, 25},
                                           CentralCase{10, 4, 0.25, 7, 3, 2, 1},
                                           CentralCase{3, 3, 0.25, 3, 3, 0, 0},     // margins 0
                                           CentralCase{50, 80, 1.0, 50, 80, 0, 0},  // the whole image
                                           CentralCase{20, 20, 4.0, 20, 20, 0, 0},
                                           CentralCase{21, 20, 0.0, 2, 1, 10, 10}, CentralCase{0, 0, 0.25, 0, 0, 0, 0}),
                         central_patch_name);

TEST(CentralPatch, ColourGivesRawBytesAndBinaryGivesGrey) {
    BasicImage colour(8, 8, common::IMAGE_RGB);
    // Each byte holds its own offset, and 192 bytes fit without wrapping, so a patch value tells
    // where it was copied from.
    for (unsigned i = 0; i < colour.size_in_bytes(); ++i) colour.data()[i] = static_cast<unsigned char>(i);
    BasicImage patch;
    ImageOperator::fetch_image_patch_central(colour, 0.25, patch);  // margins 2: rows and columns 2..6
    ASSERT_EQ(patch.width(), 5);
    // Row 2 begins at byte 48 and column 2 lies 6 bytes further, giving 54. The fifth value is 58,
    // four bytes on and not four pixels on.
    EXPECT_EQ(patch.row(0)[0], 3 * 8 * 2 + 3 * 2);
    EXPECT_EQ(patch.row(0)[4], 3 * 8 * 2 + 3 * 2 + 4);

    BasicImage binary(8, 8, common::IMAGE_BINARY);
    // The two set pixels stand at the ends of the range 2..6, so they land on patch corners (0, 0)
    // and (4, 4). A set bit becomes 0 and a clear one 255.
    binary.set_pixel(2, 2, 1);
    binary.set_pixel(6, 6, 1);
    ImageOperator::fetch_image_patch_central(binary, 0.25, patch);
    ASSERT_EQ(patch.height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(patch.row(y)[x], (x == y && (x == 0 || x == 4)) ? 0 : 255);
}

TEST(CentralPatch, PatchMayBeTheInput) {
    BasicImage image(4, 4, common::IMAGE_GRAY);
    for (int i = 0; i < 16; ++i) image.data()[i] = static_cast<unsigned char>(i);
    // With one object as input and output, source pixels must be read before they are overwritten
    // or the buffer is replaced. Row 1 starts with value 4, so the first one kept is 5.
    ImageOperator::fetch_image_patch_central(image, 0.25, image);  // margins 1: rows, columns 1..3
    ASSERT_EQ(image.width(), 3);
    const unsigned char expected[9] = {5, 6, 7, 9, 10, 11, 13, 14, 15};
    EXPECT_TRUE(std::equal(expected, expected + 9, image.data()));
}

// Each row: the one black pixel (x, y) of a 37 x 10 binary image, or none (-1), and the answer.
struct BorderCase {
    int x, y;
    bool text;
};

class BorderText : public ::testing::TestWithParam<BorderCase> {};

TEST_P(BorderText, OnlyTheOuterRowsAndColumnsCount) {
    const BorderCase c = GetParam();
    BasicImage binary(10, 37, common::IMAGE_BINARY);
    if (c.x >= 0) binary.set_pixel(c.x, c.y, 1);
    EXPECT_EQ(ImageOperator::image_border_contains_text(binary), c.text);
}

std::string border_text_name(const ::testing::TestParamInfo<BorderCase>& info) {
    const BorderCase& c = info.param;
    return case_names::join("X", c.x, "Y", c.y);
}

// Pixels one step inside the edge, at x = 1 or y = 8, must answer false. Column 36 is the last
// pixel but not the last bit of its byte, so the right edge needs a test by bit.
INSTANTIATE_TEST_SUITE_P(Table, BorderText,
                         ::testing::Values(BorderCase{36, 5, true}, BorderCase{1, 5, false}, BorderCase{0, 3, true},
                                           BorderCase{17, 0, true}, BorderCase{35, 9, true}, BorderCase{35, 8, false},
                                           BorderCase{-1, -1, false}),
                         border_text_name);

TEST(BorderText, IgnoresPaddingAndEmptyImages) {
    BasicImage binary(3, 10, common::IMAGE_BINARY);
    // Ten pixels use bits 0..9, so byte 2, with bits 16..23, lies past the end of the row.
    binary.row(0)[2] = 0xFF;  // padding of row 0
    EXPECT_FALSE(ImageOperator::image_border_contains_text(binary));
    EXPECT_FALSE(ImageOperator::image_border_contains_text(BasicImage()));
}

TEST(CompleteBackground, AndMean) {
    BasicImage grey(2, 2, common::IMAGE_GRAY);
    EXPECT_TRUE(ImageOperator::is_complete_background(grey));
    EXPECT_TRUE(ImageOperator::is_complete_background(BasicImage()));
    EXPECT_EQ(ImageOperator::mean(BasicImage()), 0.0f);
    grey.data()[3] = 30;
    grey.data()[1] = 10;
    grey.data()[2] = 20;
    EXPECT_FALSE(ImageOperator::is_complete_background(grey));
    EXPECT_EQ(ImageOperator::mean(grey), 15.0f);
    BasicImage binary(1, 40, common::IMAGE_BINARY);
    // Bit 39 lies in the fifth byte, so a scan that stopped after 32 pixels would miss it.
    binary.set_pixel(39, 0, 1);
    EXPECT_FALSE(ImageOperator::is_complete_background(binary));
}

TEST(ObjectCoordinates, AppendsBlackPixelsRowByRow) {
    BasicImage binary(30, 50, common::IMAGE_BINARY);
    const std::vector<std::pair<int, int>> black = {{3, 0}, {40, 0}, {0, 7}, {8, 7}, {49, 7}, {12, 29}};
    for (const auto& p : black) binary.set_pixel(p.first, p.second, 1);
    binary.row(2)[7] = 0xFF;  // padding is not a pixel
    // One entry is put in each vector beforehand to show that coordinates are appended and earlier
    // content is kept.
    std::vector<int> xs = {-1}, ys = {-2};
    ImageOperator::obtain_object_coordinates(binary, xs, ys);
    ASSERT_EQ(xs.size(), black.size() + 1);
    EXPECT_EQ(xs[0], -1);
    EXPECT_EQ(ys[0], -2);
    for (std::size_t i = 0; i < black.size(); ++i) {
        EXPECT_EQ(xs[i + 1], black[i].first);
        EXPECT_EQ(ys[i + 1], black[i].second);
    }
    EXPECT_GE(xs.capacity(), 15u);  // 1% of 1500 pixels
}

TEST(Substract, SaturatesAtZeroAndStaysInsideBothBuffers) {
    std::vector<unsigned char> a = {10, 5, 200, 0}, b = {3, 9, 200, 1};
    BasicImage first(a.data(), 2, 2, common::IMAGE_GRAY), second(b.data(), 2, 2, common::IMAGE_GRAY);
    // The second image receives first minus second, and as it wraps b the result shows up there:
    // 10 - 3 = 7, while 5 - 9 and 0 - 1 stop at 0.
    ImageOperator::substract(first, second);
    EXPECT_EQ(b, (std::vector<unsigned char>{7, 0, 0, 0}));
    std::vector<unsigned char> shorter = {9, 9}, longer = {1, 2, 3, 4};
    BasicImage small(shorter.data(), 1, 2, common::IMAGE_GRAY), large(longer.data(), 2, 2, common::IMAGE_GRAY);
    // Two bytes are common to both buffers, giving 9 - 1 = 8 and 9 - 2 = 7; the rest of the longer
    // one stays as it was.
    ImageOperator::substract(small, large);
    EXPECT_EQ(longer, (std::vector<unsigned char>{8, 7, 3, 4}));
}

}  // namespace
