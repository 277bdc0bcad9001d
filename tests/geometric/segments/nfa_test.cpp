#include "geometric/segments/nfa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/image/kernel_path.h"
#include "geometric/segments/angle_field.h"
#include "geometric/segments/level_line_angles.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"

namespace {

using geometric::calculate_nfa;
using geometric::log_number_of_tests;

// Each row: angle image size, logNT, minimal region size at the default tolerance (p 1/8).
struct TestsCase {
    double width, height, log_nt;
    int min_region;
};

class NumberOfTests : public ::testing::TestWithParam<TestsCase> {};

TEST_P(NumberOfTests, AndMinimalRegion) {
    const TestsCase c = GetParam();
    const double log_nt = log_number_of_tests(c.width, c.height);
    EXPECT_NEAR(log_nt, c.log_nt, 5e-5);
    EXPECT_EQ(geometric::minimal_region_size(log_nt, 22.5 / 180.0), c.min_region);
}

// 5 (log10 W + log10 H) / 2 + log10 11; minimal region trunc(logNT / -log10 0.125).
std::string number_of_tests_name(const ::testing::TestParamInfo<TestsCase>& info) {
    const TestsCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "MinRegion", c.min_region);
}

INSTANTIATE_TEST_SUITE_P(Table, NumberOfTests,
                         ::testing::Values(TestsCase{1000, 1000, 16.0414, 17}, TestsCase{2, 2, 2.5465, 2},
                                           TestsCase{1984, 2807, 17.9059, 19}, TestsCase{100, 1, 6.0414, 6}),
                         number_of_tests_name);

// -log10 of NT times the binomial tail, summed term by term in long double.
double exact_nfa(int n, int k, double p, double log_nt) {
    long double tail = 0.0L;
    for (int j = k; j <= n; ++j) {
        const long double log_term = std::lgamma(n + 1.0L) - std::lgamma(j + 1.0L) - std::lgamma(n - j + 1.0L) +
                                     j * std::log(static_cast<long double>(p)) +
                                     (n - j) * std::log1p(-static_cast<long double>(p));
        tail += std::exp(log_term);
    }
    return static_cast<double>(-std::log10(tail)) - log_nt;
}

struct NfaCase {
    int n, k;
    double p;
};

class BinomialTail : public ::testing::TestWithParam<NfaCase> {};

// The tail stops once the remaining terms are bounded by 0.1 |figure| times the sum so far,
// so the figure may exceed the exact one by up to log10(1 + 0.1 |figure|), never fall below
// it (beyond the log-gamma approximation).
TEST_P(BinomialTail, MatchesTheExactTailWithinItsStoppingBound) {
    const NfaCase c = GetParam();
    const double log_nt = 16.0414;
    const double got = calculate_nfa(c.n, c.k, c.p, log_nt);
    const double want = exact_nfa(c.n, c.k, c.p, log_nt);
    EXPECT_GE(got, want - 1e-6) << c.n << " " << c.k;
    EXPECT_LE(got, want + std::log10(1.0 + 0.1 * std::fabs(got)) + 1e-6) << c.n << " " << c.k;
}

std::string binomial_tail_name(const ::testing::TestParamInfo<NfaCase>& info) {
    const NfaCase& c = info.param;
    return case_names::join("N", c.n, "K", c.k, "P", c.p);
}

INSTANTIATE_TEST_SUITE_P(Table, BinomialTail,
                         ::testing::Values(NfaCase{20, 19, 0.125}, NfaCase{20, 10, 0.125}, NfaCase{20, 1, 0.125},
                                           NfaCase{100, 60, 0.125}, NfaCase{100, 13, 0.125}, NfaCase{400, 120, 0.125},
                                           NfaCase{3000, 900, 0.0625}, NfaCase{50, 45, 7.0 / 180.0},
                                           NfaCase{8, 3, 0.5}),
                         binomial_tail_name);

TEST(BinomialTail, TrivialCases) {
    EXPECT_EQ(calculate_nfa(0, 0, 0.125, 3.5), -3.5);
    EXPECT_EQ(calculate_nfa(30, 0, 0.125, 3.5), -3.5);
    EXPECT_DOUBLE_EQ(calculate_nfa(30, 30, 0.125, 3.5), -3.5 + 30 * 0.903089986991943586);
}

// A first term that underflows to zero answers from its logarithm.
TEST(BinomialTail, UnderflowingFirstTermAnswersFromItsLogarithm) {
    const double got = calculate_nfa(5000, 4990, 0.125, 10.0);
    EXPECT_TRUE(std::isfinite(got));
    EXPECT_NEAR(got, exact_nfa(5000, 4990, 0.125, 10.0), 1e-6 * std::fabs(got));
}

TEST(LogGamma, BothApproximationsAgreeWithTheLibrary) {
    for (const double x : {1.0, 2.5, 7.0, 15.0, 15.5, 40.0, 1000.0}) {
        EXPECT_NEAR(geometric::log_gamma(x), std::lgamma(x), 1e-9 * std::fmax(1.0, std::fabs(std::lgamma(x)))) << x;
    }
}

// A rectangle over an angle image: n counts its grid points inside the image, k those
// aligned with it.
TEST(RectangleNfa, CountsGridPointsInsideTheImageAndTheAlignedOnes) {
    const std::uint32_t width = 40, height = 30;
    geometric::ImageObject<double> angles(width, height);
    for (std::uint32_t i = 0; i < width * height; ++i) angles.data()[i] = geometric::kUndefinedAngle;
    // Row 10, columns 5 to 24 aligned with a horizontal rectangle (theta 0).
    for (std::uint32_t x = 5; x < 25; ++x) angles.at(x, 10) = 0.01;
    geometric::LineSegmentRect rect;
    rect.x1 = 5.0;
    rect.y1 = 10.0;
    rect.x2 = 24.0;
    rect.y2 = 10.0;
    rect.width = 1.0;
    rect.theta = 0.0;
    rect.prec = 22.5 / 180.0 * 3.14159265358979323846;
    rect.p = 0.125;
    const double log_nt = log_number_of_tests(width, height);
    // Columns 5..24, rows 9.5..10.5: one grid point each, all aligned.
    EXPECT_DOUBLE_EQ(geometric::calculate_rectangle_nfa(rect, angles, log_nt), calculate_nfa(20, 20, 0.125, log_nt));
    // Three rows wide: 60 points, 20 aligned.
    rect.width = 3.0;
    EXPECT_DOUBLE_EQ(geometric::calculate_rectangle_nfa(rect, angles, log_nt), calculate_nfa(60, 20, 0.125, log_nt));
    // Half outside on the left: columns 0..9 of rows 9..11 are inside, 5..9 aligned on row 10.
    rect.x1 = -10.0;
    rect.x2 = 9.0;
    EXPECT_DOUBLE_EQ(geometric::calculate_rectangle_nfa(rect, angles, log_nt), calculate_nfa(30, 5, 0.125, log_nt));
    // Entirely outside, and with end points that are not numbers: nothing counted.
    rect.x1 = 100.0;
    rect.x2 = 140.0;
    EXPECT_DOUBLE_EQ(geometric::calculate_rectangle_nfa(rect, angles, log_nt), -log_nt);
    rect.x1 = std::nan("");
    EXPECT_DOUBLE_EQ(geometric::calculate_rectangle_nfa(rect, angles, log_nt), -log_nt);
}

}  // namespace

// The calculator that keeps log-gamma values, logarithms of p and figures gives
// calculate_nfa's figures bit for bit, when first asked and again from what it kept, beyond
// what it keeps too, for more probabilities than it remembers, for one n and k under two
// probabilities and two numbers of tests in turn, and for every k of many n, far more
// figures than it keeps; so does one that keeps a single figure, where each question follows
// one that differs from it in a single number.
TEST(NfaCalculator, GivesTheFiguresOfCalculateNfa) {
    for (const int figure_bits : {13, 0}) {
        geometric::NfaCalculator calculator(figure_bits);
        for (int round = 0; round < 2; ++round) {
            for (int j = 0; j < 40; ++j) {
                const double p = 0.125 / (1 << (j % 12)) + 1e-3 * (j / 12);
                for (const int n : {1, 2, 14, 15, 16, 90, 700, 5000, 300000}) {
                    for (const int k : {0, 1, n / 8, n / 3, n - 1, n}) {
                        for (const double log_nt : {17.9, 12.25}) {
                            for (const double q : {p, p / 2.0}) {
                                const double want = calculate_nfa(n, k, q, log_nt);
                                const double got = calculator(n, k, q, log_nt);
                                ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                                    << n << " " << k << " " << q << " " << log_nt;
                            }
                        }
                    }
                }
            }
        }
        for (int round = 0; round < 2; ++round) {
            for (int n = 1; n <= 200; ++n) {
                for (int k = 0; k <= n; ++k) {
                    const double want = calculate_nfa(n, k, 0.0625, 17.9);
                    const double got = calculator(n, k, 0.0625, 17.9);
                    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << n << " " << k;
                }
            }
        }
    }
}

// Each threshold's count is the number of the rectangle's points is_aligned_angle admits,
// for more thresholds than one walk counts.
TEST(RectangleNfa, CountsAlignedPointsForEachThreshold) {
    const std::uint32_t width = 30, height = 20;
    geometric::ImageObject<double> angles(width, height);
    for (std::uint32_t i = 0; i < width * height; ++i) {
        angles.data()[i] =
            i % 7 == 0 ? geometric::kUndefinedAngle : 0.9 * std::sin(0.37 * i) + (i % 5 == 0 ? 6.2 : 0.0);
    }
    geometric::LineSegmentRect rect;
    rect.x1 = 3.2;
    rect.y1 = 4.1;
    rect.x2 = 26.5;
    rect.y2 = 15.3;
    rect.width = 5.5;
    rect.theta = std::atan2(rect.y2 - rect.y1, rect.x2 - rect.x1);
    std::vector<geometric::RectangleColumn> columns;
    geometric::rectangle_columns(rect, width, height, columns);
    const double thresholds[8] = {0.9, 0.05, 0.45, 0.2, 0.1, 0.7, 0.0, 0.3};
    int n = 0, aligned[8];
    geometric::count_aligned_points(columns, angles, rect.theta, thresholds, 8, n, aligned);
    int want_n = 0, want[8] = {0};
    for (const geometric::RectangleColumn& column : columns) {
        for (int y = column.first; y <= column.last; ++y) {
            ++want_n;
            for (int j = 0; j < 8; ++j) {
                want[j] += geometric::is_aligned_angle(angles.at(column.x, y), rect.theta, thresholds[j]) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(want_n, 60);
    EXPECT_EQ(n, want_n);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(aligned[j], want[j]) << j;
    EXPECT_GT(want[0], want[1]);
}

namespace {

class RectangleColumnPaths : public ::testing::TestWithParam<int> {};

// Angles of a field around base: undefined, anywhere on the circle, or base plus or minus
// prec / 2^j (each threshold the counts take) or a hair beyond, so that many single-precision
// roundings fall across a threshold.
geometric::ImageObject<double> threshold_angles(int width, int height, double base, double prec, std::mt19937& random) {
    geometric::ImageObject<double> angles(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < width * height; ++i) {
        const double u = unit(random);
        double a = std::ldexp(prec, -static_cast<int>(7.0 * unit(random))) * (unit(random) < 0.5 ? -1.0 : 1.0);
        if (unit(random) < 0.3) a = std::nextafter(a, 2.0 * a);
        a = std::remainder(base + a, 2.0 * geometric::kPi);
        if (u < 0.15) a = geometric::kUndefinedAngle;
        else if (u < 0.3) a = (unit(random) - 0.5) * 2.0 * geometric::kPi;
        angles.data()[i] = a;
    }
    return angles;
}

// Over images of each width, random rectangles inside, across and beyond the borders, of
// every direction (vertical and horizontal sides, and sides only nearly vertical among them)
// and width: the fastest path gives the plain path's columns, every one of them. Over those
// columns, the aligned counts of a field of rounded angles at seven thresholds (more than one
// walk takes), near the fold and across each threshold, are on both paths those of the
// angles themselves.
TEST_P(RectangleColumnPaths, FastestAndPlainGiveTheSameColumnsAndCounts) {
    const int width = GetParam();
    const int height = 1 + (width * 7) % 53;
    std::mt19937 random(static_cast<unsigned>(width));
    std::uniform_real_distribution<double> across(-0.3, 1.3), unit(0.0, 1.0);
    std::vector<geometric::RectangleColumn> fastest, plain;
    const double base = 2.9, prec = 22.5 / 180.0 * geometric::kPi;
    const geometric::ImageObject<double> angles = threshold_angles(width, height, base, prec, random);
    geometric::ImageObject<float> rounded(angles.width(), angles.height());
    for (int i = 0; i < width * height; ++i) rounded.data()[i] = static_cast<float>(angles.data()[i]);
    geometric::AngleField field(rounded, angles);
    double thresholds[7];
    for (int j = 0; j < 7; ++j) thresholds[j] = std::ldexp(prec, -j);
    int nonempty = 0, aligned_seen = 0;
    for (int trial = 0; trial < 200; ++trial) {
        geometric::LineSegmentRect rect;
        rect.x1 = across(random) * width;
        rect.y1 = across(random) * height;
        rect.x2 = across(random) * width;
        rect.y2 = across(random) * height;
        switch (trial % 5) {
            case 0: rect.x2 = rect.x1; break;
            case 1: rect.y2 = rect.y1; break;
            case 2: rect.x2 = rect.x1 + 1e-15 * (unit(random) - 0.5); break;
            case 3: rect.x1 = std::round(rect.x1), rect.x2 = std::round(rect.x2); break;
            default: break;
        }
        rect.theta = trial % 7 == 0 ? unit(random) * 6.3 : std::atan2(rect.y2 - rect.y1, rect.x2 - rect.x1);
        rect.width = 0.5 + 12.0 * unit(random);
        geometric::rectangle_columns(rect, width, height, fastest, common::KernelPath::fastest);
        geometric::rectangle_columns(rect, width, height, plain, common::KernelPath::plain);
        ASSERT_EQ(fastest.size(), plain.size()) << trial;
        for (std::size_t c = 0; c < plain.size(); ++c) {
            ASSERT_EQ(fastest[c].x, plain[c].x) << trial;
            ASSERT_EQ(fastest[c].first, plain[c].first) << trial;
            ASSERT_EQ(fastest[c].last, plain[c].last) << trial;
        }
        nonempty += plain.empty() ? 0 : 1;

        int n[3], aligned[3][7];
        geometric::count_aligned_points(plain, angles, base, thresholds, 7, n[0], aligned[0]);
        geometric::count_aligned_points(plain, angles, base, thresholds, 7, n[1], aligned[1], &field,
                                        common::KernelPath::fastest);
        geometric::count_aligned_points(plain, angles, base, thresholds, 7, n[2], aligned[2], &field,
                                        common::KernelPath::plain);
        for (int path = 1; path < 3; ++path) {
            ASSERT_EQ(n[path], n[0]) << trial;
            for (int j = 0; j < 7; ++j) ASSERT_EQ(aligned[path][j], aligned[0][j]) << trial << " threshold " << j;
        }
        aligned_seen += aligned[0][0];
    }
    EXPECT_GT(nonempty, 20);
    if (width > 20) {
        EXPECT_GT(aligned_seen, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, RectangleColumnPaths, ::testing::ValuesIn(kernel_widths::widths()),
                         kernel_widths::name);

}  // namespace
