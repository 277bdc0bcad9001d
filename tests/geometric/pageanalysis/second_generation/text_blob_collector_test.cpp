/*
 * Checks the holder of a page analysis's text and rejected blobs, and the factory that supplies
 * the binarization. The blob test labels a small page and splits the blobs found between the two
 * lists by hand, so no classification takes part. What the collector then draws, averages and
 * locates is compared with values known from the drawn rectangles.
 */
#include "geometric/pageanalysis/second_generation/text_blob_collector.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "geometric/binarization/omin_binarization.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/pageanalysis/second_generation/page_analysis_component_factory.h"
#include "support/quality_pages.h"

namespace {

using geometric_test::PageAnalysisComponentFactory;
using geometric_test::TextBlobCollector;

// The values beside the range, -1, 0, 6 and 7, must still construct a factory, with a null
// pointer. A copied factory shares the binarization object rather than cloning it.
TEST(PageAnalysisComponentFactory, MethodsOneToFiveMakeTheMultiScaleBinarization) {
    for (int method = -1; method <= 7; ++method) {
        const PageAnalysisComponentFactory factory(static_cast<PageAnalysisMethod>(method));
        const bool multi_scale = method >= 1 && method <= 5;
        EXPECT_EQ(factory.binarization_ != nullptr, multi_scale) << method;
        if (multi_scale) {
            EXPECT_NE(dynamic_cast<geometric::OminBinarization*>(factory.binarization_.get()), nullptr);
        }
    }
    const PageAnalysisComponentFactory factory(PAGE_ANALYSIS_MULTI_SCALE_FIRST);
    const PageAnalysisComponentFactory copy(factory);
    EXPECT_EQ(copy.binarization_, factory.binarization_);
}

// Three blobs of 4, 12 and 30 pixels: two in the text list, one rejected.
struct Collected {
    common::BasicImage page = quality_pages::white_page(60, 40);
    boost::shared_ptr<TextBlobCollector> collector;

    // The components are formed before the blobs are read. The rectangles start on rows 3, 5 and
    // 20, so the iterator meets 4, 12 and 30 pixels in that order.
    Collected() {
        quality_pages::fill(page, {2, 3, 2, 2}, 0);
        quality_pages::fill(page, {10, 5, 4, 3}, 0);
        quality_pages::fill(page, {30, 20, 6, 5}, 0);
        auto calculator = boost::make_shared<geometric::ConnectedComponentCalculator>();
        calculator->formulate_connected_components(page);
        collector = boost::make_shared<TextBlobCollector>(calculator);
        std::list<geometric::TextBlob> blobs;
        calculator->calculate_feature_blobs(page, blobs);
        auto it = blobs.begin();
        collector->textBlobs_.push_back(*it++);
        collector->rejectedBlobs_.push_back(*it++);
        collector->textBlobs_.push_back(*it);
    }
};

TEST(TextBlobCollector, DrawsMeasuresAndLocatesItsBlobs) {
    Collected c;
    common::BasicImage text, rejected;
    c.collector->obtain_text_image(text, 60, 40);
    c.collector->obtain_rejected_image(rejected, 60, 40);
    ASSERT_EQ(text.image_type(), common::IMAGE_BINARY);
    ASSERT_EQ(text.width(), 60);
    ASSERT_EQ(text.height(), 40);
    EXPECT_EQ(text.x_resolution(), 300);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool ink = c.page.get_pixel(x, y) == 0;
            const bool second = x >= 10 && x < 14 && y >= 5 && y < 8;
            ASSERT_EQ(text.get_pixel(x, y), ink && !second ? 1u : 0u) << x << "," << y;
            ASSERT_EQ(rejected.get_pixel(x, y), second ? 1u : 0u) << x << "," << y;
        }
    // A smaller image clips the blobs.
    common::BasicImage clipped;
    // Columns 30 to 32 and rows 20 and 21 of the 6 x 5 blob remain, with the whole 2 x 2 blob: 10
    // pixels.
    c.collector->obtain_text_image(clipped, 33, 22);
    EXPECT_EQ(clipped.count_black_pixels(), 4 + 3 * 2);

    // Only text blobs strictly above the minimum count: (4 + 30) / 2 = 17, then the 30 alone, then
    // none, which gives NaN.
    EXPECT_EQ(c.collector->obtain_text_area_mean(0), 17.0f);
    EXPECT_EQ(c.collector->obtain_text_area_mean(4), 30.0f);
    EXPECT_TRUE(std::isnan(c.collector->obtain_text_area_mean(30)));

    // The five elements held beforehand are replaced. x is the middle of the inclusive columns, (2
    // + 3) / 2 = 2.5, and y the last row, 4.
    std::vector<geometric::Geocoordinate<float>> bottoms(5);
    c.collector->obtain_text_bottom_centers(bottoms);
    ASSERT_EQ(bottoms.size(), 2u);
    EXPECT_EQ(bottoms[0].x, 2.5f);
    EXPECT_EQ(bottoms[0].y, 4.0f);
    EXPECT_EQ(bottoms[1].x, 32.5f);
    EXPECT_EQ(bottoms[1].y, 24.0f);
}

}  // namespace
