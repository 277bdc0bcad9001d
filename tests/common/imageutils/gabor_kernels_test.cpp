/*
 * Recomputes the entries of Gabor cosine and sine kernels and compares them exactly. The element
 * type selects the scale: int kernels hold the value times 256, truncated, and double kernels are
 * divided by sigma squared times 6.283. Exact equality works only because the tests use the same
 * rounded constants, the same order of operations and the library's own fast_exp.
 */
#include "common/imageutils/gabor_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/image/geometricexception.h"
#include "common/imageutils/kernels.h"

namespace {

using IntKernel = std::vector<std::vector<int>>;
using DoubleKernel = std::vector<std::vector<double>>;

TEST(GaborKernels, SizeFollowsSigmaTimesExtent) {
    IntKernel k = {{1, 2, 3}, {4}};
    common::make_gabor_cosine_kernel(k, 2, 0.1, 0.3, 3);
    // The radius is 2 * 3 = 6 on either side of the centre, hence 13, and the uneven rows held
    // before are replaced.
    ASSERT_EQ(k.size(), 13u);
    for (const auto& row : k) EXPECT_EQ(row.size(), 13u);
    common::make_gabor_sine_kernel(k, 0.5, 0.1, 0.3, 1.5);
    EXPECT_EQ(k, (IntKernel{{0}})) << "sigma x extent below 1: the centre alone, whose sine is 0";
    DoubleKernel d = {{7}};
    common::make_gabor_sine_kernel(d, 2, 0.1, 0.3, -1);
    EXPECT_TRUE(d.empty()) << "a negative sigma x extent gives no kernel";
}

TEST(GaborKernels, CentreAndEnvelope) {
    IntKernel cosine, sine;
    common::make_gabor_cosine_kernel(cosine, 2, 0.2, 0.7, 3);
    common::make_gabor_sine_kernel(sine, 2, 0.2, 0.7, 3);
    EXPECT_EQ(cosine[6][6], 248);  // trunc(0.9710078239440918 * 256)
    EXPECT_EQ(sine[6][6], 0);
    DoubleKernel sine_d;
    common::make_gabor_sine_kernel(sine_d, 2, 0.2, 0.7, 3);
    // Negative zero equals zero in a comparison, so this does not pin the sign.
    EXPECT_EQ(sine_d[6][6], -0.0);
    // Entry (i, j) at row i + 6, column j + 6.
    const double fs = std::sin(0.7) * 0.2, fc = std::cos(0.7) * 0.2;
    for (int i : {-6, -2, 0, 3})
        for (int j : {-5, -1, 2, 6}) {
            // The approximation gives about 0.971 at 0, not 1, so std::exp would not match here.
            const double envelope = common::fast_exp((j * j / 4.0 + i * i / 4.0) * -0.5);
            const double phase = (j * fs + i * fc) * 6.283;
            // The row offset i goes with the cosine of the angle and the column offset j with the
            // sine; exchanging them would transpose the kernel.
            EXPECT_EQ(cosine[static_cast<std::size_t>(i + 6)][static_cast<std::size_t>(j + 6)],
                      static_cast<int>(std::cos(phase) * envelope * 256));
            EXPECT_EQ(sine_d[static_cast<std::size_t>(i + 6)][static_cast<std::size_t>(j + 6)],
                      -std::sin(phase) * envelope / (2 * 6.283 * 2));
        }
}

TEST(GaborKernels, FrequencyZeroLeavesTheEnvelopeAlone) {
    DoubleKernel cosine, sine;
    common::make_gabor_cosine_kernel(cosine, 1.5, 0, 1.1, 2);
    common::make_gabor_sine_kernel(sine, 1.5, 0, 1.1, 2);
    ASSERT_EQ(cosine.size(), 7u);
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) {
            // At frequency 0 the phase is 0 everywhere, so the cosine is 1 and the sine 0; 2.25 is
            // sigma squared.
            const double envelope = common::fast_exp((j * j / 2.25 + i * i / 2.25) * -0.5);
            EXPECT_EQ(cosine[static_cast<std::size_t>(i + 3)][static_cast<std::size_t>(j + 3)],
                      envelope / (1.5 * 6.283 * 1.5));
            EXPECT_EQ(sine[static_cast<std::size_t>(i + 3)][static_cast<std::size_t>(j + 3)], 0.0);
        }
    IntKernel far;
    common::make_gabor_cosine_kernel(far, 0.5, 0, 0, 20);  // corner: t = -(100 + 100) * 2 < -100
    EXPECT_EQ(far.front().front(), 0);
    // The centre is 248 as for sigma 2, since int kernels are not divided by sigma squared.
    EXPECT_EQ(far[10][10], 248);
}

TEST(GaborKernels, RefuseASigmaOfZero) {
    IntKernel k = {{3}};
    EXPECT_THROW(common::make_gabor_cosine_kernel(k, 0, 0.1, 0, 3), geometric::Geometricexception);
    DoubleKernel d;
    EXPECT_THROW(common::make_gabor_sine_kernel(d, std::numeric_limits<double>::quiet_NaN(), 0.1, 0, 3),
                 geometric::Geometricexception);
    // The refusal comes before the kernel is resized, so the caller's old content survives.
    EXPECT_EQ(k, (IntKernel{{3}}));
}

}  // namespace
