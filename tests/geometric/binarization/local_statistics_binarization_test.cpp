/*
 * Runs the window statistics and the textbook Sauvola and Wolf binarizations on small generated
 * pages and compares them with a plain reference that sums each window pixel by pixel. The
 * reference moments go into the threshold formula written out in the test, and a pixel must come
 * out black exactly when its grey lies below that threshold. Near the page's edge the two parts
 * differ: the statistics cut the window to the page, while the binarizers reuse the threshold of
 * the nearest pixel with a full window. Options such as the window size are set on the object
 * before its run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "geometric/binarization/local_statistics.h"
#include "geometric/binarization/sauvola_binarization_original.h"
#include "geometric/binarization/wolf_binarization_original.h"
#include "support/case_names.h"
#include "support/test_pages.h"

namespace {

using common::BasicImage;
using geometric::SauvolaBinarizationOriginal;
using geometric::WolfBinarizationOriginal;

// Mean and deviation of the window cut to the page, summed pixel by pixel.
struct Moments {
    double mean, deviation;
};

// The window reaches wx / 2 and wy / 2 pixels to either side of (x, y), so an even size would
// cover one pixel more than it names; the tests pass odd sizes. The centre must lie on the page,
// since n could otherwise stay 0.
Moments window_moments(const common::Image& grey, int x, int y, int wx, int wy) {
    double sum = 0, square = 0, n = 0;
    for (int r = std::max(0, y - wy / 2); r <= std::min(grey.height() - 1, y + wy / 2); ++r)
        for (int c = std::max(0, x - wx / 2); c <= std::min(grey.width() - 1, x + wx / 2); ++c) {
            const double v = grey.get_pixel(c, r);
            sum += v;
            square += v * v;
            ++n;
        }
    const double mean = sum / n;
    // In a flat window rounding can push this difference slightly below zero; the clamp in the
    // return keeps the root from becoming NaN.
    const double variance = square / n - mean * mean;
    return {mean, std::sqrt(variance < 0 ? 0 : variance)};
}

TEST(LocalStatistics, EveryWindowCutToThePage) {
    const BasicImage page = test_pages::random_grey(37, 29, 0, 255, 41);
    geometric::Image<double> mean(37, 29, 21, 9), deviation(37, 29, 21, 9), ratio(37, 29, 21, 9);
    geometric::compute_local_statistics_with_ratio(page, mean, deviation, ratio);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 37; ++x) {
            const Moments m = window_moments(page, x, y, 21, 9);
            // Sums of grey values are whole numbers that a double holds exactly, so the means must
            // agree to the last few bits. The deviation comes from subtracting close values and
            // gets an absolute tolerance instead.
            ASSERT_DOUBLE_EQ(mean.at(x, y), m.mean) << x << ", " << y;
            ASSERT_NEAR(deviation.at(x, y), m.deviation, 1e-9) << x << ", " << y;
            // Rebuilt from the computed matrices, not the reference, so their rounding does not
            // count here. The 1e-10 keeps the quotient finite where the deviation is 0.
            ASSERT_DOUBLE_EQ(ratio.at(x, y), mean.at(x, y) / (deviation.at(x, y) + 1e-10));
        }
    // At (0, 0) the 21 x 9 window keeps rows 0..4 and columns 0..10.
    double corner = 0;
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x <= 10; ++x) corner += page.get_pixel(x, y);
    // 5 rows of 11 columns: the divisor is the 55 pixels left on the page, not the 189 of a full
    // window.
    EXPECT_DOUBLE_EQ(mean.at(0, 0), corner / 55);
}

TEST(LocalStatistics, RejectsWindowsBelowOneAndMismatchedMatrices) {
    const BasicImage page = test_pages::random_grey(8, 8, 0, 255, 1);
    // zero asks for a window 0 wide; small has a 3 x 3 window but is 4 wide against a page of 8.
    geometric::Image<double> zero(8, 8, 0, 3), deviation(8, 8, 0, 3), small(4, 8, 3, 3);
    EXPECT_THROW(geometric::compute_local_statistics(page, zero, deviation), geometric::Geometricexception);
    EXPECT_THROW(geometric::compute_local_statistics(page, small, deviation), geometric::Geometricexception);
}

// Each row: page width, height, window of the textbook Sauvola run.
struct WindowCase {
    int width, height, window;
};

class TextbookSauvolaWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TextbookSauvolaWindow, FollowsTheSmallerSide) {
    const WindowCase c = GetParam();
    EXPECT_EQ(SauvolaBinarizationOriginal::window_for_page(c.width, c.height), c.window);
}

// GoogleTest needs a different name for each row, so a new row must differ in at least one of
// these numbers.
std::string textbook_sauvola_window_name(const ::testing::TestParamInfo<WindowCase>& info) {
    const WindowCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Window", c.window);
}

// The rows fit a quarter of the smaller side, rounded down, made odd by adding one and held to
// 3..51: 40 gives 10 and so 11, 203 gives 50 and so 51, 2 gives 0 and ends at 3, 2480 gives 620
// and ends at 51.
INSTANTIATE_TEST_SUITE_P(Table, TextbookSauvolaWindow,
                         ::testing::Values(WindowCase{100, 300, 25}, WindowCase{100, 120, 25}, WindowCase{40, 40, 11},
                                           WindowCase{10, 10, 3}, WindowCase{2, 9, 3}, WindowCase{204, 204, 51},
                                           WindowCase{300, 203, 51}, WindowCase{2480, 3508, 51}),
                         textbook_sauvola_window_name);

// The zone of full windows is [h, size - h - 1] on each axis; outside it a pixel takes the
// threshold of the nearest zone pixel.
int into_zone(int v, int half, int size) { return std::min(std::max(v, half), size - half - 1); }

TEST(SauvolaBinarizationOriginal, ThresholdSurfaceAndDecisions) {
    const BasicImage page = test_pages::random_grey(61, 47, 20, 240, 43);
    BasicImage output;
    SauvolaBinarizationOriginal sauvola(&page, &output);
    // Both options must be set before the run. Despeckling could change pixels after thresholding,
    // so it is off and each output pixel shows its own decision.
    sauvola.keepThresholdSurface_ = true;
    sauvola.despeckle_ = false;
    ASSERT_TRUE(sauvola.run_binarization());
    EXPECT_EQ(sauvola.windowWidth_, 11);  // 47 / 4 = 11
    EXPECT_EQ(sauvola.windowHeight_, 11);
    ASSERT_TRUE(sauvola.thresholdSurface_);
    const geometric::Image<double>& surface = *sauvola.thresholdSurface_;
    ASSERT_EQ(surface.width(), 61);
    ASSERT_EQ(surface.height(), 47);
    const double k = 0.07;
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x) {
            // With half a window of 5, pixel (0, 0) takes the window around (5, 5) and pixel (60,
            // 46) the one around (55, 41). These windows lie wholly on the page, so window_moments
            // cuts nothing off.
            const Moments m = window_moments(page, into_zone(x, 5, 61), into_zone(y, 5, 47), 11, 11);
            const double t = k * m.mean * 0.0078 * m.deviation + (1 - k) * m.mean;
            ASSERT_NEAR(surface.at(x, y), t, 1e-9) << x << ", " << y;
            // Compared with the stored surface rather than t, so a rounding difference between the
            // two cannot flip a decision. A grey equal to its threshold is white.
            ASSERT_EQ(output.get_pixel(x, y) != 0, page.get_pixel(x, y) < surface.at(x, y)) << x << ", " << y;
        }
}

// The centre (5, 5) of a 10 x 10 page (window 3) and its eight neighbours have mean 180
// and deviation 50, so with k = 0.07 its threshold is 0.07 x 180 x 0.0078 x 50 + 0.93 x 180
// = 172.314: a centre of 172 is black, one of 173 white.
TEST(SauvolaBinarizationOriginal, ThresholdOfMean180AndDeviation50) {
    struct Window {
        unsigned centre;
        unsigned neighbours[8];
    };
    const Window windows[] = {{172, {134, 112, 234, 225, 247, 164, 219, 113}},
                              {173, {253, 236, 204, 130, 175, 171, 200, 78}}};
    for (const Window& w : windows) {
        BasicImage page(10, 10, common::IMAGE_GRAY);
        std::memset(page.data(), 255, page.size_in_bytes());
        // Fills columns and rows 4 to 6 in reading order; i = 4 is the centre, and j advances on
        // the other eight. Both windows sum to 1620, hence the mean of 180.
        for (int i = 0, j = 0; i < 9; ++i) page.set_pixel(4 + i % 3, 4 + i / 3, i == 4 ? w.centre : w.neighbours[j++]);
        BasicImage output;
        SauvolaBinarizationOriginal sauvola(&page, &output);
        sauvola.keepThresholdSurface_ = true;
        sauvola.despeckle_ = false;
        ASSERT_TRUE(sauvola.run_binarization());
        EXPECT_NEAR(sauvola.thresholdSurface_->at(5, 5), 172.314, 1e-9);
        EXPECT_EQ(output.get_pixel(5, 5), w.centre == 172 ? 1u : 0u);
    }
}

TEST(WolfBinarizationOriginal, DecisionsFollowTheDarkestValueAndLargestDeviation) {
    const BasicImage page = test_pages::random_grey(50, 40, 25, 230, 47);
    BasicImage output;
    WolfBinarizationOriginal wolf(&page, &output);
    wolf.windowWidth_ = 9;
    wolf.windowHeight_ = 7;
    wolf.k_ = 0.3;
    wolf.despeckle_ = false;
    ASSERT_TRUE(wolf.run_binarization());

    // Both values belong to the whole page. The largest deviation is taken over every pixel's
    // window, including those cut at the edge, although the thresholds below come from full
    // windows alone.
    double darkest = 255, widest = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            darkest = std::min<double>(darkest, page.get_pixel(x, y));
            widest = std::max(widest, window_moments(page, x, y, 9, 7).deviation);
        }
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            const Moments m = window_moments(page, into_zone(x, 4, 50), into_zone(y, 3, 40), 9, 7);
            // Where the deviation equals the page's largest, the threshold is the mean; in a
            // flatter window it sinks towards the darkest value, by at most 0.3 of the distance.
            const double t = m.mean + 0.3 * (m.deviation / widest - 1) * (m.mean - darkest);
            if ((output.get_pixel(x, y) != 0) != (page.get_pixel(x, y) < t)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    // The formula on round numbers: half the largest deviation lowers the mean of 180 by 0.07 x
    // 0.5 x 160 = 5.6.
    EXPECT_NEAR(180 + 0.07 * (30.0 / 60 - 1) * (180 - 20), 174.4, 1e-12);
}

// Pages of one grey value, and pages smaller than the window, come out white.
class TextbookWhitePages : public ::testing::TestWithParam<int> {};

TEST_P(TextbookWhitePages, BothMethods) {
    const int side = GetParam();
    // With deviation 0 the Sauvola threshold is 0.93 of the grey, 83.7 for 90, so nothing lies
    // below it; for grey 0 the threshold is 0 and the strict comparison still gives white.
    for (const unsigned value : {0u, 90u, 255u}) {
        BasicImage flat(side, side + 3, common::IMAGE_GRAY);
        std::memset(flat.data(), static_cast<int>(value), flat.size_in_bytes());
        BasicImage a, b;
        SauvolaBinarizationOriginal sauvola(&flat, &a);
        WolfBinarizationOriginal wolf(&flat, &b);
        ASSERT_TRUE(sauvola.run_binarization());
        ASSERT_TRUE(wolf.run_binarization());
        for (unsigned i = 0; i < a.size_in_bytes(); ++i) ASSERT_EQ(a.data()[i] | b.data()[i], 0) << value;
    }
    // A noisy page narrower than Wolf's 21 x 21 window has no zone.
    const BasicImage narrow = test_pages::random_grey(side, 20, 0, 255, 3);
    BasicImage c;
    WolfBinarizationOriginal wolf(&narrow, &c);
    // For side 30 it is the height of 20 that leaves no zone: rows would have to run from 10 to 20
    // - 10 - 1 = 9.
    ASSERT_TRUE(wolf.run_binarization());
    for (unsigned i = 0; i < c.size_in_bytes(); ++i) ASSERT_EQ(c.data()[i], 0);
}

std::string textbook_white_pages_name(const ::testing::TestParamInfo<int>& info) {
    const int& c = info.param;
    return case_names::join("Case", c);
}

INSTANTIATE_TEST_SUITE_P(Sides, TextbookWhitePages, ::testing::Values(5, 30), textbook_white_pages_name);

TEST(WolfBinarizationOriginal, WindowBelowOneThrows) {
    const BasicImage page = test_pages::random_grey(30, 30, 0, 255, 9);
    BasicImage output;
    WolfBinarizationOriginal wolf(&page, &output);
    // The assignment itself is accepted; the window is checked when the run starts using it.
    wolf.windowWidth_ = 0;
    EXPECT_THROW(wolf.run_binarization(), geometric::Geometricexception);
}

}  // namespace
