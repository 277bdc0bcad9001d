/*
 * Checks the blurs against slower references built from matrices or plain pixel loops. For the
 * Gaussian and random-kernel blurs the page goes into a white-bordered matrix, is convolved in
 * doubles, and is cut back to the page and truncated to whole grey levels only at the end. The box
 * reference instead runs two passes over grey images, so its intermediate values are whole levels
 * too. The remaining tests fix the edge behaviour: white pages, tiny images, sizes too small to
 * blur and refused arguments.
 */
#include "common/imageutils/image_blurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/image/geometricexception.h"
#include "common/image/random_generator.h"
#include "common/imageutils/kernel_blur.h"
#include "common/imageutils/kernels.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using common::Matrix;
using namespace imageutils_test;

int at(const common::Image& image, int x, int y) { return static_cast<int>(image.get_pixel(x, y)); }

// Binary ink is 1 but grey black is 0, so the scale is turned round: a set pixel gives 0.0 and a
// clear one 255.0.
double grey_value(const common::Image& image, int x, int y) {
    if (image.image_type() == common::IMAGE_GRAY) return at(image, x, y);
    return image.get_pixel(x, y) != 0 ? 0.0 : 255.0;
}

// The image in a white margin as a matrix indexed [x][y].
Matrix bordered_matrix(const common::Image& image, int mx, int my) {
    // The outer vector runs over columns. A 21 x 13 image with margins of 3 gives 27 vectors of 19
    // values.
    Matrix m(static_cast<std::size_t>(image.width() + 2 * mx),
             std::vector<double>(static_cast<std::size_t>(image.height() + 2 * my), 255.0));
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            m[static_cast<std::size_t>(x + mx)][static_cast<std::size_t>(y + my)] = grey_value(image, x, y);
    return m;
}

BasicImage from_matrix(const Matrix& m, int width, int height, int mx, int my) {
    BasicImage out(height, width, common::IMAGE_GRAY);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            out.set_pixel(x, y,
                          static_cast<unsigned>(
                              std::min(m[static_cast<std::size_t>(x + mx)][static_cast<std::size_t>(y + my)], 255.0)));
    return out;
}

// The Gaussian blur as matrices: the bordered image convolved with kx, then with ky.
BasicImage gaussian_by_matrices(const common::Image& image, double sx, double sy, int extent) {
    // The margin is the deviation plus one, truncated: 1.3 gives 2 and 5 gives 6. Nothing is
    // rounded between the two convolutions that follow.
    const int mx = static_cast<int>(sx + 1.0), my = static_cast<int>(sy + 1.0);
    Matrix kx, ky;
    common::make_gaussian_kernels_xy(kx, ky, sx, sy, extent);
    const Matrix b = common::convolve(common::convolve(bordered_matrix(image, mx, my), kx), ky);
    return from_matrix(b, image.width(), image.height(), mx, my);
}

struct GaussianCase {
    common::ImageType type;
    int width, height;
    double sigma_x, sigma_y;
    int extent;
};

class GaussianBlur : public ::testing::TestWithParam<GaussianCase> {};

TEST_P(GaussianBlur, EqualsTheConvolutionOfTheBorderedMatrix) {
    const GaussianCase c = GetParam();
    const BasicImage image = random_image(c.type, c.width, c.height, 11);
    const auto blurred = common::gaussian_blur_xy(image, c.sigma_x, c.sigma_y, c.extent);
    EXPECT_EQ(blurred->image_type(), common::IMAGE_GRAY);
    // There is no tolerance here: one grey level of difference fails, even if it comes only from
    // rounding where the reference truncates.
    EXPECT_EQ(bytes_of(*blurred), bytes_of(gaussian_by_matrices(image, c.sigma_x, c.sigma_y, c.extent)));
}

// The table mixes unequal deviations with extreme shapes. The single pixel with deviation 0.5 sits
// in a 3 x 3 matrix that is otherwise margin, and the 3 x 40 page with deviation 4 grows to 13
// columns.
INSTANTIATE_TEST_SUITE_P(Table, GaussianBlur,
                         ::testing::Values(GaussianCase{common::IMAGE_GRAY, 21, 13, 2, 2, 2},
                                           GaussianCase{common::IMAGE_GRAY, 9, 30, 5, 1.3, 2},
                                           GaussianCase{common::IMAGE_GRAY, 17, 11, 2.5, 2.5, 4},
                                           GaussianCase{common::IMAGE_GRAY, 14, 9, 3, 1, 1},
                                           GaussianCase{common::IMAGE_BINARY, 33, 12, 2, 3, 2},
                                           GaussianCase{common::IMAGE_GRAY, 1, 1, 0.5, 0.5, 2},
                                           GaussianCase{common::IMAGE_GRAY, 3, 40, 4, 0.7, 9}),
                         [](const auto& info) {
    const GaussianCase& c = info.param;
    // GoogleTest allows only letters, digits and underscores in these names, so a deviation such
    // as 1.3 cannot be written with its point.
    return type_name(c.type) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height) + "_sigma" +
           number_name(c.sigma_x) + "_" + number_name(c.sigma_y) + "_extent" + std::to_string(c.extent);
});

TEST(GaussianBlur, AWhitePageDarkensByTheKernelSum) {
    const BasicImage white = [] {
        BasicImage w(12, 15, common::IMAGE_GRAY);
        w.fill_white();
        return w;
    }();
    // The Gaussian weights are not scaled to sum to one, so white may darken. With truncation, 249
    // at deviation 2 means the weights sum to at least 249 / 255, about 0.976. Pixels at the edge
    // must match those inside because the margin is white as well.
    for (auto c : {std::pair<double, int>{2, 249}, {3, 252}, {0.5, 255}}) {
        const auto blurred = common::gaussian_blur(white, c.first);
        for (unsigned v : pixels_of(*blurred)) ASSERT_EQ(v, static_cast<unsigned>(c.second)) << "sigma " << c.first;
    }
}

TEST(GaussianBlur, ABlackDotBecomesASymmetricSpot) {
    BasicImage image(15, 15, common::IMAGE_BINARY, 150, 75);
    image.set_pixel(7, 7, 1);
    const auto blurred = common::gaussian_blur(image, 2);
    // This is 38 levels below the 249 that a blank page gets at the same deviation.
    EXPECT_EQ(at(*blurred, 7, 7), 211);
    EXPECT_EQ(blurred->x_resolution(), 150);
    EXPECT_EQ(blurred->y_resolution(), 75);
    for (int d = 1; d <= 3; ++d) {
        EXPECT_EQ(at(*blurred, 7 - d, 7), at(*blurred, 7 + d, 7));
        EXPECT_EQ(at(*blurred, 7, 7 - d), at(*blurred, 7, 7 + d));
        // Away from the dot the grey must rise strictly towards white, so a flat or ringing spot
        // fails.
        EXPECT_GT(at(*blurred, 7 + d, 7), at(*blurred, 7 + d - 1, 7));
    }
    EXPECT_THROW(common::gaussian_blur(image, 0), geometric::Geometricexception);
}

// ---- box, 3 x 3 and random-kernel blurs ------------------------------------------------------

TEST(BoxBlur, BlursTheBorderedImageByRowsThenColumns) {
    for (auto sigmas : {std::pair<double, double>{1.5, 2}, {1, 3.2}, {2.7, 0.5}}) {
        const BasicImage image = random_bytes(common::IMAGE_GRAY, 19, 14, 3);
        // Each direction has its own margin: deviations 1 and 3.2 give 2 columns and 4 rows on
        // each side.
        const int mx = static_cast<int>(sigmas.first + 1), my = static_cast<int>(sigmas.second + 1);
        BasicImage p(14 + 2 * my, 19 + 2 * mx, common::IMAGE_GRAY), q(14 + 2 * my, 19 + 2 * mx, common::IMAGE_GRAY);
        p.fill_white();
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 19; ++x) p.set_pixel(x + mx, y + my, image.get_pixel(x, y));
        Matrix row, column;
        common::make_box_kernels_xy(row, column, sigmas.first, sigmas.second);
        // The row pass writes q and the column pass writes back into p, so p holds the result.
        // Because q stores whole grey levels, swapping the passes could change the final bytes.
        common::blur_image(p, q, row, 255);
        common::blur_image(q, p, column, 255);
        const auto blurred = common::box_blur_xy(image, sigmas.first, sigmas.second);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 19; ++x) ASSERT_EQ(at(*blurred, x, y), at(p, x + mx, y + my)) << x << "," << y;
    }
}

TEST(BoxBlur, KeepsWhiteAndADeviationBelowAHalfLeavesItsDirection) {
    BasicImage white(6, 7, common::IMAGE_GRAY);
    white.fill_white();
    // Unlike the Gaussian, the box blur must keep white at exactly 255.
    EXPECT_EQ(bytes_of(*common::box_blur_xy(white, 2, 2)), bytes_of(white));
    const BasicImage image = random_bytes(common::IMAGE_GRAY, 10, 8, 4);
    EXPECT_EQ(bytes_of(*common::box_blur_xy(image, 0.3, 0)), bytes_of(image));
    // A deviation of 0.4 across acts like 0, and the inequality below shows that the other
    // direction is still blurred.
    EXPECT_EQ(bytes_of(*common::box_blur_xy(image, 0.4, 2)), bytes_of(*common::box_blur_xy(image, 0, 2)));
    EXPECT_NE(bytes_of(*common::box_blur_xy(image, 0.4, 2)), bytes_of(image));
    EXPECT_THROW(common::box_blur_xy(image, -1, 2), geometric::Geometricexception);
}

TEST(Smooth3x3, WeighsTheCentreSixAgainstItsNeighbours) {
    const BasicImage image = random_bytes(common::IMAGE_GRAY, 9, 7, 5);
    const auto smoothed = common::smooth_3x3(image);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            int expected = at(image, x, y);
            // Only pixels with a full 3 x 3 neighbourhood are smoothed; those on the edge keep
            // their value.
            if (x > 0 && y > 0 && x < 8 && y < 6) {
                int sum = 5 * at(image, x, y);  // the centre is in the 3 x 3 sum once more
                for (int v = y - 1; v <= y + 1; ++v)
                    for (int u = x - 1; u <= x + 1; ++u) sum += at(image, u, v);
                // The weights are 6 for the centre and 1 for each of eight neighbours, 14
                // together. A flat area of 100 gives (500 + 900) / 14 = 100; elsewhere integer
                // division drops the remainder.
                expected = sum / 14;
            }
            ASSERT_EQ(at(*smoothed, x, y), expected) << x << "," << y;
        }
    // With a width or height below three there is no inner pixel, so the image must come back
    // unchanged.
    for (auto size : {std::pair<int, int>{1, 5}, {2, 2}, {5, 2}}) {
        const BasicImage small = random_bytes(common::IMAGE_GRAY, size.first, size.second, 6);
        EXPECT_EQ(bytes_of(*common::smooth_3x3(small)), bytes_of(small));
    }
    EXPECT_THROW(common::smooth_3x3(random_binary(4, 4, 1)), geometric::Geometricexception);
}

// The random-kernel blur as a matrix convolution with the kernel drawn here.
BasicImage random_blur_by_matrices(const common::Image& image, int n, int seed) {
    // The same seed gives the same kernel only if the blur draws its weights from the same range
    // and in the same order as the loops below.
    RandomGenerator draw(0, 1000, seed);
    Matrix kernel(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n)));
    double sum = 0;
    for (auto& row : kernel)
        for (double& v : row) sum += v = draw.generate();
    // Scaling makes the weights sum to one: draws of 100, 200, 300 and 400 become 0.1, 0.2, 0.3
    // and 0.4.
    for (auto& row : kernel)
        for (double& v : row) v /= sum;
    const Matrix r = common::convolve(bordered_matrix(image, n + 1, n + 1), kernel);
    return from_matrix(r, image.width(), image.height(), n + 1, n + 1);
}

TEST(RandomKernelBlur, EqualsTheConvolutionWithTheDrawnKernel) {
    // The even size 2 has no middle cell, so it also fixes the side towards which the kernel
    // leans.
    for (int n : {2, 3, 5}) {
        const BasicImage image = random_bytes(common::IMAGE_GRAY, 13, 11, static_cast<unsigned>(n));
        // The fraction of the size is dropped, so 2.7 must give the same 2 x 2 kernel as 2.
        const auto blurred = common::random_kernel_blur(image, n + 0.7, 42);
        EXPECT_EQ(bytes_of(*blurred), bytes_of(random_blur_by_matrices(image, n, 42))) << n;
        EXPECT_EQ(bytes_of(*common::random_kernel_blur(image, n, 42)), bytes_of(*blurred)) << "same seed, same result";
        EXPECT_NE(bytes_of(*common::random_kernel_blur(image, n, 43)), bytes_of(*blurred));
    }
}

TEST(RandomKernelBlur, ASizeBelowOneKeepsTheImage) {
    const BasicImage grey = random_bytes(common::IMAGE_GRAY, 7, 5, 1);
    // A size of 0.4 truncates to zero, which leaves no kernel to apply.
    EXPECT_EQ(bytes_of(*common::random_kernel_blur(grey, 0.4, 3)), bytes_of(grey));
    const BasicImage binary = random_binary(7, 5, 2);
    BasicImage as_grey;
    as_grey.assign_gray_from_binary(binary);
    // Even without a blur a binary page comes back as grey, so the reference is the converted
    // image and not the input.
    EXPECT_EQ(bytes_of(*common::random_kernel_blur(binary, 0, 3)), bytes_of(as_grey));
    EXPECT_THROW(common::random_kernel_blur(grey, -1, 3), geometric::Geometricexception);
}

}  // namespace
