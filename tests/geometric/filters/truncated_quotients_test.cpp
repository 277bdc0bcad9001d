#include "geometric/filters/truncated_quotients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using geometric::truncated_quotients_internal::truncated_quotients_of_eight;

// Runs the pairs eight at a time (the last group padded with 0 / 1) and names the first pair
// whose quotient is not the truncated one.
void expect_truncated_quotients(const std::vector<std::int32_t>& numerators,
                                const std::vector<std::int32_t>& divisors) {
    for (std::size_t i = 0; i < numerators.size(); i += 8) {
        std::int32_t n[8] = {0, 0, 0, 0, 0, 0, 0, 0}, c[8] = {1, 1, 1, 1, 1, 1, 1, 1}, q[8];
        for (std::size_t k = 0; k < 8 && i + k < numerators.size(); ++k) {
            n[k] = numerators[i + k];
            c[k] = divisors[i + k];
        }
        if (!truncated_quotients_of_eight(n, c, q)) GTEST_SKIP() << "the processor has no AVX2";
        for (int k = 0; k < 8; ++k) ASSERT_EQ(q[k], n[k] / c[k]) << n[k] << " / " << c[k];
    }
}

// Every quotient the edge detector takes: -gx * 2^16 and gy * 2^16 by the rounded magnitude
// of (gx, gy), at least 1, for every gradient of at most 127 a component.
TEST(TruncatedQuotients, EveryQuotientOfTheEdgeDetector) {
    std::vector<std::int32_t> numerators, divisors;
    for (int gx = -127; gx <= 127; ++gx)
        for (int gy = -127; gy <= 127; ++gy) {
            const int magnitude = static_cast<int>(std::lround(std::sqrt(static_cast<double>(gx * gx + gy * gy))));
            const int divisor = magnitude < 1 ? 1 : magnitude;
            numerators.push_back(-gx * 65536);
            divisors.push_back(divisor);
            numerators.push_back(gy * 65536);
            divisors.push_back(divisor);
        }
    expect_truncated_quotients(numerators, divisors);
}

// Exact multiples, where the reciprocal's product falls short of the quotient, and their
// neighbours, of both signs, over the whole range |n| < 2^24 and 1 <= c <= 255.
TEST(TruncatedQuotients, MultiplesAndTheirNeighboursOverTheRange) {
    std::vector<std::int32_t> numerators, divisors;
    for (std::int32_t c = 1; c <= 255; ++c)
        for (std::int32_t q = 0; q * c < (1 << 24); q += 1 + q / 64) {
            for (std::int32_t n = q * c - 1; n <= q * c + 1; ++n) {
                if (n < 0 || n >= (1 << 24)) continue;
                numerators.push_back(n);
                divisors.push_back(c);
                numerators.push_back(-n);
                divisors.push_back(c);
            }
        }
    expect_truncated_quotients(numerators, divisors);
}

}  // namespace
