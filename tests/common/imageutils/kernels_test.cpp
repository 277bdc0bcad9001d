/*
 * Checks the fast exponential, the smoothing kernels and the convolution. Many expected values are
 * compared with EXPECT_EQ down to the last bit, so the kind and order of the operations in the
 * helpers matter; rounded decimals get a tolerance instead. The convolution is held against two
 * models that visit the same taps in opposite orders, one within 1e-9 and one exactly. Inputs are
 * literals or seeded random numbers, so runs repeat.
 */
#include "common/imageutils/kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <string>

#include "common/image/geometricexception.h"

namespace {

using common::Matrix;

// The exponential built from its bits: upper half trunc(1512775 t + 1072632447), lower half 0.
double schraudolph(double t) {
    if (t < -100) return 0.0;
    // The int32 step truncates the sum and limits t: above about 710 it would no longer fit.
    // Shifted by 32, the number fills the sign, exponent and top mantissa bits of an IEEE double;
    // t = 1 gives 1074145222.
    const std::uint64_t bits =
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(1512775 * t + 1072632447)))
        << 32;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

TEST(FastExp, IsSchraudolphsConstruction) {
    // The construction gives about 0.971 at 0, not 1, and kernel weights built on it carry that
    // offset.
    EXPECT_EQ(common::fast_exp(0), 0.9710078239440918);
    for (double t : {-99.5, -20.0, -3.3, -0.5, 0.25, 1.0, 7.5}) EXPECT_EQ(common::fast_exp(t), schraudolph(t)) << t;
    EXPECT_EQ(common::fast_exp(-100.0001), 0.0);
}

std::vector<double> column_weights(const Matrix& column) {
    std::vector<double> weights;
    for (const auto& row : column) {
        EXPECT_EQ(row.size(), 1u);
        weights.push_back(row[0]);
    }
    return weights;
}

TEST(GaussianKernels, SigmaTwoGivesSevenUnnormalisedTaps) {
    // The old contents differ in shape from the results, which shows that both are replaced. kx
    // becomes a column of 7 rows, ky a single row of 7.
    Matrix kx = {{9, 9}}, ky = {{1}, {2}};
    common::make_gaussian_kernels(kx, ky, 2.0);
    ASSERT_EQ(kx.size(), 7u);
    ASSERT_EQ(ky.size(), 1u);
    const std::vector<double> x = column_weights(kx);
    EXPECT_EQ(ky[0], x) << "both kernels of one sigma hold the same weights";
    // The exact comparison below needs this constant with just these digits, and a multiplication
    // by the reciprocal instead of a division.
    const double scale = 1 / std::sqrt(6.28318 * 1.0 * 1.0);
    for (int i = -3; i <= 3; ++i)
        EXPECT_EQ(x[static_cast<std::size_t>(i + 3)], schraudolph(-(i * i) / 2.0) * scale) << i;
    EXPECT_NEAR(x[3], 0.38738, 1e-5);
    EXPECT_NEAR(x[0], 0.0045189, 1e-7);
    EXPECT_NEAR(std::accumulate(x.begin(), x.end(), 0.0), 0.98877, 1e-5);
}

TEST(GaussianKernels, AxesHaveTheirOwnWidthsAndSymmetricWeights) {
    Matrix kx, ky;
    common::make_gaussian_kernels_xy(kx, ky, 3.0, 1.0, 3);  // sx 1.5: h = trunc(5.5); sy 0.5: h = trunc(2.5)
    EXPECT_EQ(kx.size(), 11u);
    ASSERT_EQ(ky.size(), 1u);
    EXPECT_EQ(ky[0].size(), 5u);
    const std::vector<double> x = column_weights(kx);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(x[i], x[x.size() - 1 - i]);
    // The deviation is halved to 0.1, so tap i has the exponent -50 * i * i: -50 beside the centre
    // and -200 two away, which fast_exp turns into an exact 0.
    common::make_gaussian_kernels_xy(kx, ky, 0.2, 0.2, 40);  // far taps: exponents below -100
    EXPECT_EQ(kx.front()[0], 0.0);
    EXPECT_EQ(ky[0].back(), 0.0);
    EXPECT_GT(ky[0][ky[0].size() / 2], 0.0);
}

TEST(GaussianKernels, SquareKernel) {
    Matrix kernel = {{1, 2, 3}};
    common::make_gaussian_kernel_2d(kernel, 2.0);  // s 1, h 3
    ASSERT_EQ(kernel.size(), 7u);
    // The exponent adds both squared distances, so a corner has -(9 + 9) / 2 = -9.
    for (int i = -3; i <= 3; ++i) {
        ASSERT_EQ(kernel[static_cast<std::size_t>(i + 3)].size(), 7u);
        for (int j = -3; j <= 3; ++j)
            EXPECT_EQ(kernel[static_cast<std::size_t>(i + 3)][static_cast<std::size_t>(j + 3)],
                      schraudolph(-(j * j + i * i) / 2.0) * (1 / 6.28318));
    }
}

TEST(GaussianKernels, RefuseADeviationThatIsNotPositive) {
    Matrix kx = {{5}}, ky;
    // NaN compares false with everything, so a guard written as sigma <= 0 would let it through.
    for (double sigma : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(common::make_gaussian_kernels(kx, ky, sigma), geometric::Geometricexception) << sigma;
        EXPECT_THROW(common::make_gaussian_kernel_2d(kx, sigma), geometric::Geometricexception) << sigma;
    }
    EXPECT_THROW(common::make_gaussian_kernels_xy(kx, ky, 1.0, 0.0, 2), geometric::Geometricexception);
    // kx has been through seven refused calls by now, so the check must come before any resizing.
    EXPECT_EQ(kx, (Matrix{{5}})) << "a refused kernel is left as it was";
}

TEST(BoxKernels, UniformWeightsWithoutAForcedOddSize) {
    Matrix row, column;
    // The tap counts fit trunc(2 * width): 1.5 gives 3, 2.0 gives 4. Here the first kernel is a
    // row and the second a column, the reverse of the Gaussian pair.
    common::make_box_kernels_xy(row, column, 1.5, 2.0);
    EXPECT_EQ(row, (Matrix{{1.0 / 3, 1.0 / 3, 1.0 / 3}}));
    EXPECT_EQ(column, (Matrix{{0.25}, {0.25}, {0.25}, {0.25}}));
    common::make_box_kernels_xy(row, column, 0.4, 0.3);
    // 0.8 and 0.6 taps truncate to none: the row kernel keeps one empty row, the column kernel has
    // no rows.
    EXPECT_EQ(row, (Matrix{{}}));
    EXPECT_TRUE(column.empty());
}

// ---- convolution --------------------------------------------------------------------------

// conv(i, j) = sum over the kernel taps (p, q) of k(p, q) in(i + (rows - 1 - p) - rows / 2, ..).
Matrix convolved_by_definition(const Matrix& in, const Matrix& k) {
    const int R = static_cast<int>(in.size()), C = static_cast<int>(in[0].size());
    const int kr = static_cast<int>(k.size()), kc = static_cast<int>(k[0].size());
    Matrix out(static_cast<std::size_t>(R), std::vector<double>(static_cast<std::size_t>(C), 0.0));
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j)
            for (int p = 0; p < kr; ++p)
                for (int q = 0; q < kc; ++q) {
                    // Kernel row 0 meets the input row below the centre: for 3 rows, p = 0, 1, 2
                    // reads i + 1, i, i - 1; a fourth row adds i - 2.
                    const int r = i + (kr - 1 - p) - kr / 2, c = j + (kc - 1 - q) - kc / 2;
                    if (r >= 0 && r < R && c >= 0 && c < C)
                        out[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] +=
                            k[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)] *
                            in[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                }
    return out;
}

Matrix random_matrix(int rows, int columns, unsigned seed) {
    std::mt19937 generator(seed);
    Matrix m(static_cast<std::size_t>(rows), std::vector<double>(static_cast<std::size_t>(columns)));
    // Steps of 0.1 from -100 to 100 are mostly inexact in binary, so a different summation order
    // can show in the last bits.
    for (auto& row : m)
        for (double& v : row) v = static_cast<double>(generator() % 2001) / 10.0 - 100.0;
    return m;
}

struct ConvolveCase {
    int rows, columns, kernel_rows, kernel_columns;
};

class Convolve : public ::testing::TestWithParam<ConvolveCase> {};

// The rotated kernel's taps summed into each cell in order, rows then columns.
Matrix convolved_in_order(const Matrix& in, const Matrix& k) {
    const int R = static_cast<int>(in.size()), C = static_cast<int>(in[0].size());
    const int kr = static_cast<int>(k.size()), kc = static_cast<int>(k[0].size());
    Matrix out(static_cast<std::size_t>(R), std::vector<double>(static_cast<std::size_t>(C), 0.0));
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) {
            double sum = 0;
            for (int a = 0; a < kr; ++a)
                for (int b = 0; b < kc; ++b) {
                    // The same taps as in the definition with a = kr - 1 - p: the input is read
                    // forwards, the kernel from its end.
                    const int r = i + a - kr / 2, c = j + b - kc / 2;
                    if (r >= 0 && r < R && c >= 0 && c < C)
                        sum += k[static_cast<std::size_t>(kr - 1 - a)][static_cast<std::size_t>(kc - 1 - b)] *
                               in[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                }
            out[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = sum;
        }
    return out;
}

TEST_P(Convolve, EqualsTheDefinitionWithZeroOutside) {
    const ConvolveCase c = GetParam();
    const Matrix in = random_matrix(c.rows, c.columns, 1), k = random_matrix(c.kernel_rows, c.kernel_columns, 2);
    const Matrix got = common::convolve(in, k), want = convolved_by_definition(in, k);
    ASSERT_EQ(got.size(), want.size());
    // The definition adds the taps in the opposite order, so the last bits may differ and a
    // tolerance is needed.
    for (std::size_t i = 0; i < got.size(); ++i)
        for (std::size_t j = 0; j < got[i].size(); ++j) EXPECT_NEAR(got[i][j], want[i][j], 1e-9) << i << "," << j;
    EXPECT_EQ(got, convolved_in_order(in, k)) << "every cell summed in the kernel's order";
}

// The 7 x 6 kernel on 3 x 2 and the 5 x 5 on 1 x 1 outgrow their input, so most of their taps fall
// outside.
INSTANTIATE_TEST_SUITE_P(Table, Convolve,
                         ::testing::Values(ConvolveCase{9, 11, 3, 3}, ConvolveCase{9, 11, 7, 1},
                                           ConvolveCase{9, 11, 1, 5}, ConvolveCase{6, 5, 4, 2},
                                           ConvolveCase{3, 2, 7, 6}, ConvolveCase{1, 1, 5, 5},
                                           ConvolveCase{12, 4, 2, 9}),
                         [](const auto& info) {
    const ConvolveCase& c = info.param;
    return std::to_string(c.rows) + "x" + std::to_string(c.columns) + "_by_" + std::to_string(c.kernel_rows) + "x" +
           std::to_string(c.kernel_columns);
});

TEST(Convolve, AppliesTheKernelRotated) {
    Matrix in(5, std::vector<double>(5, 0.0));
    // A single 1 copies the kernel into the output unrotated; plain correlation would put the 9 at
    // (1, 1) instead of the 1.
    in[2][2] = 1;
    const Matrix k = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const Matrix out = common::convolve(in, k);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(out[static_cast<std::size_t>(i + 1)][static_cast<std::size_t>(j + 1)],
                      k[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    EXPECT_EQ(common::convolve({{3.0}}, k), (Matrix{{15.0}}));
    EXPECT_EQ(common::convolve({{1.0, -2.0}, {4.0, 0.5}}, {{2.0}}), (Matrix{{2.0, -4.0}, {8.0, 1.0}}));
}

TEST(Convolve, SumsEachCellInKernelOrder) {
    // 0.1 + 0.2 + 0.3 is not 0.3 + 0.2 + 0.1 in doubles: the rotated kernel {0.3, 0.2, 0.1} is
    // summed from its first tap.
    const Matrix in = {{1.0, 1.0, 1.0}};
    const Matrix out = common::convolve(in, {{0.1, 0.2, 0.3}});
    // Summed this way the middle cell is 0.6; the other way it is 0.6000000000000001, so exact
    // equality tells the orders apart.
    EXPECT_EQ(out[0][1], (0.0 + 0.3 * 1.0) + 0.2 * 1.0 + 0.1 * 1.0);
}

TEST(Convolve, RefusesRaggedRows) {
    EXPECT_THROW(common::convolve({{1, 2, 3}, {4, 5}}, {{1}}), geometric::Geometricexception);
    EXPECT_THROW(common::convolve({{1, 2}}, {{1, 2}, {3}}), geometric::Geometricexception);
    EXPECT_TRUE(common::convolve({}, {{1}}).empty());
}

}  // namespace
