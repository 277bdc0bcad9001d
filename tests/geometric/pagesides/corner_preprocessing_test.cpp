#include "geometric/pagesides/corner_preprocessing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "common/image/image_operator.h"
#include "geometric/filters/average_filtering.h"
#include "geometric/filters/canny_edge_detector.h"
#include "geometric/filters/weighted_filtering.h"
#include "geometric/morphology/geo_morph_iterative_dilation.h"
#include "support/binary_pictures.h"
#include "support/shifted_binary.h"

namespace {

// A light page [40, 159] x [30, 129] on a darker ground, its right half and the lower part of
// its left half a little lighter (faint steps of 12 and 11 that the smoothing and the
// thresholds tell apart), with uniform noise in [-noise, noise].
common::BasicImage noisy_page(int noise, std::uint32_t seed = 7) {
    common::BasicImage image(160, 200, common::IMAGE_GRAY);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const bool on_page = x >= 40 && x < 160 && y >= 30 && y < 130;
            const int base = on_page ? (x >= 100 ? 202 : (y >= 80 ? 201 : 190)) : 90;
            const int offset = noise > 0 ? static_cast<int>((seed >> 8) % (2u * noise + 1u)) - noise : 0;
            image.set_pixel(x, y, static_cast<unsigned>(base + offset));
        }
    return image;
}

TEST(AdaptiveBinarization, MarksThePageRimBrighterThanItsSurroundings) {
    for (const int window : {11, 31}) {
        SCOPED_TRACE(window);
        common::BasicImage page = noisy_page(0);
        for (int y = 30; y < 130; ++y)
            for (int x = 100; x < 160; ++x) page.set_pixel(x, y, 190);
        common::BasicImage binary;
        geometric::CornerPreprocessing::perform_adaptive_binarization(page, binary, window);
        ASSERT_EQ(binary.image_type(), common::IMAGE_BINARY);
        const int reach = window / 2;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const bool on_page = x >= 40 && x < 160 && y >= 30 && y < 130;
                const int inside = std::min(std::min(x - 40, 159 - x), std::min(y - 30, 129 - y));
                const bool set = binary.get_pixel(x, y) != 0;
                if (!on_page || inside >= reach) {
                    EXPECT_FALSE(set) << x << "," << y;  // no excess over the local mean
                } else if (inside == 0) {
                    EXPECT_TRUE(set) << x << "," << y;
                }
            }
    }
}

TEST(AdaptiveBinarization, KeepsAnIsolatedBrightPixel) {
    common::BasicImage flat(40, 50, common::IMAGE_GRAY);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) flat.set_pixel(x, y, 60);
    flat.set_pixel(20, 15, 220);
    common::BasicImage binary;
    geometric::CornerPreprocessing::perform_adaptive_binarization(flat, binary, 9);
    EXPECT_EQ(binary.count_black_pixels(), 1);
    EXPECT_EQ(binary.get_pixel(20, 15), 1u);
}

// The smoothing recipes of the edge detection by background noise, built here from the
// filters: 0 none, 1 the 3 x 3 weighted filter, 2 a 5 x 5 box mean, 3 a 7 x 7 box mean; the
// thresholds are shares of the mean grey level, 5 % and 10 % unsmoothed, 4 % and 8 % else.
common::BasicImage edges_by_recipe(const common::BasicImage& grey, int recipe, int dilations,
                                   bool smoothed_thresholds) {
    common::BasicImage smoothed(grey);
    if (recipe == 1) geometric::WeightedFiltering::perform_filtering_3_by_3(grey, smoothed, 4);
    if (recipe == 2) geometric::AverageFiltering::use_opencv_algorithm(grey, smoothed, 5, 5);
    if (recipe == 3) geometric::AverageFiltering::use_opencv_algorithm(grey, smoothed, 7, 7);
    const double mean = geometric::ImageOperator::mean(smoothed);
    const int low = static_cast<int>(mean * (smoothed_thresholds ? 0.04 : 0.05));
    const int high = static_cast<int>(mean * (smoothed_thresholds ? 0.08 : 0.1));
    common::BasicImage edges;
    geometric::CannyEdgeDetector::perform_edge_detect(low, high, smoothed, edges);
    edges.convert_mask_to_binary();
    geometric::GeoMorphIterativeDilation(dilations, true).dilate_image_iterative(edges);
    return edges;
}

// Each row: the noise amplitude, the band of the background deviation it must fall in, the
// recipe that band selects, the dilation count, and whether the faint steps show the
// thresholds (on the noisier pages the noise hides them).
struct NoiseCase {
    std::string name;
    int noise;
    float low, high;
    int recipe;
    int dilations;
    bool shows_thresholds;
};

class EdgeDetectionByNoise : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(EdgeDetectionByNoise, SmoothsAndThresholdsByTheBackgroundDeviation) {
    const NoiseCase& c = GetParam();
    const common::BasicImage page = noisy_page(c.noise);
    const float deviation = geometric::ImageOperator::calculate_background_std(page, nullptr);
    ASSERT_GT(deviation, c.low);
    ASSERT_LE(deviation, c.high);

    common::BasicImage edges;
    bool strong = !(c.recipe == 3);
    EXPECT_TRUE(geometric::CornerPreprocessing::perform_edge_detection(page, edges, strong, c.dilations));
    EXPECT_EQ(strong, c.recipe == 3);
    const auto found = test_support::to_strings(edges);
    const bool smoothed = c.recipe != 0;
    EXPECT_TRUE(found == test_support::to_strings(edges_by_recipe(page, c.recipe, c.dilations, smoothed)));
    // The rows would be told apart: another recipe, or the other thresholds, give other edges.
    const int other = c.recipe == 0 ? 1 : c.recipe - 1;
    EXPECT_FALSE(found == test_support::to_strings(edges_by_recipe(page, other, c.dilations, other != 0)));
    if (c.shows_thresholds) {
        EXPECT_FALSE(found == test_support::to_strings(edges_by_recipe(page, c.recipe, c.dilations, !smoothed)));
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, EdgeDetectionByNoise,
                         ::testing::Values(NoiseCase{"FlatUnsmoothed", 0, -1.0f, 2.0f, 0, 1, true},
                                           NoiseCase{"QuietUnsmoothed", 2, -1.0f, 2.0f, 0, 2, false},
                                           NoiseCase{"SlightWeighted3x3", 4, 2.0f, 3.0f, 1, 1, true},
                                           NoiseCase{"NoisyBox5x5", 7, 3.0f, 5.0f, 2, 1, false},
                                           NoiseCase{"VeryNoisyBox7x7", 14, 5.0f, 100.0f, 3, 1, false}),
                         [](const ::testing::TestParamInfo<NoiseCase>& info) { return info.param.name; });

TEST(CornerPreprocessing, RefusesAnImageOfAnotherClass) {
    const test_support::ShiftedBinary foreign(40, 30, 3);
    common::BasicImage out;
    bool strong = false;
    EXPECT_THROW(geometric::CornerPreprocessing::perform_adaptive_binarization(foreign, out, 9), std::bad_cast);
    EXPECT_THROW(geometric::CornerPreprocessing::perform_edge_detection(foreign, out, strong, 1), std::bad_cast);
}

}  // namespace
