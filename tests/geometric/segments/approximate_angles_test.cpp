#include "geometric/segments/approximate_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "common/image/kernel_path.h"
#include "geometric/segments/level_line_angles.h"

namespace {

using geometric::approximate_atan2;

// The pairs a gradient gives: every pair of whole components of the input's gradient
// (|gx|, |gy| <= 510), and random real ones over many magnitudes and ratios, those near the
// axes, the diagonals and the ratio tan(pi / 8) where the reduction switches among them.
std::vector<std::pair<double, double>> gradient_pairs() {
    std::vector<std::pair<double, double>> pairs;
    for (int gx = -510; gx <= 510; gx += 3)
        for (int gy = -510; gy <= 510; ++gy)
            if (gx != 0 || gy != 0) pairs.emplace_back(gx, gy);
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double tan_eighth = std::tan(geometric::kPi / 8.0);
    for (int i = 0; i < 200000; ++i) {
        const double size = std::ldexp(unit(random), static_cast<int>(random() % 40) - 20);
        double ratio = unit(random);
        if (i % 4 == 1) ratio = tan_eighth * (1.0 + (unit(random) - 0.5) * 1e-12);
        if (i % 4 == 2) ratio = 1.0 - unit(random) * 1e-9;
        if (i % 8 == 3) ratio = unit(random) * 1e-12;
        double a = size, b = size * ratio;
        if (random() % 2 != 0) std::swap(a, b);
        if (random() % 2 != 0 && a != 0.0) a = -a;
        if (random() % 2 != 0) b = b == 0.0 ? 0.0 : -b;
        pairs.emplace_back(a, b);
    }
    return pairs;
}

// Every approximation lies within its bound of the library's angle, and its rounding to
// single precision within the bound the detector's tests allow; the bound is not slack by
// orders of magnitude. The four-lane form gives the scalar one's values bit for bit.
TEST(ApproximateAngles, WithinTheirBoundOfTheLibrarysAngle) {
    double worst = 0.0;
    const std::vector<std::pair<double, double>> pairs = gradient_pairs();
    for (const auto& pair : pairs) {
        const double gx = pair.first, gy = pair.second;
        const double library = std::atan2(gx, -gy);
        const double approximate = approximate_atan2(gx, -gy);
        const double error = std::fabs(approximate - library);
        ASSERT_LE(error, geometric::kApproximateAngleError) << gx << " " << gy;
        ASSERT_LE(std::fabs(static_cast<double>(static_cast<float>(approximate)) - library),
                  geometric::kRoundedAngleError)
            << gx << " " << gy;
        worst = std::max(worst, error);
    }
    EXPECT_GT(worst, geometric::kApproximateAngleError / 20.0);
#if defined(OVELIN_AVX2_APPROXIMATE_ANGLES)
    if (!common::has_avx2()) return;
    for (std::size_t i = 0; i + 4 <= pairs.size(); i += 4) {
        double y[4], x[4], lanes[4];
        for (int k = 0; k < 4; ++k) {
            y[k] = pairs[i + k].first;
            x[k] = -pairs[i + k].second;
        }
        geometric::approximate_atan2_four(y, x, lanes);
        for (int k = 0; k < 4; ++k) {
            const double scalar = approximate_atan2(y[k], x[k]);
            ASSERT_EQ(std::memcmp(&lanes[k], &scalar, sizeof scalar), 0) << y[k] << " " << x[k];
        }
    }
#endif
}

}  // namespace
