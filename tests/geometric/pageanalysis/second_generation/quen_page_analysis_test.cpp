#include "geometric/pageanalysis/second_generation/quen_page_analysis.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "geometric/morphology/geo_morphological.h"
#include "support/quality_pages.h"
#include "support/shifted_binary.h"

namespace {

using geometric_test::PageAnalysisComponentFactory;
using geometric_test::QuenPageAnalysis;
using quality_pages::Rect;

boost::shared_ptr<PageAnalysisComponentFactory> factory_of(PageAnalysisMethod method) {
    return boost::make_shared<PageAnalysisComponentFactory>(method);
}

// (minX_, minY_) of the text blobs, in list order.
std::vector<std::pair<int, int>> corners(const std::list<geometric::TextBlob>& blobs) {
    std::vector<std::pair<int, int>> out;
    for (const geometric::TextBlob& blob : blobs) out.emplace_back(blob.box.minX_, blob.box.minY_);
    return out;
}

TEST(QuenPageAnalysisPara, Defaults) {
    const geometric_test::QuenPageAnalysisPara para;
    EXPECT_EQ(para.erosionSize_, 8);
    EXPECT_EQ(para.minBlobPixels_, 5);
    EXPECT_EQ(para.maxBlobHeight_, 128);
    EXPECT_EQ(para.maxBlobWidth_, 128);
    EXPECT_EQ(para.groundWindowSize_, 5);
    EXPECT_TRUE(para.useOverallForeground_);
    EXPECT_EQ(para.minGroundDisparity_, 30);
    EXPECT_FALSE(para.classifyByArea_);
}

// Each row: shapes drawn at an ink level on a 400 x 300 grey page, and the corners of the
// text blobs the analysis keeps.
struct QuenCase {
    const char* name;
    std::vector<Rect> shapes;
    unsigned ink;
    std::vector<std::pair<int, int>> texts;
};

class QuenText : public ::testing::TestWithParam<QuenCase> {};

TEST_P(QuenText, KeepsSmallContrastedBlobsAwayFromSolidBlack) {
    const QuenCase& c = GetParam();
    common::BasicImage page = quality_pages::white_page(400, 300);
    for (const Rect& r : c.shapes) quality_pages::fill(page, r, c.ink);
    QuenPageAnalysis analysis(factory_of(PAGE_ANALYSIS_MULTI_SCALE_FIRST));
    const auto collector = analysis.perform_page_analysis(page);
    ASSERT_TRUE(collector);
    EXPECT_EQ(corners(collector->textBlobs_), c.texts);
    EXPECT_TRUE(collector->rejectedBlobs_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, QuenText,
    ::testing::Values(
        QuenCase{"Height128IsText", {{20, 20, 3, 128}}, 0, {{20, 20}}},
        QuenCase{"Height129IsNot", {{20, 20, 3, 129}}, 0, {}},
        QuenCase{"Width128IsText", {{20, 20, 128, 3}}, 0, {{20, 20}}},
        QuenCase{"Width129IsNot", {{20, 20, 129, 3}}, 0, {}},
        QuenCase{"FivePixelsAreText", {{20, 20, 5, 1}, {60, 20, 4, 1}}, 0, {{20, 20}}},
        // A bar joined to a square that survives the erosion by 8.
        QuenCase{"SolidBlackIsNotText", {{20, 20, 40, 3}, {60, 10, 20, 20}, {200, 20, 40, 3}}, 0, {{200, 20}}}),
    [](const ::testing::TestParamInfo<QuenCase>& info) { return std::string(info.param.name); });

// The disparity of a blob of ink v on paper 255 is 255 - v against all its pixels; against
// its interior a line without interior pixels has the level 0. The binarization is given,
// so that the faint ink is black.
TEST(QuenPageAnalysis, LeastDisparityAndForeground) {
    common::BasicImage page = quality_pages::white_page(200, 100);
    quality_pages::fill(page, Rect{20, 20, 5, 1}, 255 - 30);
    quality_pages::fill(page, Rect{60, 20, 5, 1}, 255 - 29);
    // A black rim around a core nearly as bright as the paper.
    quality_pages::fill(page, Rect{100, 20, 8, 8}, 0);
    quality_pages::fill(page, Rect{101, 21, 6, 6}, 250);
    const common::BasicImage binary = quality_pages::binary_of(page);

    struct Probe : QuenPageAnalysis {
        using QuenPageAnalysis::fetch_fat_picture_elements;
        using QuenPageAnalysis::fetch_text_blobs;
        using QuenPageAnalysis::QuenPageAnalysis;
    } analysis(factory_of(PAGE_ANALYSIS_WITHOUT_BINARIZATION));
    common::BasicImage picture, dilated;
    analysis.fetch_fat_picture_elements(binary, picture);
    geometric::GeoMorphological::dilate_xy(binary, dilated);
    EXPECT_EQ(corners(analysis.fetch_text_blobs(binary, picture, dilated, &page)->textBlobs_),
              (std::vector<std::pair<int, int>>{{20, 20}, {100, 20}}));
    analysis.quenPageAnalysisPara_.useOverallForeground_ = false;
    EXPECT_EQ(corners(analysis.fetch_text_blobs(binary, picture, dilated, &page)->textBlobs_),
              (std::vector<std::pair<int, int>>{{20, 20}, {60, 20}}));
}

// A binary page needs no binarizer: it is analysed as it is, its levels measured on its grey
// form (black 0, white 255), and left as it was.
TEST(QuenPageAnalysis, BinaryPagesAreAnalysedDirectly) {
    common::BasicImage page(100, 200, common::IMAGE_BINARY);
    quality_pages::fill(page, Rect{20, 20, 10, 3}, 1);
    quality_pages::fill(page, Rect{60, 20, 10, 3}, 1);
    quality_pages::fill(page, Rect{100, 10, 30, 30}, 1);  // solid
    const common::BasicImage before(page);
    QuenPageAnalysis analysis(factory_of(PAGE_ANALYSIS_WITHOUT_BINARIZATION));
    const auto collector = analysis.perform_page_analysis(page);
    ASSERT_TRUE(collector);
    EXPECT_EQ(corners(collector->textBlobs_), (std::vector<std::pair<int, int>>{{20, 20}, {60, 20}}));
    EXPECT_EQ(page.count_black_pixels(), before.count_black_pixels());

    EXPECT_FALSE(analysis.perform_page_analysis(quality_pages::white_page(50, 50)));
    EXPECT_THROW(analysis.perform_page_analysis(test_support::ShiftedBinary(20, 20, 3)), std::bad_cast);
}

// With the area classification the blobs far from the mean pixel count are rejected; the
// collector outlives the analysis.
TEST(QuenPageAnalysis, AreaClassificationAndLifetime) {
    common::BasicImage page = quality_pages::white_page(400, 200);
    quality_pages::draw_row(page, 20, 20, 30, 6, quality_pages::kFlat);
    quality_pages::fill(page, Rect{20, 150, 5, 1}, 0);
    boost::shared_ptr<geometric_test::TextBlobCollector> collector;
    {
        QuenPageAnalysis analysis(factory_of(static_cast<PageAnalysisMethod>(3)));
        analysis.quenPageAnalysisPara_.classifyByArea_ = true;
        collector = analysis.perform_page_analysis(page);
    }
    ASSERT_TRUE(collector);
    EXPECT_EQ(collector->textBlobs_.size(), 6u);
    ASSERT_EQ(collector->rejectedBlobs_.size(), 1u);
    EXPECT_EQ(collector->rejectedBlobs_.front().box.minY_, 150);
    common::BasicImage drawn;
    collector->obtain_text_image(drawn, 400, 200);
    const common::BasicImage binary = quality_pages::binary_of(page);
    EXPECT_EQ(drawn.count_black_pixels(), binary.count_black_pixels() - 5);
}

}  // namespace
