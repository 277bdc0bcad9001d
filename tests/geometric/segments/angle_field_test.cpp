/*
 * Checks that gradient angles formed one pixel at a time equal those computed from the whole
 * image. Random pixels are either used directly or passed through a Gaussian sampler, and the
 * complete sampled image serves as reference. The field is then queried in shuffled order, twice,
 * and the angle store is inspected for writes at pixels nobody asked for.
 */
#include "geometric/segments/angle_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using geometric::ImageObject;

struct FieldCase {
    std::uint32_t width, height;
    double scale;  // 1: the input itself
};

class AngleFieldSource : public ::testing::TestWithParam<FieldCase> {};

// The angles a field forms on demand, asked for in a random order and each twice, are those
// of the 2 x 2 gradient of the whole down-sampled (or the input) image, bit for bit, and
// reach the angle store only at the pixels asked for.
TEST_P(AngleFieldSource, FormsThePlainGradientsAngles) {
    const FieldCase c = GetParam();
    // Seeding from the size keeps the pixels repeatable from run to run.
    std::mt19937 random(c.width * 31 + c.height);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(c.width) * c.height);
    for (unsigned char& v : pixels) v = static_cast<unsigned char>(random());
    const ImageObject<unsigned char> image(c.width, c.height, pixels.data());

    const bool sampled = c.scale != 1.0;
    std::unique_ptr<geometric::GaussianSampler> sampler;
    ImageObject<double> values;
    if (sampled) {
        sampler.reset(new geometric::GaussianSampler(image, c.scale, 0.6));
        values = geometric::gaussian_sampler(image, c.scale, 0.6);
    } else {
        values = ImageObject<double>(c.width, c.height);
        for (std::size_t i = 0; i < pixels.size(); ++i) values.data()[i] = pixels[i];
    }
    const std::uint32_t width = values.width(), height = values.height();
    ImageObject<float> rounded(width, height);
    ImageObject<double> store(width, height);
    // NaN marks an untouched entry, since the angle of a finite gradient is never NaN.
    const double garbage = std::numeric_limits<double>::quiet_NaN();
    for (std::uint32_t i = 0; i < width * height; ++i) store.data()[i] = garbage;
    // One bit per pixel, rounded up to whole 64-bit words: 37 x 23 = 851 pixels need 14. All bits
    // start clear.
    std::vector<std::uint64_t> formed((static_cast<std::size_t>(width) * height + 63) / 64, 0);
    geometric::AngleField field(rounded, store, formed.data(), image, sampler.get());

    std::vector<long> asked;
    // The last row and column are left out because the 2 x 2 block would reach past the image.
    for (std::uint32_t y = 0; y + 1 < height; ++y)
        for (std::uint32_t x = 0; x + 1 < width; ++x)
            if (random() % 3 != 0) asked.push_back(x + static_cast<long>(y) * width);
    std::shuffle(asked.begin(), asked.end(), random);
    for (int pass = 0; pass < 2; ++pass) {
        for (const long index : asked) {
            const long x = index % width, y = index / width;
            const double com1 = values.at(x + 1, y + 1) - values.at(x, y);
            const double com2 = values.at(x + 1, y) - values.at(x, y + 1);
            // The sum is the horizontal difference, com1 - com2 the vertical one. Keep the outer
            // negation: on a flat block it gives -0.0 and the angle pi, whereas com2 - com1 would
            // give 0.
            const double expected = std::atan2(com1 + com2, -(com1 - com2));
            const double formed_angle = field.exact(index);
            ASSERT_EQ(std::memcmp(&formed_angle, &expected, sizeof expected), 0) << x << ", " << y;
        }
    }
    std::size_t written = 0;
    for (std::uint32_t i = 0; i < width * height; ++i) written += std::isnan(store.data()[i]) ? 0 : 1;
    // Each pixel is listed at most once, so the second pass must add no writes.
    EXPECT_EQ(written, asked.size());
}

std::string field_case_name(const ::testing::TestParamInfo<FieldCase>& info) {
    const FieldCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Scale", c.scale);
}

// Scale 1.0 rows run without a sampler, the others with one.
INSTANTIATE_TEST_SUITE_P(Table, AngleFieldSource,
                         ::testing::Values(FieldCase{37, 23, 1.0}, FieldCase{37, 23, 0.8}, FieldCase{70, 9, 0.8},
                                           FieldCase{64, 41, 0.5}, FieldCase{2, 2, 1.0}, FieldCase{5, 40, 1.5}),
                         field_case_name);

}  // namespace
