/*
 * Checks local thresholding, where each pixel is compared with a limit drawn from the mean and
 * deviation of a window around it. The parts are tested first: the window clamp, the tables of
 * square roots and the smoothing. Whole pages are then compared with a slow reference that sums
 * each window pixel by pixel, and the fastest and plain kernels with each other. Parameters are
 * set in sauvolaPara_ before run_binarization. Smoothing is on unless switched off and changes the
 * grey values ahead of the decision, so tests that predict single pixels turn it off.
 */
#include "geometric/binarization/sauvola_binarization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "common/image/kernel_path.h"
#include "geometric/binarization/quick_sauvola_worker.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"
#include "support/test_pages.h"

namespace {

using common::BasicImage;
using geometric::QuickSauvolaWorker;
using geometric::SauvolaBinarization;

// Each row: page width, height, requested window, window used.
struct WindowCase {
    int width, height, requested, used;
};

class SauvolaWindow : public ::testing::TestWithParam<WindowCase> {};

// The window may be at most the smaller side divided by 11, rounded down: 200 / 11 gives 18, and
// 384 / 11 gives 34 where 385 still allows 35. A quotient below 2 is raised to 2, as for heights
// 20 and 10.
TEST_P(SauvolaWindow, ClampsToElevenWindowsAcrossTheSmallerSide) {
    const WindowCase c = GetParam();
    EXPECT_EQ(QuickSauvolaWorker::used_window(c.requested, c.width, c.height), c.used);
}

std::string sauvola_window_name(const ::testing::TestParamInfo<WindowCase>& info) {
    const WindowCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Requested", c.requested);
}

INSTANTIATE_TEST_SUITE_P(Table, SauvolaWindow,
                         ::testing::Values(WindowCase{300, 200, 35, 18}, WindowCase{100, 20, 35, 2},
                                           WindowCase{100, 10, 35, 2}, WindowCase{385, 400, 35, 35},
                                           WindowCase{384, 400, 35, 34}, WindowCase{2480, 3508, 35, 35}),
                         sauvola_window_name);

TEST(SauvolaRootTables, HoldRootsRoundedDownToThousandths) {
    const BasicImage page(4, 4, common::IMAGE_GRAY);
    BasicImage output;
    BasicImage grey(page);
    // The constructor alone fills the three root tables, so they can be read without binarizing
    // anything. The reference test below relies on this as well.
    const QuickSauvolaWorker worker(&grey, &output);
    // The tables get coarser as the variance grows: steps of 0.1 from 0 to 100, steps of 2 from
    // 100 to 1000, steps of 10 from 1000 on. Entry 150 of the high table thus stands for 1000 +
    // 1500 = 2500, whose root is 50.
    ASSERT_EQ(worker.rootsLow_.size(), 1001u);
    ASSERT_EQ(worker.rootsMid_.size(), 451u);
    ASSERT_EQ(worker.rootsHigh_.size(), 1540u);
    EXPECT_EQ(worker.rootsLow_[3], 0.547f);
    EXPECT_EQ(worker.rootsLow_[1000], 10.0f);
    EXPECT_EQ(worker.rootsMid_[1], 10.099f);
    EXPECT_EQ(worker.rootsHigh_[0], 31.622f);
    EXPECT_EQ(worker.rootsHigh_[150], 50.0f);
    EXPECT_EQ(worker.rootsHigh_[779], 93.755f);
    EXPECT_EQ(worker.rootsHigh_[901], 100.05f);
    EXPECT_EQ(worker.rootsHigh_[1539], 128.0f);

    // The slack of 1e-5 allows for storing the entry as a float, whose neighbours lie about 8e-6
    // apart just below 128.
    auto within_a_thousandth_below = [](float entry, double root) {
        return entry <= root + 1e-5 && entry > root - 0.001 - 1e-5;
    };
    for (int i = 0; i <= 1000; ++i)
        EXPECT_TRUE(within_a_thousandth_below(worker.rootsLow_[i], std::sqrt(i / 10.0))) << i;
    for (int i = 0; i <= 450; ++i)
        EXPECT_TRUE(within_a_thousandth_below(worker.rootsMid_[i], std::sqrt(100.0 + 2 * i))) << i;
    // The last entry is held at 128, while the root of 1000 + 15390 is about 128.02, so the loop
    // stops before it.
    for (int i = 0; i < 1539; ++i) {
        // These two entries are 93.755 and 100.05, a hair above the roots of 8790 and 10010, where
        // rounding down would give 93.754 and 100.049. Their exact values are checked above
        // instead.
        if (i == 779 || i == 901) continue;
        EXPECT_TRUE(within_a_thousandth_below(worker.rootsHigh_[i], std::sqrt(1000.0 + 10 * i))) << i;
    }

    // Variance -> table: up to 100 low, up to 1000 middle, beyond the high table.
    EXPECT_EQ(worker.table_root(-3.0f), 0.0f);
    EXPECT_EQ(worker.table_root(100.0f), 10.0f);
    EXPECT_EQ(worker.table_root(100.5f), worker.rootsMid_[0]);
    EXPECT_EQ(worker.table_root(1000.0f), worker.rootsMid_[450]);
    EXPECT_EQ(worker.table_root(2500.0f), 50.0f);
    // 16256.25 is 127.5 squared, the largest variance that byte values can have (half 0, half
    // 255). (16256.25 - 1000) / 10 is 1525.6 and entry 1526 is expected, so this index is not
    // simply cut off.
    EXPECT_EQ(worker.table_root(16256.25f), worker.rootsHigh_[1526]);
}

// Pixel (0, 0) lies outside its own window (rows and columns 1 to 2 on a 44 x 44 page, where
// the window is 4): 130, 230 / 230, 130 give m = 180 and var = 2500, so with k = 0.2 the
// threshold is trunc((50 x 0.2 / 128 + 0.8) x 180) = 158.
TEST(SauvolaBinarization, ThresholdFromTheMarginTables) {
    // The two values sit on either side of the limit: 158 equals the threshold and is black, 159
    // is just above it and white.
    for (const unsigned value : {158u, 159u}) {
        BasicImage page(44, 44, common::IMAGE_GRAY);
        // Everything outside the four window pixels is 255, so a window that reached one row or
        // column too far would raise the mean and move the threshold.
        std::memset(page.data(), 255, page.size_in_bytes());
        page.set_pixel(0, 0, value);
        page.set_pixel(1, 1, 130);
        page.set_pixel(2, 1, 230);
        page.set_pixel(1, 2, 230);
        page.set_pixel(2, 2, 130);
        BasicImage output;
        SauvolaBinarization sauvola(&page, &output);
        // Smoothing would average pixel (0, 0) and its neighbours before the decision, and the
        // numbers worked out above would no longer hold.
        sauvola.sauvolaPara_.smoothing_ = false;
        ASSERT_TRUE(sauvola.run_binarization());
        EXPECT_EQ(output.get_pixel(0, 0), value == 158u ? 1u : 0u) << value;
    }
}

TEST(SauvolaBinarization, FlatRegionWhiteDarkPixelsBlackBrightPixelsWhite) {
    BasicImage page(100, 100, common::IMAGE_GRAY);
    std::memset(page.data(), 150, page.size_in_bytes());
    page.set_pixel(50, 50, 40);
    for (int y = 19; y <= 21; ++y)
        for (int x = 69; x <= 71; ++x) page.set_pixel(x, y, 30);
    page.set_pixel(70, 20, 210);
    BasicImage output;
    SauvolaBinarization sauvola(&page, &output);
    sauvola.sauvolaPara_.smoothing_ = false;
    sauvola.despeckle_ = false;
    ASSERT_TRUE(sauvola.run_binarization());
    int black = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) black += static_cast<int>(output.get_pixel(x, y));
    EXPECT_EQ(output.get_pixel(50, 50), 1u);
    EXPECT_EQ(output.get_pixel(70, 20), 0u);
    EXPECT_EQ(output.get_pixel(69, 19), 1u);
    // One lone pixel and the eight around the bright centre. The deviation of bytes is at most
    // 127.5, so s x k / 128 stays below k and the threshold below the window mean; the 150s next
    // to the dark pixels therefore stay white.
    EXPECT_EQ(black, 1 + 8);

    BasicImage* working = nullptr;
    sauvola.obtain_grayscale_img(&working);
    // Byte equality holds only because smoothing is off; with it on, the working copy would hold
    // averaged values around the dark pixels.
    EXPECT_EQ(std::memcmp(working->data(), page.data(), page.size_in_bytes()), 0);  // not smoothed
}

TEST(SauvolaBinarization, PaddingBitsStayClear) {
    BasicImage page(30, 45, common::IMAGE_GRAY);
    // On a flat page of 10 the window threshold would be 0.8 x 10 = 8 and leave everything white;
    // the pixels come out black through the dark limit. Smoothing leaves a flat page unchanged.
    // With all 45 pixels of a row set, a write of whole bytes would spill into the padding.
    std::memset(page.data(), 10, page.size_in_bytes());
    BasicImage output;
    SauvolaBinarization sauvola(&page, &output);
    ASSERT_TRUE(sauvola.run_binarization());
    EXPECT_EQ(output.get_pixel(44, 29), 1u);
    EXPECT_TRUE(test_pages::padding_clear(output));
}

TEST(SauvolaBinarization, NegativeSmoothingWeightThrowsBeforeWriting) {
    const BasicImage page = test_pages::random_grey(60, 60, 0, 255, 3);
    BasicImage output;
    SauvolaBinarization sauvola(&page, &output);
    // The weight is read by the smoothing step, which is on by default, so nothing else has to be
    // set to reach the exception.
    sauvola.sauvolaPara_.smoothWeight_ = -1;
    try {
        sauvola.run_binarization();
        FAIL() << "no exception";
    } catch (const geometric::Geometricexception& e) {
        EXPECT_STREQ(e.what(), "Wrong weighting parameter for smoothing");
    }
    // Passes for an output that still has no bytes as well as for one already allocated and
    // zeroed; any bit set before the exception fails.
    for (unsigned i = 0; i < output.size_in_bytes(); ++i) ASSERT_EQ(output.data()[i], 0) << i;
}

// Each row: page width and height, and whether " The window size is too large" is thrown.
struct FitCase {
    int width, height;
    bool throws;
};

class SauvolaWindowFit : public ::testing::TestWithParam<FitCase> {};

// A smaller side under 33 gets the window 2 when 35 is requested. Four rows are then just enough,
// while three rows, a single pixel and an empty page throw.
TEST_P(SauvolaWindowFit, ThrowsOnlyWhenNoRingFits) {
    const FitCase c = GetParam();
    const BasicImage page = test_pages::random_grey(c.width, c.height, 0, 255, 5);
    BasicImage output;
    SauvolaBinarization sauvola(&page, &output);
    if (!c.throws) {
        EXPECT_TRUE(sauvola.run_binarization());
        return;
    }
    try {
        sauvola.run_binarization();
        FAIL() << "no exception";
    } catch (const geometric::Geometricexception& e) {
        // The leading space belongs to the message and is compared with the rest.
        EXPECT_STREQ(e.what(), " The window size is too large");
    }
}

std::string sauvola_window_fit_name(const ::testing::TestParamInfo<FitCase>& info) {
    const FitCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height);
}

INSTANTIATE_TEST_SUITE_P(Table, SauvolaWindowFit,
                         ::testing::Values(FitCase{100, 20, false}, FitCase{100, 10, false}, FitCase{100, 4, false},
                                           FitCase{100, 3, true}, FitCase{1, 1, true}, FitCase{0, 0, true}),
                         sauvola_window_fit_name);

// ---- The whole page against a plain reference ------------------------------------------

// The decision for every pixel, its window summed pixel by pixel: top and bottom bands and
// the side zones of the middle band take the tables, the centre an exact root.
std::vector<bool> reference_decisions(const BasicImage& grey, const QuickSauvolaWorker& tables, int w, float k,
                                      int dark, int bright, bool wide) {
    const int W = grey.width(), H = grey.height();
    // The window rounded up to an even number. On the 70 x 64 page a requested 7 is first clamped
    // to 64 / 11 = 5, so this becomes 6.
    const int even = w + w % 2;
    int v = wide ? w : even, B = wide ? 4 * w : even;
    // A wide margin needs room for two borders. On the 100 x 10 page w is 2 and B would be 8, but
    // 10 < 16, so both the window and the margin fall back to 2.
    if (wide && std::min(W, H) < 2 * B) v = B = even;
    const int half = v / 2, M = B / 2;
    std::vector<bool> black(static_cast<std::size_t>(W) * H, false);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int p = static_cast<int>(grey.get_pixel(x, y));
            bool is_black = false;
            // Both limits settle a pixel without a window: below dark it is black, above bright
            // white. A pixel equal to either limit still goes through the window.
            if (p < dark) {
                is_black = true;
            } else if (p <= bright) {
                int a, b, c, d;
                bool exact = false;
                // The bottom band is one row deeper than the top one. With H = 50 and M = 8 the
                // top takes rows 0 to 7 and the bottom rows 41 to 49.
                if (y < M || y > H - M - 2) {
                    a = std::max(0, y - half), b = std::min(H - 1, y + half);
                    c = std::max(0, x - half), d = std::min(W - 1, x + half);
                } else if (x < M) {
                    // The rows need no clipping here, since M is at least half. The columns run
                    // from 1 to x + half however far x is from the edge, so at x = 0 the window
                    // leaves out the pixel's own column.
                    a = y - half, b = y + half, c = 0, d = x + half;
                } else if (x >= W - M) {
                    // Not the mirror image of the left zone: these windows start at the pixel's
                    // own column and run to the right edge.
                    a = y - half, b = y + half, c = x - 1, d = W - 1;
                } else {
                    // Adding v instead of half keeps an odd window at its full size. With v = 7
                    // and half = 3 the centre sums rows y - 2 to y + 4, seven of them, while a
                    // margin window sums only six.
                    a = y - half, b = y - half + v, c = x - half, d = x - half + v;
                    exact = true;
                }
                // Row a and column c are excluded and b and d included, as when four corners of an
                // integral image are subtracted, so n is exactly the number of pixels summed. It
                // is 0 in the margins for window 1, and such pixels stay white.
                const int n = (b - a) * (d - c);
                if (n > 0) {
                    std::uint64_t sum = 0, square = 0;
                    for (int r = a + 1; r <= b; ++r)
                        for (int col = c + 1; col <= d; ++col) {
                            const std::uint64_t q = grey.get_pixel(col, r);
                            sum += q;
                            square += q * q;
                        }
                    // The steps stay in single precision; in double a value close to a whole
                    // number could be cut to the other side of it and turn the pixel.
                    const float m = static_cast<float>(sum) / static_cast<float>(n);
                    const float var = static_cast<float>(square) / static_cast<float>(n) - m * m;
                    // Rounding can leave a variance slightly below zero on even areas. The exact
                    // root takes its absolute value, while table_root answers 0 for negative
                    // input.
                    const float s = exact ? static_cast<float>(std::sqrt(static_cast<double>(std::fabs(var))))
                                          : tables.table_root(var);
                    is_black = p <= static_cast<int>((s * k / 128.0f + (1.0f - k)) * m);
                }
            }
            black[static_cast<std::size_t>(y) * W + x] = is_black;
        }
    }
    return black;
}

// Each row: page width and height, window, wide margin, k, dark and bright limits.
struct PageCase {
    int width, height, window;
    bool wide;
    float k;
    int dark, bright;
};

class SauvolaAgainstReference : public ::testing::TestWithParam<PageCase> {};

TEST_P(SauvolaAgainstReference, EveryPixelDecidedByItsZoneWindow) {
    const PageCase c = GetParam();
    // Grey values from 30 to 235 fall below, between and above the limits of 50 and 200, so the
    // three kinds of decision occur on one page.
    const BasicImage page = test_pages::random_grey(c.width, c.height, 30, 235, 11u + c.width);
    BasicImage output;
    SauvolaBinarization sauvola(&page, &output);
    sauvola.sauvolaPara_.smoothing_ = false;
    sauvola.sauvolaPara_.windowSize_ = c.window;
    sauvola.sauvolaPara_.wideMargin_ = c.wide;
    sauvola.sauvolaPara_.k_ = c.k;
    sauvola.sauvolaPara_.darkLimit_ = c.dark;
    sauvola.sauvolaPara_.brightLimit_ = c.bright;
    sauvola.despeckle_ = false;
    ASSERT_TRUE(sauvola.run_binarization());

    BasicImage scratch(page);
    BasicImage unused;
    // Serves only for its root tables, which the reference shares with the code under test; their
    // contents are checked separately above. It gets its own copy of the page so that the page
    // stays untouched.
    const QuickSauvolaWorker tables(&scratch, &unused);
    // The reference expects a window already clamped, so a request of 35 on the 60 x 50 page must
    // become 50 / 11 = 4 first.
    const int w = QuickSauvolaWorker::used_window(c.window, c.width, c.height);
    // The low byte is what counts for the limits: 300 & 0xFF is 44 and 456 & 0xFF is 200.
    const std::vector<bool> expected =
        reference_decisions(page, tables, w, c.k, c.dark & 0xFF, c.bright & 0xFF, c.wide);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if ((output.get_pixel(x, y) != 0) != expected[static_cast<std::size_t>(y) * c.width + x]) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(test_pages::padding_clear(output));
}

std::string sauvola_against_reference_name(const ::testing::TestParamInfo<PageCase>& info) {
    const PageCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Window", c.window, c.wide ? "Wide" : "Narrow", "K",
                            c.k, "Dark", c.dark, "Bright", c.bright);
}

INSTANTIATE_TEST_SUITE_P(Table, SauvolaAgainstReference,
                         ::testing::Values(PageCase{60, 50, 35, true, 0.2f, 50, 200},   // window 4, wide margin
                                           PageCase{130, 90, 8, true, 0.2f, 50, 200},   // window 8 kept
                                           PageCase{131, 91, 7, true, 0.3f, 60, 190},   // odd window
                                           PageCase{70, 64, 7, false, 0.2f, 50, 200},   // narrow margin, v = 8
                                           PageCase{100, 10, 35, true, 0.2f, 50, 200},  // falls back to B = 2
                                           PageCase{33, 30, 1, true, 0.2f, 50, 200},  // window 1: empty margin windows
                                           PageCase{90, 80, 5, true, 0.1f, 300, 456}),
                         sauvola_against_reference_name);  // limits taken by their low byte

// ---- Smoothing against a plain reference ------------------------------------------------

void reference_smoothing(BasicImage& page, int weight) {
    const BasicImage original(page);
    const int W = page.width(), H = page.height();
    // P reads the page while it is being overwritten and O the untouched copy. The corners and
    // side columns use P and so pick up neighbours smoothed earlier in the same pass; the top edge
    // and the interior use O. Changing the loop order or mixing the two would change the result.
    auto P = [&](int x, int y) { return static_cast<int>(page.get_pixel(x, y)); };
    auto O = [&](int x, int y) { return static_cast<int>(original.get_pixel(x, y)); };
    // The last row is never written, only read as the neighbour of the row above it.
    for (int y = 0; y + 1 < H; ++y) {
        for (int x = 0; x < W; ++x) {
            int value;
            if (y == 0) {
                if (x == 0) value = (3 * P(0, 0) + P(1, 0) + P(0, 1) + P(1, 1)) / 6;
                else if (x == W - 1) value = (3 * P(x, 0) + P(x - 1, 0) + P(x - 1, 1) + P(x, 1)) / 6;
                else value = (5 * O(x, 0) + O(x - 1, 0) + O(x + 1, 0) + O(x - 1, 1) + O(x, 1) + O(x + 1, 1)) / 10;
            } else if (x == 0) {
                value = (5 * P(0, y) + P(0, y - 1) + P(1, y - 1) + P(1, y) + P(0, y + 1) + P(1, y + 1)) / 10;
            } else if (x == W - 1) {
                value =
                    (5 * P(x, y) + P(x - 1, y) + P(x - 1, y - 1) + P(x, y - 1) + P(x, y + 1) + P(x - 1, y + 1)) / 10;
            } else {
                // The loop below adds the centre once more, so it counts weight + 1 times and the
                // divisor is weight + 9. With weight 2, a centre of 200 and neighbours of 100 the
                // result is (400 + 200 + 800) / 11 = 127.
                long long sum = static_cast<long long>(weight) * O(x, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) sum += O(x + dx, y + dy);
                value = static_cast<int>(sum / (weight + 9LL));
            }
            page.set_pixel(x, y, static_cast<unsigned>(value));
        }
    }
}

// Each row: page width and height, centre weight.
struct SmoothCase {
    int width, height, weight;
};

class SauvolaSmoothing : public ::testing::TestWithParam<SmoothCase> {};

TEST_P(SauvolaSmoothing, MatchesThePlainRule) {
    const SmoothCase c = GetParam();
    BasicImage page = test_pages::random_grey(c.width, c.height, 0, 255, 17u + c.weight);
    BasicImage expected(page);
    reference_smoothing(expected, c.weight);
    BasicImage unused;
    QuickSauvolaWorker worker(&page, &unused);
    // Works in place on the page's own buffer, so the expected page has to be copied off before
    // this call.
    worker.smooth_with_weight(page.data(), c.width, c.height, c.weight);
    EXPECT_EQ(std::memcmp(page.data(), expected.data(), page.size_in_bytes()), 0);
}

std::string sauvola_smoothing_name(const ::testing::TestParamInfo<SmoothCase>& info) {
    const SmoothCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Weight", c.weight);
}

// The 2 x 2 page has no sides and no interior: only its two top corners change, the second one
// using the new value of the first. The 3 x 3 page has a single interior pixel.
INSTANTIATE_TEST_SUITE_P(Table, SauvolaSmoothing,
                         ::testing::Values(SmoothCase{17, 11, 2}, SmoothCase{17, 11, 0}, SmoothCase{9, 6, 7},
                                           SmoothCase{12, 8, 172}, SmoothCase{12, 8, 173}, SmoothCase{12, 8, 4094},
                                           SmoothCase{12, 8, 5000}, SmoothCase{2, 2, 2}, SmoothCase{3, 3, 2}),
                         sauvola_smoothing_name);

TEST(SauvolaSmoothing, PagesWithoutTwoRowsAndColumnsAreLeftAlone) {
    for (const auto& shape : {std::make_pair(1, 5), std::make_pair(5, 1)}) {
        BasicImage page = test_pages::random_grey(shape.first, shape.second, 0, 255, 23);
        // Compared with a copy instead of the reference, which on a page one column wide would
        // read a neighbour at x = 1 that does not exist.
        const BasicImage before(page);
        BasicImage unused;
        QuickSauvolaWorker worker(&page, &unused);
        worker.smooth_with_weight(page.data(), shape.first, shape.second, 2);
        EXPECT_EQ(std::memcmp(page.data(), before.data(), page.size_in_bytes()), 0);
    }
}

class SauvolaKernelPaths : public ::testing::TestWithParam<int> {};

// Random pages of each width (with dark blocks, so that windows of every contrast occur), at
// windows that fit and windows that do not: the centre's lanes decide every pixel as the
// plain loop does, and both paths refuse the same windows.
TEST_P(SauvolaKernelPaths, FastestAndPlainGiveTheSameBits) {
    const int width = GetParam();
    const int height = 40 + width % 9;
    BasicImage page = test_pages::random_grey(width, height, 150, 235, 7u * static_cast<unsigned>(width));
    // Two rows of 30 in every nine lie below the dark limit of 50 and pull down the mean of the
    // windows around them. The + 1 gives even a page one pixel wide its dark pixel.
    for (int y = 5; y < height - 5; y += 9)
        for (int x = width / 4; x < width / 4 + 1 + width / 5; ++x) page.row(y)[x] = page.row(y + 1)[x] = 30;
    // Rows of bits are padded to whole 32-bit words: width 33 takes (33 + 31) / 32 * 4 = 8 bytes.
    const int stride = (width + 31) / 32 * 4;
    for (int window : {3, 4, 7, 15, 35}) {
        for (bool wide : {false, true}) {
            std::vector<unsigned char> bits[2];
            bool refused[2] = {false, false};
            const common::KernelPath paths[2] = {common::KernelPath::fastest, common::KernelPath::plain};
            for (int p = 0; p < 2; ++p) {
                // Each path gets a fresh copy of the page and its own worker, so nothing that the
                // first one writes can reach the second.
                BasicImage pixels(page), unused;
                QuickSauvolaWorker worker(&pixels, &unused);
                bits[p].assign(static_cast<std::size_t>(stride) * height, 0);
                try {
                    // Called directly with the raw window, without the clamp of used_window, which
                    // is how a window of 35 on a page about 40 rows high gets as far as being
                    // refused.
                    worker.compute_integral_statistics(pixels.data(), bits[p].data(), width, height, window, 0.2f, 50,
                                                       200, wide, paths[p]);
                } catch (const geometric::Geometricexception&) {
                    refused[p] = true;
                }
            }
            EXPECT_EQ(refused[0], refused[1]) << "window " << window;
            // Compared after a refusal as well, so both paths must have left the same bytes behind
            // when they threw.
            EXPECT_EQ(bits[0], bits[1]) << "window " << window << (wide ? ", wide margin" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, SauvolaKernelPaths, ::testing::ValuesIn(kernel_widths::widths()), kernel_widths::name);

}  // namespace
