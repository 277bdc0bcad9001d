/*
 * Compares the generator's contour images with ones rebuilt step by step from the single filters,
 * on synthetic grey pages that are the same in each run. The edge path is checked with thresholds
 * recomputed from the image's mean and noise, the binary path with a local binarization over 77
 * pixels, and both end in two dilations. The mean field also tells how far the work got: the edge
 * path fills it, while it stays 0 after the binary path or a refused image.
 */
#include "geometric/pagesides/adaptive_contour_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "common/image/image_operator.h"
#include "geometric/filters/average_filtering.h"
#include "geometric/filters/canny_edge_detector.h"
#include "geometric/morphology/geo_morph_iterative_dilation.h"
#include "geometric/pagesides/corner_preprocessing.h"
#include "support/binary_pictures.h"
#include "support/shifted_binary.h"

namespace {

// The protected Canny entry with a factor, for the test.
class Generator : public geometric_test::AdaptiveContourGenerator {
public:
    using AdaptiveContourGenerator::AdaptiveContourGenerator;
    using AdaptiveContourGenerator::perform_canny;
};

// A page [30, 129] x [20, 99] of level page on a ground of level ground rippled by up to 25
// levels (so that gradients of every strength occur and any other thresholds give other
// edges), with uniform noise in [-noise, noise].
common::BasicImage page_on_ground(int page, int ground, int noise, std::uint32_t seed = 3) {
    // The constructor takes the height first: 120 rows of 160 pixels.
    common::BasicImage image(120, 160, common::IMAGE_GRAY);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The seed moves on once per pixel in row order, even without noise, and wraps as
            // unsigned arithmetic, so a given seed always gives the same picture. The lowest 8
            // bits, which repeat soonest in such a generator, are shifted out below.
            seed = seed * 1664525u + 1013904223u;
            const bool on_page = x >= 30 && x < 130 && y >= 20 && y < 100;
            const int ripple = static_cast<int>(25.0 * std::sin(0.35 * x) * std::sin(0.25 * y));
            const int level = on_page ? page : ground + ripple;
            // With noise 6 the remainder by 13 is 0 to 12, which gives offsets from -6 to 6.
            const int offset = noise > 0 ? static_cast<int>((seed >> 8) % (2u * noise + 1u)) - noise : 0;
            // The clamp matters on the darkest ground: level 4 with a ripple of -20 would be -16
            // and becomes 0.
            image.set_pixel(x, y, static_cast<unsigned>(std::min(255, std::max(0, level + offset))));
        }
    return image;
}

// 5 x 5 box mean, Canny with low and high, two 3 x 3 dilations.
common::BasicImage reference_edges(const common::BasicImage& grey, int low, int high) {
    common::BasicImage smoothed;
    geometric::AverageFiltering::use_opencv_algorithm(grey, smoothed, 5, 5);
    common::BasicImage edges;
    geometric::CannyEdgeDetector::perform_edge_detect(low, high, smoothed, edges);
    edges.convert_mask_to_binary();
    geometric::GeoMorphIterativeDilation(2, true).dilate_image_iterative(edges);
    return edges;
}

// Each row: the page, ground and noise levels, the factor passed to perform_canny (0 for
// generate_edge_objects), and the noise factor f expected from the background deviation s
// and smallest patch deviation s2.
struct EdgeCase {
    std::string name;
    int page, ground, noise;
    float factor;
};

class ContourEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ContourEdges, ThresholdsFollowTheMeanAndTheNoise) {
    const EdgeCase& c = GetParam();
    const common::BasicImage grey = page_on_ground(c.page, c.ground, c.noise);
    float s2 = 0.0f;
    const float s = geometric::ImageOperator::calculate_background_std(grey, &s2);
    const float mean = geometric::ImageOperator::mean(grey);
    // A background deviation up to 2 is used as it is; above that s2 takes over, held between 1
    // and 2, so f never exceeds 2. For s = 3 and s2 = 0.4, f is 1.
    const float f = s > 2.0f ? std::min(std::max(s2, 1.0f), 2.0f) : s;
    float k = mean >= 140.0f ? 0.5f : 1.0f;
    if (c.factor != 0.0f) k *= c.factor;
    // Both thresholds are cut to whole numbers. Mean 180 and f = 2 give k = 0.5, high 7 (from 7.2)
    // and low 3 (from 3.6); a factor of 3 makes them 21 and 10.
    int high = static_cast<int>(mean * (f * 0.04f) * k);
    int low = static_cast<int>(mean * (f * 0.02f) * k);
    // Without a factor this applies to any mean below 25, because f is at most 2. Both values are
    // replaced together, so high stays above low.
    if (low < 1) low = 1, high = 2;

    common::BasicImage contour;
    Generator generator(grey, contour);
    generator.generate_edge_objects();
    // This call writes the contour image again, so with a factor the comparison below sees the
    // edges of the second call.
    if (c.factor != 0.0f) generator.perform_canny(c.factor);
    EXPECT_FLOAT_EQ(generator.meanGreyLevel_, mean);
    EXPECT_FLOAT_EQ(generator.noiseFactor_, f);
    EXPECT_TRUE(test_support::to_strings(contour) == test_support::to_strings(reference_edges(grey, low, high)))
        << "low " << low << " high " << high;
    // Slightly higher thresholds must give another picture; otherwise the match above would say
    // nothing about the thresholds.
    EXPECT_FALSE(test_support::to_strings(contour) ==
                 test_support::to_strings(reference_edges(grey, low + 2, high + 4)));
}

INSTANTIATE_TEST_SUITE_P(Pages, ContourEdges,
                         ::testing::Values(EdgeCase{"VeryDarkFloorsAtOneAndTwo", 18, 4, 0, 0.0f},
                                           EdgeCase{"DarkNoisyFullThresholds", 150, 70, 6, 0.0f},
                                           EdgeCase{"BrightNoisyHalfThresholds", 230, 150, 6, 0.0f},
                                           EdgeCase{"BrightWithFactor", 230, 150, 6, 3.0f}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST(ContourObjects, BinaryObjectsAreTheLocalContrastOver77PixelsDilatedTwice) {
    const common::BasicImage grey = page_on_ground(200, 90, 4);
    common::BasicImage contour;
    geometric_test::AdaptiveContourGenerator generator(grey, contour);
    EXPECT_EQ(generator.dilationPasses_, 2);
    generator.generate_binary_objects();
    common::BasicImage expected;
    geometric::CornerPreprocessing::perform_adaptive_binarization(grey, expected, 77);
    geometric::GeoMorphIterativeDilation(2, true).dilate_image_iterative(expected);
    EXPECT_TRUE(test_support::to_strings(contour) == test_support::to_strings(expected));
    EXPECT_EQ(generator.meanGreyLevel_, 0.0f);
}

TEST(ContourObjects, RefuseAnImageOfAnotherClassBeforeAnyWork) {
    const test_support::ShiftedBinary foreign(40, 30, 3);
    common::BasicImage contour;
    // The constructor accepts the foreign image; the failed cast shows up only when a method is
    // asked to work on it.
    Generator generator(foreign, contour);
    EXPECT_THROW(generator.generate_binary_objects(), std::bad_cast);
    EXPECT_THROW(generator.generate_edge_objects(), std::bad_cast);
    EXPECT_THROW(generator.perform_canny(1.0f), std::bad_cast);
    EXPECT_EQ(generator.meanGreyLevel_, 0.0f);
}

}  // namespace
