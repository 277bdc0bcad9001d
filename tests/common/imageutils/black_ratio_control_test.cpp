/*
 * Checks the search for a threshold that gives a wanted share of black, the binarization of a
 * blurred image with it, and the stepwise adjustment by erosion or dilation. Two reference
 * functions spell out the search and the adjustment on copies, and the results must match them
 * exactly. The parts build on each other: the adjustment falls back on the blurred binarization,
 * which in turn uses the search.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "common/imageutils/image_blurs.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

// The width is converted before the multiplication, so the area is computed in double and cannot
// overflow int.
double black_ratio(const BasicImage& binary) {
    return static_cast<double>(binary.count_black_pixels()) / (static_cast<double>(binary.width()) * binary.height());
}

// The search written out: binarize a copy at each tried threshold, keep the nearest ratio.
unsigned char searched_by_copies(const BasicImage& grey, double wanted, std::vector<int>* tried = nullptr) {
    int lo = 0, hi = 255, t = 127, best = 127, diff;
    // No error between two ratios reaches 256, so the first threshold is accepted. Later ones must
    // be strictly better, so a tie keeps the earlier.
    double best_error = 256.0;
    do {
        if (tried != nullptr) tried->push_back(t);
        BasicImage copy(grey);
        copy.threshold_to_binary(t);
        double d = black_ratio(copy) - wanted;
        // Too much black lowers the upper bound, otherwise the lower bound rises; the else branch
        // also makes the error positive. An exact hit does not stop the loop, but nothing later
        // can beat an error of 0.
        if (d > 0) hi = t;
        else d = -d, lo = t;
        if (d < best_error) best_error = d, best = t;
        diff = hi - lo;
        t = lo + diff / 2;
    } while (diff > 1);
    return static_cast<unsigned char>(best);
}

TEST(FindThresholdForBlackRatio, BisectsAndKeepsTheNearestTried) {
    BasicImage uniform(10, 10, common::IMAGE_GRAY);
    for (int i = 0; i < 100; ++i) uniform.data()[i] = 100;
    std::vector<int> tried;
    EXPECT_EQ(searched_by_copies(uniform, 0.5, &tried), 127);
    // At 127 all pixels are black, so hi = 127 and the next try is 63; there none is, so lo = 63
    // and the next is 63 + 64 / 2 = 95. The halving goes on until the bounds are one apart.
    EXPECT_EQ(tried, (std::vector<int>{127, 63, 95, 111, 103, 99, 101, 100}));
    EXPECT_EQ(uniform.find_threshold_for_black_ratio(0.5), 127) << "every error is 0.5: the first stays";
    EXPECT_EQ(uniform.find_threshold_for_black_ratio(0.0), 63) << "the first threshold without black";
    BasicImage ramp(16, 16, common::IMAGE_GRAY);
    for (int i = 0; i < 256; ++i) ramp.data()[i] = static_cast<unsigned char>(i);
    // Each value occurs once, so 127 gives 128 black pixels of 256, exactly half, only because a
    // pixel equal to the threshold turns black.
    EXPECT_EQ(ramp.find_threshold_for_black_ratio(0.5), 127);
    for (double wanted : {0.05, 0.3, 0.62, 0.97}) {
        const BasicImage image = random_bytes(common::IMAGE_GRAY, 31, 17, 4);
        EXPECT_EQ(image.find_threshold_for_black_ratio(wanted), searched_by_copies(image, wanted)) << wanted;
    }
    EXPECT_THROW(random_binary(4, 4, 1).find_threshold_for_black_ratio(0.5), geometric::Geometricexception);
    // An image without rows has no area to take a ratio of, so it is refused.
    EXPECT_THROW(BasicImage(0, 4, common::IMAGE_GRAY).find_threshold_for_black_ratio(0.5),
                 geometric::Geometricexception);
}

TEST(ThresholdByBlackRatio, BinarizesTheBlurAtTheSearchedThreshold) {
    for (double wanted : {0.1, 0.35}) {
        BasicImage image = random_binary(40, 30, 5, 25);
        // The expected result is made first, because threshold_by_black_ratio overwrites the
        // image.
        const auto blurred = common::gaussian_blur(image, 2.0);
        BasicImage expected(*blurred);
        expected.threshold_to_binary(searched_by_copies(*blurred, wanted));
        image.threshold_by_black_ratio(2, wanted);
        EXPECT_EQ(image.image_type(), common::IMAGE_BINARY);
        EXPECT_EQ(bytes_of(image), bytes_of(expected)) << wanted;
        // The ratio moves in steps as grey levels are crossed, so it can only come near the wanted
        // one.
        EXPECT_NEAR(black_ratio(image), wanted, 0.05);
    }
    BasicImage colour(3, 3, common::IMAGE_RGB);
    EXPECT_THROW(colour.threshold_by_black_ratio(2, 0.5), geometric::Geometricexception);
}

// ---- morphological adjustment --------------------------------------------------------------

// The adjustment as the recursion it describes.
bool adjusted_by_recursion(BasicImage& image, double target, double tolerance, int sigma) {
    const double area = static_cast<double>(image.width()) * image.height();
    const int n = image.count_black_pixels();
    // Only an image that starts without black gives false. The result of the inner call is
    // dropped, so an image emptied by a later step still gives true.
    if (n == 0) return false;
    const double r = n / area;
    if (r - tolerance > target || target > r + tolerance) {
        const bool erode = r - tolerance > target;
        BasicImage copy(image);
        erode ? copy.erode_3x3() : copy.dilate_3x3();
        const double r2 = copy.count_black_pixels() / area;
        // A step is kept only while it stays on the same side, outside or at the edge of the
        // tolerance. With target 0.2 and tolerance 0.01, an erosion to 0.25 is kept and repeated.
        // One to 0.205 or 0.1 is discarded, and the image from before that step is blurred and
        // thresholded instead.
        if (erode ? r2 - tolerance >= target : r2 + tolerance <= target) {
            image.swap(copy);
            adjusted_by_recursion(image, target, tolerance, sigma);
        } else {
            image.threshold_by_black_ratio(sigma, target);
        }
    }
    return true;
}

struct AdjustCase {
    int black_percent;
    double target;
};

class AdjustBlackRatio : public ::testing::TestWithParam<AdjustCase> {};

TEST_P(AdjustBlackRatio, StepsThenSearchesAsTheRecursionWould) {
    const AdjustCase c = GetParam();
    BasicImage image = random_binary(37, 29, 7, c.black_percent, false);
    BasicImage expected(image);
    const bool expected_result = adjusted_by_recursion(expected, c.target, 0.01, 2);
    EXPECT_EQ(image.adjust_black_ratio_morphologically(c.target, 0.01, 2), expected_result);
    EXPECT_EQ(bytes_of(image), bytes_of(expected));
}

// The table holds targets far above and far below the starting share, so both dilation and erosion
// occur, and one target equal to the nominal share.
INSTANTIATE_TEST_SUITE_P(Table, AdjustBlackRatio,
                         ::testing::Values(AdjustCase{10, 0.6}, AdjustCase{10, 0.95}, AdjustCase{60, 0.05},
                                           AdjustCase{40, 0.2}, AdjustCase{30, 0.3}, AdjustCase{5, 0.0}),
                         [](const auto& info) {
    // A target such as 0.6 contains a point, which a gtest name may not hold, so it goes through
    // number_name.
    return std::to_string(info.param.black_percent) + "percent_to_" + number_name(info.param.target);
});

TEST(AdjustBlackRatio, KeepsImagesItNeedNotOrCannotChange) {
    BasicImage white(8, 8, common::IMAGE_BINARY);
    EXPECT_FALSE(white.adjust_black_ratio_morphologically(0.5, 0.01, 2));
    EXPECT_EQ(white.count_black_pixels(), 0);
    BasicImage image = random_binary(20, 20, 3, 30, false);
    const BasicImage before(image);
    // The target is 0.005 away, within the tolerance of 0.01, so the call succeeds without
    // changing a byte.
    EXPECT_TRUE(image.adjust_black_ratio_morphologically(black_ratio(image) + 0.005, 0.01, 2));
    EXPECT_EQ(bytes_of(image), bytes_of(before));
    BasicImage black(6, 6, common::IMAGE_BINARY);
    black.fill_black();
    // The reference recursion is not used here: dilating a black image leaves its ratio at 1,
    // still below 2, so it would call itself without end.
    EXPECT_TRUE(black.adjust_black_ratio_morphologically(2.0, 0.01, 2)) << "ends although no step can reach 2";
    EXPECT_THROW(image.adjust_black_ratio_morphologically(0.5, -0.01, 2), geometric::Geometricexception);
    BasicImage grey(4, 4, common::IMAGE_GRAY);
    EXPECT_THROW(grey.adjust_black_ratio_morphologically(0.5, 0.01, 2), geometric::Geometricexception);
}

}  // namespace
