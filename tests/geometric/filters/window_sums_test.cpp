#include "geometric/filters/window_sums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/image/kernel_path.h"
#include "support/kernel_widths.h"

namespace {

using common::KernelPath;

class RunningSumForms : public ::testing::TestWithParam<int> {};

// The row of a summed-area table: both forms write exactly the plain prefix sums (modulo
// 2^32: the row above starts near the wrap) and nothing past count + 1 values.
TEST_P(RunningSumForms, AddRunningSumsMatchesThePlainPrefixSums) {
    const int count = GetParam();
    std::mt19937 random(static_cast<unsigned>(count));
    std::vector<unsigned char> line(static_cast<std::size_t>(count));
    for (auto& v : line) v = static_cast<unsigned char>(random());
    std::vector<std::uint32_t> above(static_cast<std::size_t>(count) + 1);
    for (auto& v : above) v = 0xFFFFF000u + static_cast<std::uint32_t>(random() % 0x2000);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(count) + 1, 0);
    std::uint32_t running = 0;
    for (int c = 0; c < count; ++c) {
        running += line[static_cast<std::size_t>(c)];
        expected[static_cast<std::size_t>(c) + 1] = above[static_cast<std::size_t>(c) + 1] + running;
    }
    for (KernelPath path : {KernelPath::fastest, KernelPath::plain}) {
        std::vector<std::uint32_t> current(static_cast<std::size_t>(count) + 3, 0xDEADBEEFu);
        geometric::add_running_sums(line.data(), count, above.data(), current.data(), path);
        EXPECT_EQ(std::vector<std::uint32_t>(current.begin(), current.begin() + count + 1), expected);
        EXPECT_EQ(current[static_cast<std::size_t>(count) + 1], 0xDEADBEEFu);
        EXPECT_EQ(current[static_cast<std::size_t>(count) + 2], 0xDEADBEEFu);
    }
}

TEST_P(RunningSumForms, AddRunningSquareSumsMatchesThePlainPrefixSums) {
    const int count = GetParam();
    std::mt19937 random(static_cast<unsigned>(count) + 500u);
    std::vector<unsigned char> line(static_cast<std::size_t>(count));
    for (auto& v : line) v = static_cast<unsigned char>(count % 3 == 0 ? 255 - random() % 4 : random());
    std::vector<std::uint32_t> above(static_cast<std::size_t>(count) + 1);
    for (auto& v : above) v = 0xFFF00000u + static_cast<std::uint32_t>(random() % 0x200000);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(count) + 1, 0);
    std::uint32_t running = 0;
    for (int c = 0; c < count; ++c) {
        running += static_cast<std::uint32_t>(line[static_cast<std::size_t>(c)]) * line[static_cast<std::size_t>(c)];
        expected[static_cast<std::size_t>(c) + 1] = above[static_cast<std::size_t>(c) + 1] + running;
    }
    for (KernelPath path : {KernelPath::fastest, KernelPath::plain}) {
        std::vector<std::uint32_t> current(static_cast<std::size_t>(count) + 3, 0xDEADBEEFu);
        geometric::add_running_square_sums(line.data(), count, above.data(), current.data(), path);
        EXPECT_EQ(std::vector<std::uint32_t>(current.begin(), current.begin() + count + 1), expected);
        EXPECT_EQ(current[static_cast<std::size_t>(count) + 1], 0xDEADBEEFu);
    }
}

TEST_P(RunningSumForms, RunningSumsMatchThePlainPrefixSums) {
    const int count = GetParam();
    std::mt19937 random(static_cast<unsigned>(count) + 1000u);
    std::vector<std::uint32_t> values(static_cast<std::size_t>(count));
    for (auto& v : values) v = static_cast<std::uint32_t>(random());  // the totals wrap
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(count) + 1, 0);
    for (int c = 0; c < count; ++c)
        expected[static_cast<std::size_t>(c) + 1] =
            expected[static_cast<std::size_t>(c)] + values[static_cast<std::size_t>(c)];
    for (KernelPath path : {KernelPath::fastest, KernelPath::plain}) {
        std::vector<std::uint32_t> running(static_cast<std::size_t>(count) + 2, 0xDEADBEEFu);
        geometric::running_sums(values.data(), count, running.data(), path);
        EXPECT_EQ(std::vector<std::uint32_t>(running.begin(), running.begin() + count + 1), expected);
        EXPECT_EQ(running[static_cast<std::size_t>(count) + 1], 0xDEADBEEFu);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, RunningSumForms, ::testing::ValuesIn(kernel_widths::widths()), kernel_widths::name);

// The means of every window of `window` values from values[i], by the integer division.
template <typename Value>
std::vector<unsigned char> integer_window_means(const std::vector<Value>& values, int length, int window,
                                                std::int64_t n) {
    std::vector<unsigned char> means;
    for (int i = 0; i < length; ++i) {
        std::int64_t sum = 0;
        for (int k = 0; k < window; ++k) sum += values[static_cast<std::size_t>(i + k)];
        means.push_back(static_cast<unsigned char>((2 * sum + n) / (2 * n)));
    }
    return means;
}

// Window means of rows of column sums, for windows summed directly and carried, and column
// sums of 16 and 32 bits near their largest (255 x the window height): both paths write the
// integer means into a dirty row and nothing past its length.
template <typename Value>
void check_window_means(int length, int kw, int kh, unsigned seed) {
    std::mt19937 random(seed);
    const std::int64_t n = static_cast<std::int64_t>(kw) * kh;
    std::vector<Value> values(static_cast<std::size_t>(length + kw - 1));
    for (auto& v : values)
        v = static_cast<Value>(random() % 4 == 0 ? 255 * kh - random() % 3 : random() % (255 * kh + 1));
    const std::vector<unsigned char> expected = integer_window_means(values, length, kw, n);
    const geometric::RoundedMean mean(n);
    for (KernelPath path : {KernelPath::fastest, KernelPath::plain}) {
        std::vector<unsigned char> out(static_cast<std::size_t>(length) + 4, 0xA5);
        mean.write_window_means(length, values.data(), kw, out.data(), path);
        ASSERT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + length), expected)
            << (path == KernelPath::plain ? "plain" : "fastest") << ", " << kw << " x " << kh;
        for (int i = length; i < length + 4; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], 0xA5);
    }
}

TEST_P(RunningSumForms, WindowMeansOfColumnSumsAreTheIntegerMeans) {
    const int length = GetParam();
    const std::pair<int, int> windows[] = {{1, 1}, {2, 3}, {3, 3}, {5, 255}, {6, 7}, {31, 31}, {77, 77}, {32, 256}};
    for (const auto& [kw, kh] : windows) {
        check_window_means<std::uint16_t>(length, kw, kh, static_cast<unsigned>(length * 131 + kw));
        check_window_means<std::uint32_t>(length, kw, kh, static_cast<unsigned>(length * 137 + kw));
    }
    // Column sums beyond 16 bits, up to the largest window of the single-precision means.
    check_window_means<std::uint32_t>(length, 2, 4096, static_cast<unsigned>(length));
    check_window_means<std::uint32_t>(length, 31, 264, static_cast<unsigned>(length) + 1u);
}

// The single-precision means of windows up to 8192 pixels against the integer division, for
// every count and every sum. Both sides are non-decreasing step functions of the sum (the
// float numerator is exact below 2^23, and rounding the product is monotone), so they agree
// on every sum 0 .. 255 n exactly when they agree on both sides of every step of the exact
// mean: the sums checked here.
TEST(RoundedMean, SinglePrecisionMeansAreTheIntegerMeansForEveryWindowUpTo8192) {
    std::vector<std::uint32_t> sums;
    std::vector<unsigned char> means;
    for (std::int64_t n = 1; n <= 8192; ++n) {
        sums.clear();
        sums.push_back(0);
        sums.push_back(static_cast<std::uint32_t>(255 * n));
        for (std::int64_t q = 1; q <= 255; ++q) {
            // The least sum s with (2 s + n) / (2 n) = q, and the sum before it.
            const std::int64_t first = (2 * n * q - n + 1) / 2;
            sums.push_back(static_cast<std::uint32_t>(first));
            sums.push_back(static_cast<std::uint32_t>(first - 1));
        }
        means.assign(sums.size(), 0);
        const geometric::RoundedMean mean(n);
        mean.write(static_cast<int>(sums.size()), means.data(),
                   [&](int i) { return sums[static_cast<std::size_t>(i)]; });
        for (std::size_t i = 0; i < sums.size(); ++i) {
            const std::int64_t expected = (2 * static_cast<std::int64_t>(sums[i]) + n) / (2 * n);
            ASSERT_EQ(means[i], expected) << "count " << n << ", sum " << sums[i];
        }
    }
}

// The same sums as window sums of rows of values, summed directly (one value a window) and
// carried along the row (eight values a window: after the first window, each value entering
// is the one leaving plus the step between consecutive sums, modulo 2^32).
TEST(RoundedMean, WindowMeansAreTheIntegerMeansForEveryWindowUpTo8192) {
    constexpr int kCarried = 8;
    std::vector<std::uint32_t> sums, direct, carried;
    for (std::int64_t n = 1; n <= geometric::RoundedMean::kSinglePrecisionLimit; ++n) {
        sums.assign({0, static_cast<std::uint32_t>(255 * n)});
        for (std::int64_t q = 1; q <= 255; ++q) {
            const std::int64_t first = (2 * n * q - n + 1) / 2;
            sums.push_back(static_cast<std::uint32_t>(first));
            sums.push_back(static_cast<std::uint32_t>(first - 1));
        }
        const int length = static_cast<int>(sums.size());
        direct = sums;
        carried.assign(sums.size() + kCarried - 1, 0);
        carried[0] = sums[0];
        for (int x = 1; x < length; ++x)
            carried[static_cast<std::size_t>(x + kCarried - 1)] =
                carried[static_cast<std::size_t>(x - 1)] +
                (sums[static_cast<std::size_t>(x)] - sums[static_cast<std::size_t>(x - 1)]);
        const geometric::RoundedMean mean(n);
        for (KernelPath path : {KernelPath::fastest, KernelPath::plain}) {
            std::vector<unsigned char> from_direct(sums.size()), from_carried(sums.size());
            mean.write_window_means(length, direct.data(), 1, from_direct.data(), path);
            mean.write_window_means(length, carried.data(), kCarried, from_carried.data(), path);
            for (std::size_t i = 0; i < sums.size(); ++i) {
                const std::int64_t expected = (2 * static_cast<std::int64_t>(sums[i]) + n) / (2 * n);
                ASSERT_EQ(from_direct[i], expected) << "count " << n << ", sum " << sums[i];
                ASSERT_EQ(from_carried[i], expected) << "count " << n << ", sum " << sums[i];
            }
        }
    }
}

// Wider windows go through double precision; counts from 8193 to the largest below 2^31 / 255.
TEST(RoundedMean, DoublePrecisionMeansAreTheIntegerMeans) {
    std::mt19937 random(5);
    for (std::int64_t n : {8193LL, 10000LL, 65535LL, 1000003LL, 8421504LL}) {
        const geometric::RoundedMean mean(n);
        for (int trial = 0; trial < 2000; ++trial) {
            const std::int64_t q = 1 + static_cast<std::int64_t>(random() % 255);
            const std::int64_t first = (2 * n * q - n + 1) / 2;
            for (std::int64_t sum : {first - 1, first, static_cast<std::int64_t>(random() % (255 * n + 1))}) {
                unsigned char out = 0;
                mean.write(1, &out, [sum](int) { return static_cast<std::uint32_t>(sum); });
                ASSERT_EQ(out, (2 * sum + n) / (2 * n)) << "count " << n << ", sum " << sum;
            }
        }
    }
}

}  // namespace
