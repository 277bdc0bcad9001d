/*
 * Checks global thresholding of grey pages into 1-bit pages, from the threshold alone up to whole
 * runs. A run gets its input and output by pointer, has its flags set between construction and
 * run_binarization, and is judged afterwards by the output bits and the working grey copy. Small
 * hand-made pages fix the rules: a pixel at or below the threshold counts as dark, and the
 * outermost ring of pixels ignores its grey value. Random pages then compare the same results with
 * a plain histogram search, for three ways of storing one page.
 */
#include "geometric/binarization/otsu_binarization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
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
    // Starts at a value that no row expects, so a call that leaves t untouched fails even where
    // the answer is 0.
    unsigned char t = 99;
    EXPECT_EQ(OtsuBinarization::otsu_threshold(c.values.data(), 1, static_cast<int>(c.values.size()), t), 0);
    EXPECT_EQ(t, c.threshold);
    if (!c.values.empty()) {
        // The constructor takes height before width, while set_pixel and get_pixel take x before
        // y. With a single row the page's bytes are one run in the order of the values, so one
        // memcpy fills it.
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

// Worked row 0, 0, 0, 10, 100, 100, with mean 35: t = 0 gives 3 x 35² + 3 x 35² = 7350, and t = 10
// gives 4 x 32.5² + 2 x 65² = 12675. Every t from 10 to 99 splits the pixels the same way, and the
// first one is expected.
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

// A page at most two pixels wide or high lies wholly on the frame, so it has no pixel that the
// threshold decides.
bool on_frame(const common::Image& image, int x, int y) {
    return x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
}

TEST(OtsuBinarization, DefaultsMakeDarkPixelsAndTheFrameBlack) {
    // Half the pixels are 50 and half are 200, as in the first threshold row, so t is 50 and x <
    // 10 means the same as "at or below the threshold".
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
    // The page expected here is the exact complement of the inverted one: a bit is set where a
    // pixel is neither on the frame nor dark.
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
    // One grey value gives zero variance at every t, so the threshold stays 0. Grey 120 lies above
    // it and leaves the interior clear; grey 0 is equal to it and comes out black.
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
    // Compares whole bytes rather than pixels, so the padding bits must be zero too. Grey 0 would
    // count as dark, but on a page two rows high each pixel is frame, and the frame is clear
    // without inversion.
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
    // The total is 0 for an empty page; the guard keeps the mean a number, so that no t beats 0
    // and the threshold stays 0.
    const double mean = total != 0.0 ? sum / total : 0.0;
    double w0 = 0.0, s0 = 0.0, best = 0.0;
    unsigned char threshold = 0;
    for (int t = 0; t < 256; ++t) {
        w0 += histogram[t];
        s0 += t * histogram[t];
        const double w1 = total - w0;
        // An empty side has no mean of its own. It is given 0 instead of a division by zero, and
        // its weight of 0 then removes the term from the variance.
        const double d0 = (w0 != 0.0 ? s0 / w0 : 0.0) - mean;
        const double d1 = (w1 != 0.0 ? (sum - s0) / w1 : 0.0) - mean;
        const double v = w0 * (d0 * d0) + w1 * (d1 * d1);
        // The strict comparison keeps the first of several equal maxima. With >= the page 50, 200,
        // 50, 200 would give 199 instead of 50.
        if (v > best) {
            best = v;
            threshold = static_cast<unsigned char>(t);
        }
    }
    return threshold;
}

// A grey page of another implementation: rows stride bytes apart, the bytes between them dirty
// (0 and 255 by turns, which would move any threshold they entered).
class RowsApart : public common::Image {
public:
    RowsApart(const BasicImage& pixels, int stride)
        : width_(pixels.width()),
          height_(pixels.height()),
          stride_(stride),
          bytes_(static_cast<std::size_t>(stride) * pixels.height()) {
        // The dirt goes in first and the pixels over it, so just the stride - width bytes at the
        // end of each row stay dirty. The stride must be at least the width, or the rows would
        // overlap.
        for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = i % 2 == 0 ? 0 : 255;
        for (int y = 0; y < height_; ++y) std::memcpy(row(y), pixels.row(y), static_cast<std::size_t>(width_));
    }
    int height() const override { return height_; }
    int width() const override { return width_; }
    int bytes_per_line() const override { return stride_; }
    // The two resolutions differ from each other, so a working copy that swapped them would fail
    // the comparison.
    int x_resolution() const override { return 240; }
    int y_resolution() const override { return 180; }
    common::ImageType image_type() const override { return common::IMAGE_GRAY; }
    // The interface has a const row() that returns a writable pointer, hence the const_cast.
    // get_pixel and set_pixel both go through it, so the stride is applied in one place.
    unsigned char* row(int y) const override {
        return const_cast<unsigned char*>(bytes_.data()) + static_cast<std::size_t>(stride_) * y;
    }
    unsigned int get_pixel(int x, int y) const override { return row(y)[x]; }
    void set_pixel(int x, int y, unsigned int v) override { row(y)[x] = static_cast<unsigned char>(v); }

private:
    int width_, height_, stride_;
    std::vector<unsigned char> bytes_;
};

class OtsuPages : public ::testing::TestWithParam<int> {};

// Random two-tone pages of each width, given as an image of the library, as a host's buffer
// whose stride is wider than the width and that goes on past the pixels, and as rows that lie
// apart: the threshold is the plain histogram's; with the defaults the output is black exactly
// on the frame and at or below it, without inversion exactly inside the frame and above it,
// its padding clear in both; the working copy holds the page's pixels in unpadded rows.
TEST_P(OtsuPages, ThresholdOutputAndWorkingCopyOfThePlainRule) {
    const int width = GetParam();
    // Seeding from the width gives each width its own page and the same page on every run, so a
    // failure can be repeated.
    std::mt19937 random(static_cast<unsigned>(width) * 3u);
    const int height = 1 + static_cast<int>(random() % 19);
    BasicImage page(height, width, common::IMAGE_GRAY);
    // About a third of the pixels are dark, 40 to 89, and the others bright, 150 to 229, so a row
    // of any length mixes values from both sides of the gap.
    for (std::uint32_t i = 0; i < page.size_in_bytes(); ++i)
        page.data()[i] = static_cast<unsigned char>(random() % 3 == 0 ? 40 + random() % 50 : 150 + random() % 80);
    const std::vector<unsigned char> pixels(page.data(), page.data() + page.size_in_bytes());
    const unsigned char expected = reference_threshold(pixels);
    unsigned char t = 0;
    OtsuBinarization::obtain_threshold(page, t);
    ASSERT_EQ(t, expected);

    const int stride = width + 5;
    // The pixels are copied in without gaps, width bytes per row, although the stride passed on is
    // width + 5. The checks below expect the very same page, so reading this buffer in steps of
    // the stride would fail, and so would counting the 255s at its end.
    std::vector<unsigned char> host(static_cast<std::size_t>(stride) * height, 255);  // 255 past the pixels
    std::memcpy(host.data(), pixels.data(), pixels.size());
    const BasicImage wrapped(host.data(), width, height, stride, common::IMAGE_GRAY, 200, 100);
    const RowsApart apart(page, stride);
    const std::pair<const char*, const common::Image*> inputs[] = {{"library image", &page},
                                                                   {"host buffer", &wrapped},
                                                                   {"rows apart", &apart}};
    for (const auto& [name, input] : inputs) {
        for (const bool invert : {true, false}) {
            SCOPED_TRACE(std::string(name) + (invert ? ", inverted" : ", not inverted"));
            BasicImage output(height, width, common::IMAGE_BINARY);
            // The output starts full of set and clear bits, so a pixel or padding bit that the run
            // fails to settle shows up instead of passing as a lucky zero.
            std::memset(output.data(), 0xA5, output.size_in_bytes());
            OtsuBinarization otsu(input, &output);
            otsu.despeckle_ = false;
            otsu.invert_ = invert;
            ASSERT_TRUE(otsu.run_binarization());
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool at_most = page.get_pixel(x, y) <= t;
                    const bool black = invert ? on_frame(page, x, y) || at_most : !on_frame(page, x, y) && !at_most;
                    ASSERT_EQ(output.get_pixel(x, y), black ? 1u : 0u) << x << ", " << y;
                }
            EXPECT_TRUE(test_pages::padding_clear(output));

            BasicImage* working = nullptr;
            // Asked for after the run, so the comparison also shows that binarizing has left the
            // grey values of the working copy as they were.
            otsu.obtain_grayscale_img(&working);
            ASSERT_NE(working, nullptr);
            EXPECT_EQ(working->image_type(), common::IMAGE_GRAY);
            EXPECT_EQ(working->bytes_per_line(), width);
            EXPECT_EQ(working->x_resolution(), input->x_resolution());
            EXPECT_EQ(working->y_resolution(), input->y_resolution());
            // A fatal check, because the next line reads pixels.size() bytes from the working copy
            // and would run past the end of a smaller one.
            ASSERT_EQ(working->size_in_bytes(), pixels.size());
            EXPECT_EQ(std::vector<unsigned char>(working->data(), working->data() + pixels.size()), pixels);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, OtsuPages, ::testing::ValuesIn(kernel_widths::widths()), kernel_widths::name);

}  // namespace
