/*
 * Checks that shrinking a grey image by a whole factor n gives the truncated mean of each n x n
 * block and drops edge columns and rows that do not fill a block. The table tests build a fixed
 * pattern and compare size and pixels with a slow reference that sums pixel by pixel. The kernel
 * tests then compare raw bytes with DownSamplingN on random pages, so they lean on the table tests
 * having checked DownSamplingN itself. The remaining tests cover which buffer the result lands in,
 * input used as output, and refusals.
 */
#include "geometric/filters/image_integer_down_sampling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "common/image/geometricexception.h"
#include "common/image/kernel_path.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"

namespace {

using common::BasicImage;
using geometric::ImageIntegerDownSampling;

// The constructor takes height before width while set_pixel takes x before y. The unequal factors
// and the x * y term make swapped axes or shifted blocks show up: pixel (2, 3) is 74 + 273 + 6 =
// 353, stored as 97, while (3, 2) is 111 + 182 + 6 = 299, stored as 43.
BasicImage patterned_grey(int width, int height, int x_dpi = 300, int y_dpi = 300) {
    BasicImage image(height, width, common::IMAGE_GRAY, x_dpi, y_dpi);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set_pixel(x, y, (37 * x + 91 * y + x * y) % 256);
    return image;
}

// Truncated mean of the n x n block (i, j), summed pixel by pixel.
unsigned block_mean(const common::Image& image, int i, int j, int n) {
    unsigned sum = 0;
    // Block (1, 0) with n = 2 covers x 2 to 3 and y 0 to 1. The caller must keep i and j below the
    // input's width / n and height / n, or the reads leave the image.
    for (int y = j * n; y < j * n + n; ++y)
        for (int x = i * n; x < i * n + n; ++x) sum += image.get_pixel(x, y);
    return sum / (n * n);
}

// The size is checked before the pixels because the loops take their bounds from the output. A
// failed ASSERT leaves only this helper; the calling test is marked failed but carries on. When a
// side is zero the loops do nothing and only type and shape are checked.
void expect_block_means(const common::Image& input, const BasicImage& output, int n) {
    ASSERT_EQ(output.image_type(), common::IMAGE_GRAY);
    ASSERT_EQ(output.width(), input.width() / n);
    ASSERT_EQ(output.height(), input.height() / n);
    ASSERT_EQ(output.bytes_per_line(), output.width());
    for (int j = 0; j < output.height(); ++j)
        for (int i = 0; i < output.width(); ++i)
            ASSERT_EQ(output.get_pixel(i, j), block_mean(input, i, j, n)) << "block " << i << ", " << j;
}

TEST(DownSampling2, TruncatedMeanOfTheTopLeftBlockAndDropsOddEdges) {
    BasicImage input(3, 5, common::IMAGE_GRAY);
    // The first block sums to 1 + 2 + 3 + 4 = 10, and 10 / 4 gives 2 where rounding would give 3.
    // The second is 36 / 4 = 9. The row of 200s has no partner row, so none of it may reach the
    // output.
    const unsigned char bytes[15] = {1, 2, 9, 9, 9, 3, 4, 9, 9, 9, 200, 200, 200, 200, 200};
    std::memcpy(input.data(), bytes, sizeof bytes);
    BasicImage output;
    ImageIntegerDownSampling::DownSampling2(input, output);
    ASSERT_EQ(output.width(), 2);
    ASSERT_EQ(output.height(), 1);
    EXPECT_EQ(output.get_pixel(0, 0), 2u);
    EXPECT_EQ(output.get_pixel(1, 0), 9u);
}

// Each row: width, height, factor. Every form gives the block means of a plain reference.
struct FactorCase {
    int width, height, n;
};

class DownSamplingForms : public ::testing::TestWithParam<FactorCase> {};

TEST_P(DownSamplingForms, AllGiveTheBlockMeans) {
    const FactorCase c = GetParam();
    const BasicImage input = patterned_grey(c.width, c.height, 200, 150);
    BasicImage combined, by_pixel, summed;
    ImageIntegerDownSampling::DownSamplingCombined(input, combined, c.n);
    ImageIntegerDownSampling::DownSamplingN(input, by_pixel, c.n);
    ImageIntegerDownSampling::DownSamplingSummedAreaTable(input, summed, c.n);
    expect_block_means(input, combined, c.n);
    expect_block_means(input, by_pixel, c.n);
    expect_block_means(input, summed, c.n);
    // The input has resolutions 200 and 150, so 300 for both shows that these forms neither keep
    // nor scale the input's values when given an empty output. The in-place form below does keep
    // them.
    for (const BasicImage* out : {&combined, &by_pixel, &summed}) {
        EXPECT_EQ(out->x_resolution(), 300);
        EXPECT_EQ(out->y_resolution(), 300);
    }
    // DownSampling2 has no factor argument, so it can only be compared on the rows whose factor is
    // 2.
    if (c.n == 2) {
        BasicImage halved;
        ImageIntegerDownSampling::DownSampling2(input, halved);
        expect_block_means(input, halved, 2);
    }
}

std::string down_sampling_forms_name(const ::testing::TestParamInfo<FactorCase>& info) {
    const FactorCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Factor", c.n);
}

// Factor 1 must reproduce the page. 40 x 33 by 7 gives 5 x 4 and drops five columns and five rows.
// Two rows have an empty result: 5 x 9 by 6 has width 0, and 3 x 1 by 2 has height 0.
INSTANTIATE_TEST_SUITE_P(Table, DownSamplingForms,
                         ::testing::Values(FactorCase{7, 7, 3}, FactorCase{7, 7, 1}, FactorCase{8, 6, 2},
                                           FactorCase{9, 5, 2}, FactorCase{23, 17, 4}, FactorCase{40, 33, 7},
                                           FactorCase{5, 9, 6}, FactorCase{3, 1, 2}),
                         down_sampling_forms_name);

TEST(DownSampling2, InPlaceKeepsBufferTypeAndResolution) {
    BasicImage image = patterned_grey(9, 7, 150, 200);
    // The call overwrites its source, so the reference means need a copy taken beforehand.
    const BasicImage original(image);
    const unsigned char* buffer = image.data();
    ImageIntegerDownSampling::DownSampling2(image);
    EXPECT_EQ(image.data(), buffer);
    EXPECT_TRUE(image.owns_data());
    EXPECT_EQ(image.x_resolution(), 150);
    EXPECT_EQ(image.y_resolution(), 200);
    // 9 x 7 halves to 4 x 3, so the reported line and total sizes must shrink to 4 and 12 bytes
    // although the buffer stays the same.
    EXPECT_EQ(image.bytes_per_line(), 4);
    EXPECT_EQ(image.size_in_bytes(), 12u);
    expect_block_means(original, image, 2);
}

TEST(DownSampling2, HeightOneGivesHeightZero) {
    const BasicImage input = patterned_grey(6, 1);
    BasicImage output;
    ImageIntegerDownSampling::DownSampling2(input, output);
    EXPECT_EQ(output.width(), 3);
    EXPECT_EQ(output.height(), 0);
}

// An output that already holds a buffer: a grey one of exactly the halved size is filled in
// place (a host's buffer stays the host's); any other is resized, never written past its end.
TEST(DownSampling2, FillsAMatchingOutputBufferInPlace) {
    const BasicImage input = patterned_grey(10, 8);
    // Halving 10 x 8 gives 5 x 4, exactly these 20 bytes. The vector is declared before the image
    // that wraps it, so it outlives it.
    std::vector<unsigned char> host(20, 0xAB);
    BasicImage output(host.data(), 4, 5, common::IMAGE_GRAY, 72, 72);
    ImageIntegerDownSampling::DownSampling2(input, output);
    EXPECT_EQ(output.data(), host.data());
    EXPECT_FALSE(output.owns_data());
    expect_block_means(input, output, 2);
}

TEST(DownSampling2, ResizesAnOutputOfAnotherSizeOrType) {
    const BasicImage input = patterned_grey(40, 30);
    BasicImage small(1, 1, common::IMAGE_GRAY);
    ImageIntegerDownSampling::DownSampling2(input, small);
    expect_block_means(input, small, 2);
    EXPECT_EQ(small.size_in_bytes(), 300u);

    // 300 bytes, but binary: the right byte count of the wrong type.
    BasicImage binary(75, 32, common::IMAGE_BINARY);
    // 32 binary pixels take 4 bytes a line, and 75 lines make 300, as many as the 20 x 15 grey
    // result. If this premise failed, the case would no longer isolate the type check.
    ASSERT_EQ(binary.size_in_bytes(), 300u);
    ImageIntegerDownSampling::DownSampling2(input, binary);
    expect_block_means(input, binary, 2);
}

TEST(DownSamplingCombined, OutputMayBeTheInput) {
    BasicImage image = patterned_grey(13, 11);
    const BasicImage original(image);
    ImageIntegerDownSampling::DownSamplingCombined(image, image, 3);
    expect_block_means(original, image, 3);
    BasicImage same = original;
    ImageIntegerDownSampling::DownSamplingSummedAreaTable(same, same, 1);
    expect_block_means(original, same, 1);
}

// Only the exception type is checked here; the wording is the concern of the refusal table.
TEST(DownSampling, RejectsBadFactorsAndNonGreyInput) {
    const BasicImage grey = patterned_grey(8, 8);
    const BasicImage binary(8, 8, common::IMAGE_BINARY);
    BasicImage output;
    EXPECT_THROW(ImageIntegerDownSampling::DownSamplingCombined(grey, output, 0), geometric::Geometricexception);
    EXPECT_THROW(ImageIntegerDownSampling::DownSamplingN(grey, output, -2), geometric::Geometricexception);
    EXPECT_THROW(ImageIntegerDownSampling::DownSamplingSummedAreaTable(grey, output, 0), geometric::Geometricexception);
    EXPECT_THROW(ImageIntegerDownSampling::DownSampling2(binary, output), geometric::Geometricexception);
    EXPECT_THROW(ImageIntegerDownSampling::DownSamplingCombined(binary, output, 3), geometric::Geometricexception);
}

class DownSamplingKernels : public ::testing::TestWithParam<int> {};

// Random pages of each width: the halving kernels of both paths (the fastest into a dirty
// output of its size and in place) and the column-sum means of the other factors give the bytes of the
// pixel-by-pixel means.
TEST_P(DownSamplingKernels, GiveTheBytesOfThePixelByPixelMeans) {
    const int width = GetParam();
    // Seeding from the width gives each width the same page on every run, so a failure can be
    // repeated.
    std::mt19937 random(static_cast<unsigned>(width) * 13u);
    // Heights run from 1 to 23, so some pages can be lower than the factor and give an empty
    // result.
    const int height = 1 + static_cast<int>(random() % 23);
    BasicImage page(height, width, common::IMAGE_GRAY);
    for (std::uint32_t i = 0; i < page.size_in_bytes(); ++i) page.data()[i] = static_cast<unsigned char>(random());
    // This compares the size and content of the buffers, not width or height.
    auto bytes_of = [](const BasicImage& image) {
        return std::vector<unsigned char>(image.data(), image.data() + image.size_in_bytes());
    };
    for (int n : {2, 3, 4, 5, 7, 16}) {
        BasicImage expected;
        ImageIntegerDownSampling::DownSamplingN(page, expected, n);
        BasicImage combined;
        ImageIntegerDownSampling::DownSamplingCombined(page, combined, n);
        EXPECT_EQ(bytes_of(combined), bytes_of(expected)) << "factor " << n;
        if (n != 2) continue;
        // The size and type match the result, so this buffer is filled in place, and any byte the
        // kernel left unwritten would still hold 0xA5.
        BasicImage dirty(height / 2, width / 2, common::IMAGE_GRAY);
        for (std::uint32_t i = 0; i < dirty.size_in_bytes(); ++i) dirty.data()[i] = 0xA5;
        ImageIntegerDownSampling::DownSampling2(page, dirty);
        EXPECT_EQ(bytes_of(dirty), bytes_of(expected));
        BasicImage in_place(page);
        ImageIntegerDownSampling::DownSampling2(in_place);
        EXPECT_EQ(bytes_of(in_place), bytes_of(expected));
        BasicImage plain;
        ImageIntegerDownSampling::DownSampling2(page, plain, common::KernelPath::plain);
        EXPECT_EQ(bytes_of(plain), bytes_of(expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, DownSamplingKernels, ::testing::ValuesIn(kernel_widths::widths()),
                         kernel_widths::name);

}  // namespace
