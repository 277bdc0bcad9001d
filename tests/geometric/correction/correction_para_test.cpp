/*
 * Checks that the interpolation chosen when a CorrectionPara is built follows its image's pixel
 * type, and that assignment carries the choice over.
 */
#include "geometric/correction/correction_para.h"

#include <gtest/gtest.h>

namespace {

TEST(CorrectionPara, InterpolationFollowsThePixelType) {
    const struct {
        common::ImageType type;
        geometric::InterpolationType expected;
    } cases[] = {
        {common::IMAGE_BINARY, geometric::INTERPOLATION_NEAREST},
        {common::IMAGE_GRAY, geometric::INTERPOLATION_BILINEAR},
        {common::IMAGE_RGB, geometric::INTERPOLATION_COLOR_BILINEAR},
        {common::IMAGE_FOUR_BYTES, geometric::INTERPOLATION_BILINEAR},
    };
    for (const auto& c : cases) {
        const common::BasicImage image(2, 2, c.type);
        EXPECT_EQ(geometric::CorrectionPara(&image).interpolationType_, c.expected) << c.type;
    }
    // Built without an image, the target has no pixel type to go by; after the assignment it must
    // hold the grey image's bilinear choice.
    geometric::CorrectionPara copy(nullptr);
    const common::BasicImage grey(1, 1, common::IMAGE_GRAY);
    copy = geometric::CorrectionPara(&grey);
    EXPECT_EQ(copy.interpolationType_, geometric::INTERPOLATION_BILINEAR);
}

}  // namespace
