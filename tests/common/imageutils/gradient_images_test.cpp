/*
 * Checks relief images, direction maps and the polar form of gradients against values recomputed
 * pixel by pixel. The helper relief repeats the scaling of the relief images, and the other
 * expectations are worked by hand or bounded by a tolerance. Nearly all results are truncated and
 * not rounded, so the tests repeat the same shortened angle factors; a more exact constant could
 * shift a level by one.
 */
#include "common/imageutils/gradient_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/image/geometricexception.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

const double kPi = 3.14159265358979323846;

// The plain function pointer accepts only lambdas without captures. Values must lie in 0 to 255,
// as nothing here clamps them.
BasicImage grey_of(int width, int height, int (*value)(int x, int y)) {
    BasicImage image(height, width, common::IMAGE_GRAY, 120, 240);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set_pixel(x, y, static_cast<unsigned>(value(x, y)));
    return image;
}

// The relief level of slope v seen along (cos a, sin a), a in degrees, with the norm formed as
// max(255 c, -255 c) + max(255 s, -255 s) (one image) or (|s| + |c|) 255 (a fan).
int relief(double v, double degrees, bool fan = false) {
    const double c = std::cos(degrees * 0.01745329252), s = std::sin(degrees * 0.01745329252);
    // The norm is the steepest slope that byte differences can give at this angle, so that slope
    // maps to 255. At 45 degrees it is about 360.6. Both forms are equal in theory but may round
    // differently, and truncation can turn that into a whole level.
    const double norm =
        fan ? (std::abs(s) + std::abs(c)) * 255 : std::max(255 * c, -255 * c) + std::max(255 * s, -255 * s);
    // Slopes facing away are cut to 0. At angle 0 the norm is 255, so a slope of 10 stays 10.
    return v < 0 ? 0 : static_cast<int>(v * 255 / norm);
}

int at(const BasicImage& image, int x, int y) { return static_cast<int>(image.get_pixel(x, y)); }

TEST(DirectionalGradientImage, ForwardDifferencesSeenFromTheAngle) {
    const BasicImage image = random_bytes(common::IMAGE_GRAY, 11, 7, 3);
    for (double angle : {0.0, 30.0, 90.0, 135.0, 200.0, 333.3}) {
        const auto result = directional_gradient_image(image, angle);
        ASSERT_EQ(result->width(), 11);
        EXPECT_EQ(result->x_resolution(), image.x_resolution());
        const double c = std::cos(angle * 0.01745329252), s = std::sin(angle * 0.01745329252);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 11; ++x) {
                // A forward difference needs a right and a lower neighbour, so the last column and
                // the last row come out 0.
                const bool inner = x < 10 && y < 6;
                const int expected = inner ? relief((at(image, x + 1, y) - at(image, x, y)) * c +
                                                        (at(image, x, y + 1) - at(image, x, y)) * s,
                                                    angle)
                                           : 0;
                ASSERT_EQ(at(*result, x, y), expected) << angle << " at " << x << "," << y;
            }
    }
}

TEST(DirectionalGradientImage, ABrighteningRampFacesAngleZero) {
    // The values end at 190, so the ramp never wraps and every step is 10. Seen from 180 degrees
    // the slope is -10, which is cut to 0.
    const BasicImage ramp = grey_of(20, 4, [](int x, int) { return 10 * x; });
    const auto facing = directional_gradient_image(ramp, 0);
    const auto away = directional_gradient_image(ramp, 180);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 19; ++x) {
            EXPECT_EQ(at(*facing, x, y), 10);
            EXPECT_EQ(at(*away, x, y), 0);
        }
    const BasicImage uniform = grey_of(6, 6, [](int, int) { return 77; });
    for (double angle : {0.0, 45.0, 270.0})
        EXPECT_EQ(directional_gradient_image(uniform, angle)->count_black_pixels(), 36) << "all 0";
}

TEST(DirectionalGradientImages, AFanOfCentralDifferenceReliefs) {
    const BasicImage image = random_bytes(common::IMAGE_GRAY, 9, 8, 4);
    // The vector starts longer than asked for, because the call has to shrink it; the later calls
    // with 13 and 0 make it grow again and empty it.
    std::vector<boost::shared_ptr<BasicImage>> images(20);
    common::directional_gradient_images(image, images, 4);
    ASSERT_EQ(images.size(), 4u);
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 9; ++x) {
                // A central difference needs neighbours on both sides, so the whole one-pixel
                // border is 0.
                const bool inner = x >= 1 && y >= 1 && x <= 7 && y <= 6;
                // The difference spans two pixels and is not halved.
                const int gx = inner ? at(image, x + 1, y) - at(image, x - 1, y) : 0;
                const int gy = inner ? at(image, x, y + 1) - at(image, x, y - 1) : 0;
                // Four images divide the full circle into steps of 90 degrees.
                const double angle = 90.0 * i, c = std::cos(angle * 0.01745329252), s = std::sin(angle * 0.01745329252);
                ASSERT_EQ(at(*images[static_cast<std::size_t>(i)], x, y), relief(gx * c + gy * s, angle, true))
                    << "image " << i << " at " << x << "," << y;
            }
    common::directional_gradient_images(image, images, 13);
    EXPECT_EQ(images.size(), 13u);
    common::directional_gradient_images(image, images, 0);
    EXPECT_TRUE(images.empty());
}

TEST(GradientDirectionMap, FoldsOppositeSlopesAndKeepsOldBorders) {
    // A centre pixel whose left, right, upper and lower neighbours set the slope.
    struct Case {
        // With left 10 and down 10 the slopes are -10 and 10: the angle -44.99 truncates to -44
        // and 360 is added, giving 316. Reversing both slopes keeps their quotient, so the second
        // and third cases agree. Vertical slopes are not folded and give 90 or 270, and a flat
        // spot gives -1.
        int left, right, up, down, expected;
    };
    // 57.295779 degrees a radian lies a little below the true factor: 45 degrees come out 44.
    const Case cases[] = {{0, 10, 5, 5, 0}, {0, 10, 0, 10, 44}, {10, 0, 10, 0, 44}, {10, 0, 0, 10, 316},
                          {5, 5, 0, 9, 90}, {5, 5, 9, 0, 270},  {5, 5, 5, 5, -1},   {0, 3, 0, 5, 59}};
    for (const Case& c : cases) {
        BasicImage image(3, 3, common::IMAGE_GRAY);
        image.set_pixel(0, 1, c.left);
        image.set_pixel(2, 1, c.right);
        image.set_pixel(1, 0, c.up);
        image.set_pixel(1, 2, c.down);
        // Only the first row exists beforehand. The call must add the other two rows, filled with
        // -1, without resetting this one.
        std::vector<std::vector<int>> table = {{7, 7, 7}};
        common::gradient_direction_map(image, table);
        ASSERT_EQ(table.size(), 3u);
        EXPECT_EQ(table[1][1], c.expected) << c.left << " " << c.right << " " << c.up << " " << c.down;
        EXPECT_EQ(table[0], (std::vector<int>{7, 7, 7})) << "a cell held before keeps its value";
        EXPECT_EQ(table[2], (std::vector<int>{-1, -1, -1}));
    }
    std::vector<std::vector<int>> small;
    // A 2 x 2 image has no pixel with neighbours on all sides, so its slopes are ignored and every
    // cell is -1.
    common::gradient_direction_map(grey_of(2, 2, [](int x, int y) { return 50 * x + 90 * y; }), small);
    EXPECT_EQ(small, (std::vector<std::vector<int>>{{-1, -1}, {-1, -1}}));
}

TEST(GradientPolar, MagnitudeAndDirectionBytes) {
    struct Case {
        // The offset is subtracted from both bytes before the conversion: 131 and 132 become 3 and
        // 4, so the magnitude is 5. Their angle is 0.927 radians, which is 37.8 of 256 steps and
        // truncates to 37.
        int a, b, offset, magnitude, direction;
    };
    // u = 0, v > 0 gives 63, not 64: the factor lies a little below 256 / 2 pi.
    const Case cases[] = {{128, 128, 128, 0, 0},
                          {128, 200, 128, 72, 63},
                          {28, 128, 128, 100, 127},
                          {131, 132, 128, 5, 37},
                          {255, 255, 0, 104, 31}};  // 360 wraps to 104
    for (const Case& c : cases) {
        BasicImage a(1, 1, common::IMAGE_GRAY), b(1, 1, common::IMAGE_GRAY);
        a.set_pixel(0, 0, c.a);
        b.set_pixel(0, 0, c.b);
        const common::ImagePair polar = common::gradient_to_polar(a, b, c.offset);
        EXPECT_EQ(at(*polar.first, 0, 0), c.magnitude) << c.a << "," << c.b;
        EXPECT_EQ(at(*polar.second, 0, 0), c.direction) << c.a << "," << c.b;
    }
}

TEST(GradientPolar, BackToComponents) {
    BasicImage magnitude(1, 3, common::IMAGE_GRAY), direction(1, 3, common::IMAGE_GRAY);
    magnitude.set_pixel(1, 0, 100);
    // The directions left unset are 0, so this pixel adds its full 100 to the first component
    // only, and the pixel with magnitude 0 returns the bare offset in both.
    magnitude.set_pixel(2, 0, 100);
    direction.set_pixel(2, 0, 64);  // a quarter turn and a hair: its cosine is just below 0
    const common::ImagePair parts = common::polar_to_gradient(magnitude, direction, 128);
    EXPECT_EQ(pixels_of(*parts.first), (std::vector<unsigned>{128, 228, 127}));
    EXPECT_EQ(pixels_of(*parts.second), (std::vector<unsigned>{128, 128, 228}));
    // Every byte pair comes back within a step of the polar form's rounding.
    const BasicImage a = random_bytes(common::IMAGE_GRAY, 16, 16, 9), b = random_bytes(common::IMAGE_GRAY, 16, 16, 10);
    const common::ImagePair polar = common::gradient_to_polar(a, b, 128);
    const common::ImagePair back = common::polar_to_gradient(*polar.first, *polar.second, 128);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double u = at(a, x, y) - 128.0, v = at(b, x, y) - 128.0;
            if (std::sqrt(u * u + v * v) > 255) continue;  // a wrapped magnitude
            // Decoding the stored bytes separates the two errors: the first check sees just the
            // way back, while the tolerance below also covers what the polar bytes lost.
            const double r = at(*polar.first, x, y), theta = at(*polar.second, x, y) * 2 * kPi / 256;
            EXPECT_NEAR(at(*back.first, x, y), 128 + r * std::cos(theta), 1.0);
            // One direction step at radius r is an arc of r * 2 pi / 256, so the error grows with
            // the magnitude: r = 100 permits about 4.45.
            const double tolerance = 2 + r * 2 * kPi / 256;  // truncations and a direction step
            // Bytes wrap: -1 comes back as 255.
            auto apart = [](int p, int q) { return std::min(std::abs(p - q), 256 - std::abs(p - q)); };
            // The distance is taken around the circle of 256, so 255 and 0 are 1 apart and not
            // 255.
            EXPECT_LE(apart(at(*back.first, x, y), at(a, x, y)), tolerance);
            EXPECT_LE(apart(at(*back.second, x, y), at(b, x, y)), tolerance);
        }
}

TEST(SubtractImages, ClipsAtZeroAndChecksItsInputs) {
    // The second image is deliberately larger: the result takes the size of the first, and the
    // extra row and column are ignored.
    const BasicImage a = random_bytes(common::IMAGE_GRAY, 7, 5, 1), b = random_bytes(common::IMAGE_GRAY, 8, 6, 2);
    const auto difference = common::subtract_images(a, b);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(at(*difference, x, y), std::max(at(a, x, y) - at(b, x, y), 0));
    EXPECT_EQ(common::subtract_images(a, a)->count_black_pixels(), 35);
    // Swapped, the second image is too small to supply every pixel, so the call must throw.
    EXPECT_THROW(common::subtract_images(b, a), geometric::Geometricexception);
    EXPECT_THROW(common::subtract_images(a, random_binary(7, 5, 1)), geometric::Geometricexception);
    EXPECT_THROW(common::gradient_to_polar(a, random_bytes(common::IMAGE_RGB, 7, 5, 1), 0),
                 geometric::Geometricexception);
}

}  // namespace
