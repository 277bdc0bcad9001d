/*
 * Checks the blurring and deblurring of grey images against results worked out in the tests
 * themselves. A seeded random image and kernel go through blur_image and through a slow
 * pixel-by-pixel model, and the bytes must match exactly. Small uniform images then pin rounding
 * and borders with numbers that can be done by hand. The deblurring tests rebuild the iteration
 * from blur_image, so they presuppose that it is right. The BasicImage constructor takes height
 * first, the helpers here width first.
 */
#include "common/imageutils/kernel_blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "common/image/geometricexception.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;
using Kernel = std::vector<std::vector<double>>;

int at(const common::Image& image, int x, int y) { return static_cast<int>(image.get_pixel(x, y)); }

BasicImage uniform_grey(int width, int height, int value) {
    BasicImage image(height, width, common::IMAGE_GRAY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set_pixel(x, y, static_cast<unsigned>(value));
    return image;
}

// The blur pixel by pixel: from fill, each kernel row's weighted darkness (kernel columns in
// order, outside taps skipped) subtracted, truncated and clamped.
BasicImage blurred_by_rule(const BasicImage& source, const Kernel& kernel, int fill) {
    const int w = source.width(), h = source.height();
    const int rows = static_cast<int>(kernel.size()), columns = static_cast<int>(kernel[0].size());
    BasicImage out(h, w, common::IMAGE_GRAY);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int value = fill;
            for (int i = 0; i < rows; ++i) {
                // For an even count the extra row lies above the centre: 4 rows reach from y - 2
                // to y + 1. Columns lean left likewise.
                const int sy = y - rows / 2 + i;
                if (sy < 0 || sy >= h) continue;
                double s = 0;
                for (int j = 0; j < columns; ++j) {
                    const int sx = x - columns / 2 + j;
                    if (sx >= 0 && sx < w)
                        s += (255 - at(source, sx, sy)) *
                             kernel[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                }
                // Clamping here rather than after the loop changes results: with signed weights a
                // row can push the value past 255, and the next row then starts from 255. The cast
                // comes first and truncates toward zero.
                value = std::min(std::max(static_cast<int>(value - s), 0), 255);
            }
            out.set_pixel(x, y, static_cast<unsigned>(value));
        }
    return out;
}

// Draws straight from the generator, whose sequence the standard fixes, so a seed gives the same
// kernel on any platform. Dividing by the tap count keeps the sum of unsigned weights below 1;
// signed 5 x 3 weights run from -0.02 to 0.0466.
Kernel random_kernel(int rows, int columns, unsigned seed, bool signed_weights) {
    std::mt19937 generator(seed);
    Kernel k(static_cast<std::size_t>(rows), std::vector<double>(static_cast<std::size_t>(columns)));
    for (auto& row : k)
        for (double& v : row)
            v = (static_cast<double>(generator() % 1000) - (signed_weights ? 300.0 : 0.0)) / 1000.0 / (rows * columns);
    return k;
}

struct BlurCase {
    int kernel_rows, kernel_columns, fill;
    bool signed_weights;
};

class BlurImage : public ::testing::TestWithParam<BlurCase> {};

TEST_P(BlurImage, EqualsThePixelRule) {
    const BlurCase c = GetParam();
    const BasicImage source = random_bytes(common::IMAGE_GRAY, 23, 17, 3);
    const Kernel kernel = random_kernel(c.kernel_rows, c.kernel_columns, 4, c.signed_weights);
    BasicImage target(17, 23, common::IMAGE_GRAY);
    common::blur_image(source, target, kernel, c.fill);
    EXPECT_EQ(bytes_of(target), bytes_of(blurred_by_rule(source, kernel, c.fill)));
}

// Covers even and odd sizes, single rows and columns, and fills below 255. The 30 x 30 kernel is
// larger than the 23 x 17 image, so some taps fall outside at any pixel.
INSTANTIATE_TEST_SUITE_P(Table, BlurImage,
                         ::testing::Values(BlurCase{3, 3, 255, false}, BlurCase{1, 7, 255, false},
                                           BlurCase{6, 1, 255, false}, BlurCase{4, 4, 200, false},
                                           BlurCase{5, 3, 255, true}, BlurCase{30, 30, 255, false},
                                           BlurCase{2, 5, 0, true}),
                         [](const auto& info) {
    const BlurCase& c = info.param;
    return std::to_string(c.kernel_rows) + "x" + std::to_string(c.kernel_columns) + "_fill" + std::to_string(c.fill) +
           (c.signed_weights ? "_signed" : "");
});

TEST(BlurImage, WhiteStaysWhiteAndTheUnitKernelCopies) {
    const BasicImage white = uniform_grey(9, 6, 255);
    BasicImage out(6, 9, common::IMAGE_GRAY);
    common::blur_image(white, out, random_kernel(5, 5, 1, false), 255);
    EXPECT_EQ(bytes_of(out), bytes_of(white));
    const BasicImage source = random_bytes(common::IMAGE_GRAY, 9, 6, 2);
    common::blur_image(source, out, {{1.0}}, 255);
    EXPECT_EQ(bytes_of(out), bytes_of(source));
    // With fill 200 the unit kernel gives 200 - (255 - p) = p - 55, clamped: a pixel of 30 ends at
    // 0, not -25.
    common::blur_image(source, out, {{1.0}}, 200);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(at(out, x, y), std::max(at(source, x, y) - 55, 0));
}

TEST(BlurImage, TruncatesAfterEveryKernelRow) {
    const BasicImage black = uniform_grey(5, 5, 0);
    BasicImage out(5, 5, common::IMAGE_GRAY);
    common::blur_image(black, out, Kernel(3, std::vector<double>(3, 1.0 / 9)), 255);
    EXPECT_EQ(at(out, 0, 0), 141);  // 255 - 56.67 = 198, then 198 - 56.67 = 141
    EXPECT_EQ(at(out, 2, 2), 0);
    const BasicImage column = uniform_grey(1, 3, 0);
    BasicImage thin(3, 1, common::IMAGE_GRAY);
    // Black has darkness 255, so each row subtracts 0.4: 255, 254, 253, 252. Truncating once at
    // the end would give trunc(253.8) = 253.
    common::blur_image(column, thin, Kernel(3, std::vector<double>(1, 0.4 / 255)), 255);
    EXPECT_EQ(at(thin, 0, 1), 252) << "255 - 0.4 - 0.4 - 0.4, truncated each time";
}

TEST(BlurImage, MayBlurInPlaceAndRefusesBadArguments) {
    BasicImage image = random_bytes(common::IMAGE_GRAY, 12, 8, 5);
    const Kernel kernel = random_kernel(3, 3, 6, false);
    BasicImage expected(8, 12, common::IMAGE_GRAY);
    // The separate result must come first, since the call in place overwrites its own source.
    common::blur_image(image, expected, kernel, 255);
    common::blur_image(image, image, kernel, 255);
    EXPECT_EQ(bytes_of(image), bytes_of(expected));
    BasicImage small(7, 12, common::IMAGE_GRAY);
    EXPECT_THROW(common::blur_image(image, small, kernel, 255), geometric::Geometricexception);
    BasicImage binary(8, 12, common::IMAGE_BINARY);
    EXPECT_THROW(common::blur_image(image, binary, kernel, 255), geometric::Geometricexception);
    EXPECT_THROW(common::blur_image(image, expected, {{1, 2}, {3}}, 255), geometric::Geometricexception);
}

TEST(BlurPixel, WeighsTheDarknessAroundAPoint) {
    BasicImage image = uniform_grey(4, 3, 255);
    image.set_pixel(0, 1, 0);
    image.set_pixel(1, 1, 100);
    const double at_black[2] = {0, 1};
    // blur_pixel starts from 255 but does not clamp: a weight of 3 on black gives 255 - 3 x 255 =
    // -510. Without taps the 255 comes back unchanged.
    EXPECT_EQ(common::blur_pixel(image, at_black, std::vector<std::vector<int>>{}), 255);
    EXPECT_EQ(common::blur_pixel(image, at_black, std::vector<std::vector<int>>{{3}}), -510);
    EXPECT_EQ(common::blur_pixel(image, at_black, Kernel{}), 255.0);
    // Centre 0.5 with three columns: taps at trunc(-0.5), trunc(0.5), trunc(1.5) = 0, 0, 1.
    const double half[2] = {0.5, 1};
    // Truncation toward zero maps -0.5 to column 0, so the black pixel counts twice, with weights
    // 1 and 10; rounding down would have put the first tap outside. The pixel of 100 has darkness
    // 155.
    EXPECT_EQ(common::blur_pixel(image, half, std::vector<std::vector<int>>{{1, 10, 100}}), 255 - 255 - 2550 - 15500);
    EXPECT_DOUBLE_EQ(common::blur_pixel(image, half, Kernel{{0.5, 0.25, 0.25}}), 255 - 0.75 * 255 - 0.25 * 155);
    // Rows outside the image count nothing.
    EXPECT_EQ(common::blur_pixel(image, at_black, std::vector<std::vector<int>>{{0}, {0}, {0}, {0}, {1}}), 255);
}

// ---- deblurring ----------------------------------------------------------------------------

TEST(DeblurImage, StartsFromTheTargetOfTheSameShapeOrACopy) {
    const BasicImage observed = random_bytes(common::IMAGE_GRAY, 8, 6, 7);
    const Kernel kernel = {{0.25, 0.5, 0.25}};
    // A target of another shape is replaced by a copy of the observation; with zero rounds that
    // copy is the result and the returned difference is 0.
    BasicImage other(2, 3, common::IMAGE_GRAY);
    EXPECT_EQ(common::deblur_image(observed, other, kernel, 0.5, 0, 255), 0.0);
    EXPECT_EQ(bytes_of(other), bytes_of(observed));
    // A target of matching shape is kept as the starting estimate. A negative round count acts
    // like zero, so its bytes stay as they were.
    BasicImage earlier = random_bytes(common::IMAGE_GRAY, 8, 6, 8);
    const BasicImage before(earlier);
    EXPECT_EQ(common::deblur_image(observed, earlier, kernel, 0.5, -3, 255), 0.0);
    EXPECT_EQ(bytes_of(earlier), bytes_of(before));
}

TEST(DeblurImage, EachRoundCorrectsByTheBlurredDifference) {
    const BasicImage sharp = random_bytes(common::IMAGE_GRAY, 16, 10, 9);
    const Kernel kernel = {{0.2, 0.6, 0.2}};
    BasicImage observed(10, 16, common::IMAGE_GRAY);
    common::blur_image(sharp, observed, kernel, 255);
    // The rounds by hand: 2.5 rounds are three.
    BasicImage estimate(observed), blurred(10, 16, common::IMAGE_GRAY);
    double total = 0;
    for (int round = 0; round < 3; ++round) {
        common::blur_image(estimate, blurred, kernel, 255);
        // Reset per round: the value returned covers the last round alone, not the sum of all.
        total = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 16; ++x) {
                const int d = at(observed, x, y) - at(blurred, x, y);
                total += std::abs(d);
                estimate.set_pixel(x, y,
                                   static_cast<unsigned>(std::min(std::max(at(estimate, x, y) + d * 0.8, 0.0), 255.0)));
            }
    }
    BasicImage target;
    EXPECT_EQ(common::deblur_image(observed, target, kernel, 0.8, 2.5, 255), total);
    EXPECT_EQ(bytes_of(target), bytes_of(estimate));
    // The estimate explains the observation better than the observation explains itself.
    BasicImage reblurred(10, 16, common::IMAGE_GRAY), blurred_observation(10, 16, common::IMAGE_GRAY);
    common::blur_image(target, reblurred, kernel, 255);
    common::blur_image(observed, blurred_observation, kernel, 255);
    // The total is measured before that round's correction, so one round reports how far the
    // blurred target, already refined by three rounds, lies from the observation. The right side
    // is the same sum for the blurred observation.
    EXPECT_LT(common::deblur_image(observed, target, kernel, 0.8, 1, 255), [&] {
        double d = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 16; ++x) d += std::abs(at(observed, x, y) - at(blurred_observation, x, y));
        return d;
    }());
}

}  // namespace
