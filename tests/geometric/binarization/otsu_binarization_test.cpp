#include "geometric/binarization/otsu_binarization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "support/case_names.h"
#include "support/kernel_widths.h"
#include "support/test_pages.h"

namespace {

using common::BasicImage;
using geometric::OtsuBinarization;

// Each row: the grey values of a page (one row) and the threshold that separates them.
struct ThresholdCase {
    std::vector<unsigned char> values;
    unsigned threshold;
};

class OtsuThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(OtsuThreshold, FirstOfTheLargestBetweenClassVariance) {
    const ThresholdCase c = GetParam();
    unsigned char t = 99;
    EXPECT_EQ(OtsuBinarization::otsu_threshold(c.values.data(), 1, static_cast<int>(c.values.size()), t), 0);
    EXPECT_EQ(t, c.threshold);
    if (!c.values.empty()) {
        BasicImage page(1, static_cast<int>(c.values.size()), common::IMAGE_GRAY);
        std::memcpy(page.data(), c.values.data(), c.values.size());
        unsigned char from_image = 99;
        OtsuBinarization::obtain_threshold(page, from_image);
        EXPECT_EQ(from_image, c.threshold);
    }
}

std::string otsu_threshold_name(const ::testing::TestParamInfo<ThresholdCase>& info) {
    const ThresholdCase& c = info.param;
    return case_names::join("Values", c.values);
}

INSTANTIATE_TEST_SUITE_P(Table, OtsuThreshold,
                         ::testing::Values(ThresholdCase{{50, 200, 50, 200}, 50},       // every t in 50..199 ties
                                           ThresholdCase{{7, 7, 7}, 0},                 // one grey value
                                           ThresholdCase{{}, 0},                        // no pixels
                                           ThresholdCase{{0, 0, 0, 10, 100, 100}, 10},  // 0, 0, 0, 10 | 100, 100
                                           ThresholdCase{{0, 90, 100, 110, 250, 255}, 110}),
                         otsu_threshold_name);

// Inside a 20 x 6 page: the left half 50, the right half 200 (t = 50).
BasicImage split_page(int width, int height) {
    BasicImage page(height, width, common::IMAGE_GRAY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) page.set_pixel(x, y, x < width / 2 ? 50 : 200);
    return page;
}

bool on_frame(const common::Image& image, int x, int y) {
    return x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
}

TEST(OtsuBinarization, DefaultsMakeDarkPixelsAndTheFrameBlack) {
    const BasicImage page = split_page(20, 6);
    BasicImage output;
    OtsuBinarization otsu(&page, &output);
    ASSERT_TRUE(otsu.run_binarization());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(output.get_pixel(x, y), on_frame(page, x, y) || x < 10 ? 1u : 0u) << x << ", " << y;
    EXPECT_TRUE(test_pages::padding_clear(output));
}

TEST(OtsuBinarization, WithoutInversionBrightPixelsAreBlackAndTheFrameClear) {
    const BasicImage page = split_page(20, 6);
    BasicImage output;
    OtsuBinarization otsu(&page, &output);
    otsu.invert_ = false;
    otsu.despeckle_ = false;
    ASSERT_TRUE(otsu.run_binarization());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(output.get_pixel(x, y), !on_frame(page, x, y) && x >= 10 ? 1u : 0u) << x << ", " << y;
    EXPECT_TRUE(test_pages::padding_clear(output));
}

// Each row: page width, height, single grey value, whether the interior comes out black.
struct FlatCase {
    int width, height;
    unsigned value;
    bool interior_black;
};

class OtsuFlatPage : public ::testing::TestWithParam<FlatCase> {};

TEST_P(OtsuFlatPage, ThresholdZeroLeavesTheFrameBlack) {
    const FlatCase c = GetParam();
    BasicImage page(c.height, c.width, common::IMAGE_GRAY);
    std::memset(page.data(), static_cast<int>(c.value), page.size_in_bytes());
    BasicImage output;
    OtsuBinarization otsu(&page, &output);
    ASSERT_TRUE(otsu.run_binarization());
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(output.get_pixel(x, y), on_frame(page, x, y) || c.interior_black ? 1u : 0u) << x << ", " << y;
    EXPECT_TRUE(test_pages::padding_clear(output));
}

std::string otsu_flat_page_name(const ::testing::TestParamInfo<FlatCase>& info) {
    const FlatCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Value", c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, OtsuFlatPage,
                         ::testing::Values(FlatCase{37, 9, 120, false}, FlatCase{37, 9, 0, true},
                                           FlatCase{2, 7, 120, true},  // no interior: all frame
                                           FlatCase{45, 2, 120, true}),
                         otsu_flat_page_name);

TEST(OtsuBinarization, NoInteriorWithoutInversionIsAllClear) {
    BasicImage page(2, 45, common::IMAGE_GRAY);
    std::memset(page.data(), 0, page.size_in_bytes());
    BasicImage output;
    OtsuBinarization otsu(&page, &output);
    otsu.invert_ = false;
    ASSERT_TRUE(otsu.run_binarization());
    for (unsigned i = 0; i < output.size_in_bytes(); ++i) ASSERT_EQ(output.data()[i], 0) << i;
}

// The threshold from a plain histogram and the between-class variance of every t.
unsigned char reference_threshold(const std::vector<unsigned char>& pixels) {
    double histogram[256] = {};
    for (unsigned char v : pixels) histogram[v] += 1.0;
    double total = 0.0, sum = 0.0;
    for (int t = 0; t < 256; ++t) {
        total += histogram[t];
        sum += t * histogram[t];
    }
    const double mean = total != 0.0 ? sum / total : 0.0;
    double w0 = 0.0, s0 = 0.0, best = 0.0;
    unsigned char threshold = 0;
    for (int t = 0; t < 256; ++t) {
        w0 += histogram[t];
        s0 += t * histogram[t];
        const double w1 = total - w0;
        const double d0 = (w0 != 0.0 ? s0 / w0 : 0.0) - mean;
        const double d1 = (w1 != 0.0 ? (sum - s0) / w1 : 0.0) - mean;
        const double v = w0 * (d0 * d0) + w1 * (d1 * d1);
        if (v > best) {
            best = v;
            threshold = static_cast<unsigned char>(t);
        }
    }
    return threshold;
}

class OtsuPages : public ::testing::TestWithParam<int> {};

// Random two-tone pages of each width: the threshold is the plain histogram's, and the
// output is black exactly on the frame and at or below it, its padding clear.
TEST_P(OtsuPages, ThresholdAndOutputOfThePlainRule) {
    const int width = GetParam();
    std::mt19937 random(static_cast<unsigned>(width) * 3u);
    const int height = 1 + static_cast<int>(random() % 19);
    BasicImage page(height, width, common::IMAGE_GRAY);
    for (std::uint32_t i = 0; i < page.size_in_bytes(); ++i)
        page.data()[i] = static_cast<unsigned char>(random() % 3 == 0 ? 40 + random() % 50 : 150 + random() % 80);
    const std::vector<unsigned char> pixels(page.data(), page.data() + page.size_in_bytes());
    const unsigned char expected = reference_threshold(pixels);
    unsigned char t = 0;
    OtsuBinarization::obtain_threshold(page, t);
    ASSERT_EQ(t, expected);
    BasicImage output(height, width, common::IMAGE_BINARY);
    std::memset(output.data(), 0xA5, output.size_in_bytes());
    OtsuBinarization otsu(&page, &output);
    otsu.despeckle_ = false;
    ASSERT_TRUE(otsu.run_binarization());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(output.get_pixel(x, y), on_frame(page, x, y) || page.get_pixel(x, y) <= t ? 1u : 0u)
                << x << ", " << y;
    EXPECT_TRUE(test_pages::padding_clear(output));
}

INSTANTIATE_TEST_SUITE_P(Widths, OtsuPages, ::testing::ValuesIn(kernel_widths::widths()), kernel_widths::name);

}  // namespace
