/*
 * Checks a 3 by 3 weighted mean filter on grey images against a slow reference written out pixel
 * by pixel. Seeded random images run through both, and their bytes must agree for ordinary, huge
 * and negative weights and for images with no inner pixels. Further tests work out one small image
 * by hand, filter in place and into a caller's buffer, and expect exceptions for colour input and
 * a zero divisor. The 5 by 5 variant is held to leaving its output untouched.
 */
#include "geometric/filters/weighted_filtering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "support/case_names.h"
#include "support/test_pages.h"

namespace {

using common::BasicImage;

BasicImage random_grey(int width, int height, unsigned seed) {
    return test_pages::random_grey(width, height, 0, 255, seed);
}

// The reference holds one byte a pixel, so comparing with this copy also requires the image to
// span exactly width * height bytes, with no row padding.
std::vector<unsigned char> pixels_of(const BasicImage& image) {
    return std::vector<unsigned char>(image.data(), image.data() + image.size_in_bytes());
}

// Border pixels copied; inner ones (w * centre + the 8 neighbours) / (w + 8), truncated
// toward zero and kept within 0..255.
std::vector<unsigned char> reference_weighted(const BasicImage& in, int w) {
    const int width = in.width(), height = in.height();
    std::vector<unsigned char> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With a width or height of 1 or 2 every pixel is on the border, and the result is a
            // plain copy.
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                out.push_back(static_cast<unsigned char>(in.get_pixel(x, y)));
                continue;
            }
            long sum = 0;
            for (int v = y - 1; v <= y + 1; ++v)
                for (int u = x - 1; u <= x + 1; ++u) sum += in.get_pixel(u, v);
            const long centre = in.get_pixel(x, y);
            // The sum covers all nine pixels, so the centre is taken out once after being
            // weighted. The clamp matters for negative weights: with w = -3 the divisor is 5, so a
            // centre of 255 among zeros gives -765 / 5 = -153, kept at 0, and a zero centre among
            // 255s gives 2040 / 5 = 408, kept at 255.
            const long value = (static_cast<long>(w) * centre + sum - centre) / (w + 8);
            out.push_back(static_cast<unsigned char>(std::min(255L, std::max(0L, value))));
        }
    return out;
}

// Each row: image size and weight.
struct WeightCase {
    int width, height, weight;
};

class WeightedFilter : public ::testing::TestWithParam<WeightCase> {};

TEST_P(WeightedFilter, EqualsThePlainWeightedMean) {
    const WeightCase c = GetParam();
    const BasicImage in = random_grey(c.width, c.height, static_cast<unsigned>(c.width * 100 + c.height + c.weight));
    // The output starts with another type, size and resolution than expected, so the checks below
    // fail unless the filter sets them all.
    BasicImage out(2, 3, common::IMAGE_RGB, 72, 72);
    geometric::WeightedFiltering::perform_filtering_3_by_3(in, out, c.weight);
    EXPECT_EQ(out.image_type(), common::IMAGE_GRAY);
    EXPECT_EQ(out.x_resolution(), 300);
    EXPECT_EQ(out.width(), c.width);
    EXPECT_EQ(out.height(), c.height);
    EXPECT_EQ(pixels_of(out), reference_weighted(in, c.weight));
}

std::string weighted_filter_name(const ::testing::TestParamInfo<WeightCase>& info) {
    const WeightCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Weight", c.weight);
}

// Weight 100000 stays close to the centre yet shows the truncation: 200 among zeros gives 20000000
// / 100008, which is 199. Weight -20 makes the divisor itself negative, -12. The 3 x 3 image has a
// single inner pixel, and the smaller ones have none.
INSTANTIATE_TEST_SUITE_P(Table, WeightedFilter,
                         ::testing::Values(WeightCase{37, 23, 4}, WeightCase{19, 41, 0}, WeightCase{8, 9, 1},
                                           WeightCase{31, 7, 100000}, WeightCase{17, 13, -3}, WeightCase{17, 13, -20},
                                           WeightCase{3, 3, 4}, WeightCase{1, 5, 4}, WeightCase{5, 1, 4},
                                           WeightCase{2, 2, 4}, WeightCase{1, 1, 4}),
                         weighted_filter_name);

TEST(WeightedFilter, SpreadsASingleBrightPixel) {
    BasicImage in(5, 5, common::IMAGE_GRAY);
    in.set_pixel(2, 2, 120);
    in.set_pixel(0, 4, 77);  // a border pixel: copied, and a neighbour of (1, 3)
    BasicImage out;
    geometric::WeightedFiltering::perform_filtering_3_by_3(in, out, 4);
    // The centre becomes 4 * 120 / 12 = 40 and its inner neighbours 120 / 12 = 10. Pixel (1, 3)
    // also sees the 77, and 197 / 12 truncates to 16.
    const std::vector<unsigned char> expected = {
        0,  0, 0, 0, 0, 0, 10, 10, 10, 0, 0, 10, 40, 10, 0, 0, 16, 10, 10, 0,  // (120 + 77) / 12
        77, 0, 0, 0, 0,
    };
    EXPECT_EQ(pixels_of(out), expected);
}

TEST(WeightedFilter, FiltersInPlaceAndIntoAWrappedBuffer) {
    const BasicImage in = random_grey(13, 11, 5);
    const std::vector<unsigned char> expected = reference_weighted(in, 4);
    BasicImage same(in);
    geometric::WeightedFiltering::perform_filtering_3_by_3(same, same, 4);
    EXPECT_EQ(pixels_of(same), expected);

    std::vector<unsigned char> host(13 * 11, 9);
    BasicImage wrapped(host.data(), 11, 13, common::IMAGE_GRAY);
    geometric::WeightedFiltering::perform_filtering_3_by_3(in, wrapped, 4);
    // Equal pointers show that the result went into the caller's memory and not into a new
    // allocation.
    EXPECT_EQ(wrapped.data(), host.data());
    EXPECT_EQ(host, expected);
}

// Weight -8 makes the divisor w + 8 zero, so it has to be refused before any division.
TEST(WeightedFilter, RejectsColourImagesAndTheWeightThatZeroesTheDivisor) {
    BasicImage out;
    EXPECT_THROW(geometric::WeightedFiltering::perform_filtering_3_by_3(BasicImage(4, 4, common::IMAGE_RGB), out, 4),
                 geometric::Geometricexception);
    EXPECT_THROW(geometric::WeightedFiltering::perform_filtering_3_by_3(random_grey(4, 4, 1), out, -8),
                 geometric::Geometricexception);
}

TEST(WeightedFilter, FiveByFiveLeavesTheOutputAsItWas) {
    const BasicImage in = random_grey(9, 9, 2);
    // The output differs in size from the input, so a resize would be noticed as well as a write.
    BasicImage out = random_grey(3, 4, 8);
    const std::vector<unsigned char> before = pixels_of(out);
    geometric::WeightedFiltering::perform_filtering_5_by_5(in, out, 4);
    EXPECT_EQ(out.width(), 3);
    EXPECT_EQ(out.height(), 4);
    EXPECT_EQ(pixels_of(out), before);
}

}  // namespace
