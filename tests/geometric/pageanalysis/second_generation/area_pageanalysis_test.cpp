#include "geometric/pageanalysis/second_generation/area_pageanalysis.h"

#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "support/quality_pages.h"
#include "support/shifted_binary.h"

namespace {

using geometric_test::AreaPageanalysis;
using geometric_test::PageAnalysisComponentFactory;
using quality_pages::Rect;

boost::shared_ptr<PageAnalysisComponentFactory> multi_scale() {
    return boost::make_shared<PageAnalysisComponentFactory>(PAGE_ANALYSIS_MULTI_SCALE_FIRST);
}
boost::shared_ptr<PageAnalysisComponentFactory> no_binarizer() {
    return boost::make_shared<PageAnalysisComponentFactory>(PAGE_ANALYSIS_WITHOUT_BINARIZATION);
}

std::vector<unsigned> pixel_counts(const std::list<geometric::TextBlob>& blobs) {
    std::vector<unsigned> counts;
    for (const geometric::TextBlob& blob : blobs) counts.push_back(blob.pixel_count);
    return counts;
}

// Pixel counts of the blobs of a 200 x 60 binary page of rows of 1-pixel-high runs, one
// run a count, in list (raster) order.
common::BasicImage runs_page(const std::vector<int>& counts) {
    common::BasicImage page(60, 200, common::IMAGE_BINARY);
    int x = 0, y = 0;
    for (const int n : counts) {
        if (x + n > 200) {
            x = 0;
            y += 2;
        }
        quality_pages::fill(page, Rect{x, y, n, 1}, 1);
        x += n + 1;
    }
    return page;
}

// Without dilation the blobs keep their counts. The mean is taken over the blobs above 3
// pixels; the bounds are 0.3 and 5 times it, both included.
TEST(SecondGenerationAreaPageanalysis, AreaBoundsAroundTheMean) {
    AreaPageanalysis analysis(no_binarizer());
    analysis.dilationIterations_ = 0;

    // Mean (4 + 16 + 8 x 10) / 10 = 10: a blob of exactly 3 pixels stays, one of 2 does not.
    std::vector<unsigned> texts = {4, 16, 10, 10, 10, 10, 10, 10, 10, 10, 3};
    std::vector<int> counts(texts.begin(), texts.end());
    counts.push_back(2);
    auto collector = analysis.perform_page_analysis(runs_page(counts));
    ASSERT_TRUE(collector);
    EXPECT_EQ(pixel_counts(collector->textBlobs_), texts);
    EXPECT_EQ(pixel_counts(collector->rejectedBlobs_), std::vector<unsigned>{2u});

    // Mean (20 x 10 + 100) / 21: bounds 4.29 and 71.4; the rejected keep their list order.
    counts.assign(20, 10);
    counts.insert(counts.begin() + 5, 100);
    counts.insert(counts.begin() + 2, 3);
    collector = analysis.perform_page_analysis(runs_page(counts));
    EXPECT_EQ(pixel_counts(collector->textBlobs_), std::vector<unsigned>(20, 10u));
    EXPECT_EQ(pixel_counts(collector->rejectedBlobs_), (std::vector<unsigned>{3u, 100u}));

    // Classifying again measures the remaining blobs and appends to the rejected list.
    collector->textBlobs_.back().pixel_count = 1;
    analysis.classify_blobs_based_on_area_constrains(*collector);
    EXPECT_EQ(pixel_counts(collector->rejectedBlobs_), (std::vector<unsigned>{3u, 100u, 1u}));
}

TEST(SecondGenerationAreaPageanalysis, DilatesABinaryPageInPlace) {
    common::BasicImage page(30, 40, common::IMAGE_BINARY);
    quality_pages::fill(page, Rect{10, 10, 1, 1}, 1);
    AreaPageanalysis analysis(no_binarizer());
    const auto collector = analysis.perform_page_analysis(page);
    ASSERT_TRUE(collector);
    EXPECT_EQ(page.count_black_pixels(), 25);  // two 3 x 3 dilations of one pixel
    ASSERT_EQ(collector->textBlobs_.size(), 1u);
    EXPECT_EQ(collector->textBlobs_.front().pixel_count, 25u);
}

TEST(SecondGenerationAreaPageanalysis, BinarizesOtherPagesWithTheFactorysBinarizer) {
    common::BasicImage page = quality_pages::white_page(300, 100);
    quality_pages::draw_row(page, 20, 20, 30, 5, quality_pages::kFlat);
    const common::BasicImage before(page);
    AreaPageanalysis analysis(multi_scale());
    const auto collector = analysis.perform_page_analysis(page);
    ASSERT_TRUE(collector);
    EXPECT_EQ(collector->textBlobs_.size(), 5u);
    EXPECT_TRUE(collector->rejectedBlobs_.empty());
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) ASSERT_EQ(page.get_pixel(x, y), before.get_pixel(x, y));

    // No binarizer for a grey page: no result.
    AreaPageanalysis without(no_binarizer());
    EXPECT_FALSE(without.perform_page_analysis(page));
    const test_support::ShiftedBinary foreign(20, 20, 3);
    EXPECT_THROW(without.perform_page_analysis(foreign), std::bad_cast);  // to be dilated
    without.dilationIterations_ = 0;
    const auto undilated = without.perform_page_analysis(foreign);
    ASSERT_TRUE(undilated);
    EXPECT_FALSE(undilated->textBlobs_.empty());

    // A blank page gives two empty lists.
    const auto blank = analysis.perform_page_analysis(quality_pages::white_page(50, 50));
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->textBlobs_.empty());
    EXPECT_TRUE(blank->rejectedBlobs_.empty());
}

TEST(SecondGenerationAreaPageanalysis, RemovesBlobsAtThePageBorder) {
    common::BasicImage page(40, 50, common::IMAGE_BINARY);
    const Rect blobs[] = {{0, 10, 3, 3}, {10, 0, 3, 3}, {47, 20, 3, 3}, {20, 37, 3, 3}, {20, 20, 3, 3}};
    for (const Rect& r : blobs) quality_pages::fill(page, r, 1);
    AreaPageanalysis analysis(no_binarizer());
    analysis.dilationIterations_ = 0;
    const auto collector = analysis.perform_page_analysis(page);
    ASSERT_EQ(collector->textBlobs_.size(), 5u);
    analysis.remove_text_pixels_near_image_edges(50, 40, *collector);
    ASSERT_EQ(collector->textBlobs_.size(), 1u);
    EXPECT_EQ(collector->textBlobs_.front().box.minX_, 20);
    EXPECT_EQ(collector->textBlobs_.front().box.minY_, 20);
}

}  // namespace
