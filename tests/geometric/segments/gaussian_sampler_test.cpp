#include "geometric/segments/gaussian_sampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "common/image/kernel_path.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"

namespace {

// Each row: input size, scale, output size ceil(W scale) x ceil(H scale).
struct SamplerCase {
    std::uint32_t width, height;
    double scale;
    std::uint32_t out_width, out_height;
};

class GaussianSampling : public ::testing::TestWithParam<SamplerCase> {};

// Sizes follow the scale; the kernels sum to one, so a uniform image stays uniform, and a
// vertical step stays a monotone step with the borders mirrored.
TEST_P(GaussianSampling, SizesAndLevels) {
    const SamplerCase c = GetParam();
    std::vector<unsigned char> flat(c.width * c.height, 173);
    const geometric::ImageObject<double> out =
        geometric::gaussian_sampler(geometric::ImageObject<unsigned char>(c.width, c.height, flat.data()), c.scale,
                                    0.6);
    ASSERT_EQ(out.width(), c.out_width);
    ASSERT_EQ(out.height(), c.out_height);
    for (std::uint32_t i = 0; i < out.width() * out.height(); ++i) ASSERT_NEAR(out.data()[i], 173.0, 1e-9);

    std::vector<unsigned char> step(c.width * c.height);
    for (std::uint32_t y = 0; y < c.height; ++y)
        for (std::uint32_t x = 0; x < c.width; ++x) step[y * c.width + x] = x < c.width / 2 ? 0 : 200;
    const geometric::ImageObject<double> edge =
        geometric::gaussian_sampler(geometric::ImageObject<unsigned char>(c.width, c.height, step.data()), c.scale,
                                    0.6);
    for (std::uint32_t y = 0; y < edge.height(); ++y) {
        EXPECT_NEAR(edge.at(0, y), 0.0, 1e-9);
        EXPECT_NEAR(edge.at(edge.width() - 1, y), 200.0, 1e-9);
        for (std::uint32_t x = 1; x < edge.width(); ++x) ASSERT_GE(edge.at(x, y) + 1e-9, edge.at(x - 1, y));
        EXPECT_NEAR(edge.at(edge.width() / 2, y), edge.at(edge.width() / 2, 0), 1e-9);
    }
}

std::string gaussian_sampling_name(const ::testing::TestParamInfo<SamplerCase>& info) {
    const SamplerCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Scale", c.scale);
}

INSTANTIATE_TEST_SUITE_P(Table, GaussianSampling,
                         ::testing::Values(SamplerCase{100, 60, 0.8, 80, 48}, SamplerCase{101, 61, 0.8, 81, 49},
                                           SamplerCase{40, 30, 0.5, 20, 15}, SamplerCase{20, 10, 1.5, 30, 15},
                                           SamplerCase{30, 2, 0.8, 24, 2}),
                         gaussian_sampling_name);

class GaussianSamplerPaths : public ::testing::TestWithParam<int> {};

// Random images of each width at the default scale, at scales whose kernels are longer,
// above 1 and just below it (groups of four outputs reading over two, three or four sources
// ahead): the lanes of the fastest path give every output bit for bit as the plain sums do,
// and so does the sampler asked for each output alone.
TEST_P(GaussianSamplerPaths, FastestAndPlainGiveTheSameRows) {
    const auto width = static_cast<std::uint32_t>(GetParam());
    const std::uint32_t height = 1 + width % 17;
    std::mt19937 random(width);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
    for (unsigned char& v : pixels) v = static_cast<unsigned char>(random());
    const geometric::ImageObject<unsigned char> image(width, height, pixels.data());
    for (double scale : {0.8, 0.5, 0.23, 1.5, 0.75, 0.9, 0.97}) {
        const geometric::ImageObject<double> fastest =
            geometric::gaussian_sampler(image, scale, 0.6, common::KernelPath::fastest);
        const geometric::ImageObject<double> plain =
            geometric::gaussian_sampler(image, scale, 0.6, common::KernelPath::plain);
        ASSERT_EQ(fastest.width(), plain.width());
        ASSERT_EQ(fastest.height(), plain.height());
        const std::size_t values = static_cast<std::size_t>(plain.width()) * plain.height();
        EXPECT_EQ(std::memcmp(fastest.data(), plain.data(), values * sizeof(double)), 0) << "scale " << scale;
        const geometric::GaussianSampler sampler(image, scale, 0.6);
        for (std::uint32_t y = 0; y < plain.height(); ++y) {
            for (std::uint32_t x = 0; x < plain.width(); ++x) {
                const double alone = sampler.sample_at(x, y);
                ASSERT_EQ(std::memcmp(&alone, &plain.at(x, y), sizeof alone), 0)
                    << "scale " << scale << " at " << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, GaussianSamplerPaths, ::testing::ValuesIn(kernel_widths::widths()),
                         kernel_widths::name);

}  // namespace
