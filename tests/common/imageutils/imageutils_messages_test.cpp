// One condition, one text: every operation of the image toolkit that refuses an argument for the
// same reason says so in the same words, the words of the toolkit's table (or, for the pixel
// types and outputs it shares with the image class, of that class's table).
#include "common/imageutils/imageutils_messages.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/image/image.h"
#include "common/image/image_messages.h"
#include "common/image/image_operator.h"
#include "common/imageutils/gradient_images.h"
#include "common/imageutils/image_blurs.h"
#include "common/imageutils/kernel_blur.h"
#include "common/imageutils/kernels.h"
#include "common/imageutils/pixel_operations.h"
#include "common/imageutils/stroke_shape.h"
#include "support/refusal_cases.h"

namespace {

using common::BasicImage;
namespace messages = common::imageutils_messages;

using test_support::RefusalCase;

// The cases come from the table at the end, where each one pairs a function that must be refused
// with the text it must be refused with.
class Refusal : public test_support::RefusalTable {};

TEST_P(Refusal, ReadsAsTheTableSays) { expect_table_text(); }

// A blank page, 6 rows by 8 columns. Only the type varies, so a refusal can be traced to it.
BasicImage page(common::ImageType type) { return BasicImage(6, 8, type); }

// The second row is one value short of the first, which is what makes this matrix unacceptable as
// an input or a kernel.
const std::vector<std::vector<double>> kRagged = {{1, 2, 3}, {4, 5}};
// The point lies inside the 6 x 8 page, so its position gives no reason for a refusal.
const double kPoint[2] = {3, 3};
const double kOrigin[2] = {0, 0};

// The 1 x 1 kernel is well formed, which leaves the ragged input as the only fault; the next
// function swaps the roles.
void convolve_ragged_input() { common::convolve(kRagged, {{1}}); }
void convolve_ragged_kernel() { common::convolve({{1, 2}}, kRagged); }
void blur_image_ragged_kernel() {
    // Source and target agree in type and size, so only the kernel can be refused.
    BasicImage target = page(common::IMAGE_GRAY);
    common::blur_image(page(common::IMAGE_GRAY), target, kRagged, 255);
}
void blur_pixel_ragged_kernel() {
    // The kernel type is spelled out to reach the integer form of blur_pixel; kRagged holds
    // doubles.
    common::blur_pixel(page(common::IMAGE_GRAY), kPoint, std::vector<std::vector<int>>{{1, 2}, {3}});
}

// Two arguments are wrong here, the binary page and the ragged kernel. The table expects the text
// about grey, so the type has to be checked before the shape of the kernel.
void blur_pixel_of_binary() { common::blur_pixel(page(common::IMAGE_BINARY), kPoint, kRagged); }
void gradient_of_colour() { common::directional_gradient_image(page(common::IMAGE_RGB), 0.0); }
void smooth_binary() { common::smooth_3x3(page(common::IMAGE_BINARY)); }
void multiply_colour() { page(common::IMAGE_RGB).multiply(2.0); }
void black_ratio_threshold_of_binary() { page(common::IMAGE_BINARY).find_threshold_for_black_ratio(0.1); }
void trace_binary() {
    // Real variables stand behind each output pointer, so that the pixel type is the only thing
    // left to refuse.
    int y = 0, x = 0, steps = 0, path[4], straight = 0;
    page(common::IMAGE_BINARY).trace_path_right(1, &y, &x, &steps, path, 4, &straight);
}

void black_ratio_of_colour() { page(common::IMAGE_RGB).threshold_by_black_ratio(1, 0.1); }
void project_colour() {
    std::vector<int> rows, columns;
    common::horizontal_and_vertical_projection(page(common::IMAGE_RGB), rows, columns);
}
void smooth_edges_of_colour() { common::smooth_binary_edges(page(common::IMAGE_RGB)); }
void path_length_map_of_colour() {
    // The output starts as a default image, as its type and size are not what is being tested.
    BasicImage output;
    page(common::IMAGE_RGB).horizontal_path_length_map(output, 2, 4);
}

// Source and target are both binary, so this is not a mismatch between them: the type itself is
// not served.
void paste_rgb_into_binary() { page(common::IMAGE_BINARY).paste_rgb(page(common::IMAGE_BINARY), kOrigin); }
void background_deviation_of_binary() {
    // The null output is deliberate in effect: the table expects the text about the pixel type, so
    // the type check has to come before one on the pointer.
    geometric::ImageOperator::calculate_background_std(page(common::IMAGE_BINARY), nullptr);
}
void strips_of_four_bytes() {
    std::vector<boost::shared_ptr<BasicImage>> strips;
    // Two strips fit easily into 8 columns, which leaves the four-byte type as the cause.
    page(common::IMAGE_FOUR_BYTES).split_into_column_strips(strips, 2);
}
void central_patch_of_four_bytes() {
    BasicImage patch;
    geometric::ImageOperator::fetch_image_patch_central(page(common::IMAGE_FOUR_BYTES), 0.5, patch);
}

// Each entry gives the condition, the operation, the function to run and the expected text.
// Entries with the same condition share one constant, so rewording the message of a single
// operation fails here. BlurPixel stands under two conditions, so the operation alone does not
// identify a case. The last four entries take their text from the image class's table, the others
// from the toolkit's own.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusal,
    ::testing::Values(
        RefusalCase{"ShortRow", "ConvolveInput", convolve_ragged_input, messages::kShortMatrixRow},
        RefusalCase{"ShortRow", "ConvolveKernel", convolve_ragged_kernel, messages::kShortMatrixRow},
        RefusalCase{"ShortRow", "BlurImage", blur_image_ragged_kernel, messages::kShortMatrixRow},
        RefusalCase{"ShortRow", "BlurPixel", blur_pixel_ragged_kernel, messages::kShortMatrixRow},
        RefusalCase{"NotGrey", "BlurPixel", blur_pixel_of_binary, messages::kNotGrey},
        RefusalCase{"NotGrey", "Gradient", gradient_of_colour, messages::kNotGrey},
        RefusalCase{"NotGrey", "Smooth3x3", smooth_binary, messages::kNotGrey},
        RefusalCase{"NotGrey", "Multiply", multiply_colour, messages::kNotGrey},
        RefusalCase{"NotGrey", "BlackRatioThreshold", black_ratio_threshold_of_binary, messages::kNotGrey},
        RefusalCase{"NotGrey", "TracePath", trace_binary, messages::kNotGrey},
        RefusalCase{"NotBinaryOrGrey", "BlackRatio", black_ratio_of_colour, messages::kNotBinaryOrGrey},
        RefusalCase{"NotBinaryOrGrey", "Projection", project_colour, messages::kNotBinaryOrGrey},
        RefusalCase{"NotBinaryOrGrey", "SmoothBinaryEdges", smooth_edges_of_colour, messages::kNotBinaryOrGrey},
        RefusalCase{"NotBinaryOrGrey", "PathLengthMap", path_length_map_of_colour, messages::kNotBinaryOrGrey},
        RefusalCase{"NotGreyOrColour", "PasteRgb", paste_rgb_into_binary, common::image_messages::kNotGreyOrColour},
        RefusalCase{"NotGreyOrColour", "BackgroundDeviation", background_deviation_of_binary,
                    common::image_messages::kNotGreyOrColour},
        RefusalCase{"UnservedType", "ColumnStrips", strips_of_four_bytes,
                    common::image_messages::kNotBinaryGreyOrColour},
        RefusalCase{"UnservedType", "PatchCentral", central_patch_of_four_bytes,
                    common::image_messages::kNotBinaryGreyOrColour}),
    test_support::refusal_name);

}  // namespace
