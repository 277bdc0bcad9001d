/*
 * Tests the in-place conversion of colour images between RGB and Y, Cr, Cb triples. A table of
 * colours goes forward and back through one image, so the second conversion reads the bytes the
 * first one wrote. Other tests call the static functions directly, check that an unsupported type
 * or a grey image leaves the bytes alone, and follow the stored type through assignment.
 */
#include "geometric/correction/color_transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using geometric::ColorTransform;

// Each row: R, G, B; its Y, Cr, Cb; and the R, G, B that comes back (worked by hand from the
// fixed-point formulas, divisions truncated toward zero).
struct RoundTrip {
    unsigned char r, g, b;
    unsigned char y, cr, cb;
    unsigned char r2, g2, b2;
};

class ColorTransformPixels : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ColorTransformPixels, ConvertsBothWays) {
    const RoundTrip c = GetParam();
    common::BasicImage image(1, 2, common::IMAGE_RGB);
    // The second pixel is black, so a conversion that stopped after the first would leave 0, 0, 0
    // where 0, 128, 128 is expected.
    const unsigned char pixels[] = {c.r, c.g, c.b, 0, 0, 0};
    std::copy(pixels, pixels + 6, image.data());
    ColorTransform forward;
    forward.color_transform(image);
    // The first byte of a triple is the highest in the packed value: red becomes 76, 255, 85, so
    // 0x4CFF55.
    EXPECT_EQ(image.get_pixel(0, 0), (unsigned(c.y) << 16) | (unsigned(c.cr) << 8) | c.cb);
    EXPECT_EQ(image.get_pixel(1, 0), (0u << 16) | (128u << 8) | 128u);
    ColorTransform back(ColorTransform::YUV2RGB);
    back.color_transform(image);
    // Truncation makes the trip lossy, so the result has its own columns: red returns as 254, 1,
    // 0.
    EXPECT_EQ(image.get_pixel(0, 0), (unsigned(c.r2) << 16) | (unsigned(c.g2) << 8) | c.b2);
    EXPECT_EQ(image.get_pixel(1, 0), 0u);
}

std::string color_transform_pixels_name(const ::testing::TestParamInfo<RoundTrip>& info) {
    const RoundTrip& c = info.param;
    return case_names::join("R", c.r, "G", c.g, "B", c.b);
}

INSTANTIATE_TEST_SUITE_P(Table, ColorTransformPixels,
                         ::testing::Values(RoundTrip{255, 255, 255, 255, 128, 128, 255, 255, 255},
                                           RoundTrip{0, 0, 0, 0, 128, 128, 0, 0, 0},
                                           RoundTrip{255, 0, 0, 76, 255, 85, 254, 1, 0},
                                           RoundTrip{0, 255, 0, 149, 22, 44, 1, 253, 1}),
                         color_transform_pixels_name);

TEST(ColorTransform, WalksEveryPixelOfEveryRow) {
    // Height comes before width: 3 rows of 5 pixels.
    common::BasicImage image(3, 5, common::IMAGE_RGB);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.set_pixel(x, y, 0xFFFFFF);
    ColorTransform::trans_RGB2YUV(image);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(image.get_pixel(x, y), 0xFF8080u) << x << "," << y;
}

TEST(ColorTransform, OtherTransformTypesAndOtherImagesStayUnchanged) {
    common::BasicImage colour(2, 2, common::IMAGE_RGB);
    colour.set_pixel(1, 1, 0x102030);
    ColorTransform odd(static_cast<ColorTransform::TransformType>(2));
    odd.color_transform(colour);
    EXPECT_EQ(colour.get_pixel(1, 1), 0x102030u);
    EXPECT_EQ(colour.get_pixel(0, 0), 0u);

    // A grey image holds a third of the bytes the triples would need.
    common::BasicImage grey(3, 3, common::IMAGE_GRAY);
    const std::vector<unsigned char> before(grey.data(), grey.data() + 9);
    ColorTransform().color_transform(grey);
    ColorTransform::trans_YUV2RGB(grey);
    EXPECT_EQ(std::vector<unsigned char>(grey.data(), grey.data() + 9), before);
}

TEST(ColorTransform, AssignmentCopiesTheType) {
    // b starts with the default type, the forward one that the round trip relies on, so the
    // assignment has a difference to carry over.
    ColorTransform a(ColorTransform::YUV2RGB), b;
    b = a;
    EXPECT_EQ(b.transform_type(), ColorTransform::YUV2RGB);
    b.set_transform_type(ColorTransform::RGB2YUV);
    EXPECT_EQ(b.transform_type(), ColorTransform::RGB2YUV);
}

}  // namespace
