/*
 * Checks a transpose filter by comparing each output pixel with its mirrored input pixel. A table
 * of sizes and pixel types feeds one parameterized test, which fills an input with seeded noise,
 * transposes it into a second image and then onto itself. A separate test expects binary images to
 * be refused with an exception.
 */
#include "geometric/filters/transpose.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/image/geometricexception.h"
#include "support/case_names.h"

namespace {

using common::BasicImage;

// The image constructor takes the height before the width. The two resolutions differ, 200 and
// 150, so a transpose that forgot to swap them would be noticed.
BasicImage random_image(int width, int height, common::ImageType type, unsigned seed) {
    std::mt19937 random(seed);
    BasicImage image(height, width, type, 200, 150);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set_pixel(x, y, random() & 0xFFFFFF);
    return image;
}

// Each row: size (odd, and across the 32-pixel tiles) and pixel type.
struct TransposeCase {
    int width, height;
    common::ImageType type;
};

class TransposeImages : public ::testing::TestWithParam<TransposeCase> {};

TEST_P(TransposeImages, SwapRowsWithColumnsAndTheResolutions) {
    const TransposeCase c = GetParam();
    // The seed depends on the size alone, so a failing case repeats with the same pixels: 67 x 35
    // gives 67 * 7 + 35 = 504.
    const BasicImage in = random_image(c.width, c.height, c.type, static_cast<unsigned>(c.width * 7 + c.height));
    BasicImage out;
    geometric::Transpose::perform_transpose(in, out);
    ASSERT_EQ(out.image_type(), c.type);
    ASSERT_EQ(out.width(), c.height);
    ASSERT_EQ(out.height(), c.width);
    EXPECT_EQ(out.x_resolution(), 150);
    EXPECT_EQ(out.y_resolution(), 200);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) ASSERT_EQ(out.get_pixel(y, x), in.get_pixel(x, y)) << x << ", " << y;

    // Input and output are now one object, so the untouched original serves as the reference. Only
    // the last input row is compared; it must end up as the last output column.
    BasicImage same(in);
    geometric::Transpose::perform_transpose(same, same);
    EXPECT_EQ(same.width(), c.height);
    for (int x = 0; x < c.width; ++x) EXPECT_EQ(same.get_pixel(c.height - 1, x), in.get_pixel(x, c.height - 1));
}

std::string transpose_images_name(const ::testing::TestParamInfo<TransposeCase>& info) {
    const TransposeCase& c = info.param;
    return case_names::join(c.type, "Width", c.width, "Height", c.height);
}

INSTANTIATE_TEST_SUITE_P(Table, TransposeImages,
                         ::testing::Values(TransposeCase{1, 1, common::IMAGE_GRAY},
                                           TransposeCase{7, 1, common::IMAGE_GRAY},
                                           TransposeCase{67, 35, common::IMAGE_GRAY},
                                           TransposeCase{33, 97, common::IMAGE_RGB},
                                           TransposeCase{1, 5, common::IMAGE_RGB}),
                         transpose_images_name);

TEST(TransposeImages, RejectsBinaryImages) {
    BasicImage out;
    EXPECT_THROW(geometric::Transpose::perform_transpose(BasicImage(8, 8, common::IMAGE_BINARY), out),
                 geometric::Geometricexception);
}

}  // namespace
