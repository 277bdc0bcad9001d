// Blob lines: the slim blobs' lines of the page analysis, their priority pairs, and the
// verdict on how they cover the width of the page (UNEVEN_BLOB_LINES when a quarter of
// their range holds no start point).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometric/pageanalysis/blob_pages.h"
#include "geometric/textlines/blob_line_creator.h"
#include "listed_pageanalysis.h"

namespace {

using geometric::BlobLineCreator;
using Lines = std::vector<geometric::GeolineBasePoints<float>>;
using Pairs = std::vector<std::pair<int, int>>;

// A page of slim 2 x 20 bars (eccentricity 0.995, slim in the first pass) at the given
// columns, every bar a regular blob of the analysis.
class BarPage {
public:
    explicit BarPage(const std::vector<int>& columns) {
        std::vector<blob_pages::Rect> bars;
        for (int x : columns) bars.push_back({x, 10, 2, 20});
        page_ = blob_pages::binary_with(200, 40, bars);
        analysis_ = std::make_unique<textlines_test::ListedPageanalysis>(&page_);
        std::list<geometric::TextBlob> blobs = blob_pages::blobs_of(calculator_, page_);
        analysis_->textBlobFilter_.regularTextBlobs_.splice(analysis_->textBlobFilter_.regularTextBlobs_.end(), blobs);
    }
    const geometric::Pageanalysis* analysis() const { return analysis_.get(); }

private:
    common::BasicImage page_;
    geometric::ConnectedComponentCalculator calculator_;
    std::unique_ptr<textlines_test::ListedPageanalysis> analysis_;
};

struct CoverCase {
    std::string name;
    std::vector<int> columns;
    int result;
};

class BlobLineCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(BlobLineCover, QuartersOfTheStartPoints) {
    const BarPage page(GetParam().columns);
    Lines lines;
    std::vector<double> values;
    Pairs pairs;
    EXPECT_EQ(BlobLineCreator(page.analysis()).perform_blob_line_formulation(lines, values, pairs), GetParam().result);
    ASSERT_EQ(lines.size(), GetParam().columns.size());
    ASSERT_EQ(values.size(), lines.size());
    // equal bars weigh alike: the pair farthest apart leads
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.front(), std::make_pair(0, static_cast<int>(lines.size()) - 1));
    for (const auto& pair : pairs) {
        EXPECT_LT(pair.first, static_cast<int>(lines.size()));
        EXPECT_LT(pair.second, static_cast<int>(lines.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, BlobLineCover,
    ::testing::Values(
        // range 91: quarters 0, 1, 2, 3
        CoverCase{"EveryQuarter", {10, 40, 70, 100}, geometric::TextBlobFilter::FIRST_PASS_SLIM_BLOBS},
        // range 101: quarters 0, 0, 0, 3
        CoverCase{"ThreeQuartersEmpty", {10, 20, 30, 110}, BlobLineCreator::UNEVEN_BLOB_LINES},
        // range 91: quarters 0, 0, 1, 3; the third is empty
        CoverCase{"OneQuarterEmpty", {10, 15, 40, 100}, BlobLineCreator::UNEVEN_BLOB_LINES},
        CoverCase{"FiveSpread", {10, 35, 60, 85, 110}, geometric::TextBlobFilter::FIRST_PASS_SLIM_BLOBS}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return info.param.name; });

TEST(BlobLineCreator, NoSlimBlobsLeaveThePairsAlone) {
    const BarPage page({50});  // one bar makes no line set
    Lines lines;
    std::vector<double> values;
    Pairs pairs{{7, 8}};
    EXPECT_EQ(BlobLineCreator(page.analysis()).perform_blob_line_formulation(lines, values, pairs), 0);
    EXPECT_EQ(pairs, (Pairs{{7, 8}}));
    EXPECT_EQ(BlobLineCreator(nullptr).perform_blob_line_formulation(lines, values, pairs), 0);
    EXPECT_EQ(pairs, (Pairs{{7, 8}}));
}

}  // namespace
