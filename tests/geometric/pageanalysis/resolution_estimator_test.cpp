#include "geometric/pageanalysis/resolution_estimator.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "common/image/geometricexception.h"
#include "geometric/binarization/omin_binarization.h"
#include "geometric/filters/image_pyramid.h"
#include "geometric/pageanalysis/pageanalysis.h"
#include "support/quality_pages.h"

namespace {

using geometric::EstimatedCharacter;
using geometric::ResolutionEstimator;

// Each row: a page without text and the size its larger side falls back to.
struct FallbackCase {
    int width, height, size;
};

class EstimateFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(EstimateFallback, FollowsTheLargerSide) {
    const FallbackCase& c = GetParam();
    const common::BasicImage page = quality_pages::white_page(c.width, c.height);
    const geometric::ImagePyramid pyramid(page, 750, 650);
    EstimatedCharacter out{EstimatedCharacter::FROM_HEIGHTS, 35};
    ResolutionEstimator estimator(pyramid.level_count());
    EXPECT_EQ(estimator.estimate_character_size(page, pyramid.levels(), out), EstimatedCharacter::FAILED);
    EXPECT_EQ(out.outcome_, EstimatedCharacter::FAILED);
    EXPECT_EQ(out.characterSize_, c.size);
}

INSTANTIATE_TEST_SUITE_P(Pages, EstimateFallback,
                         ::testing::Values(FallbackCase{1999, 1500, 25}, FallbackCase{2000, 1500, 35},
                                           FallbackCase{100, 2499, 35}, FallbackCase{2500, 100, 45},
                                           FallbackCase{3999, 100, 55}, FallbackCase{4000, 100, 65}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

// An analysis whose regular list holds given boxes, for the histogram rules.
class Boxes : public geometric::Pageanalysis {
public:
    Boxes() : Pageanalysis(&page(), nullptr) {}
    bool run_page_analysis() override { return true; }
    // count boxes of height h and width w.
    Boxes& add(int count, int h, int w) {
        for (int i = 0; i < count; ++i)
            textBlobFilter_.regularTextBlobs_.emplace_back(geometric::Geobox<int>(w - 1, h - 1, 0, 0), 1u, nullptr);
        return *this;
    }

private:
    // The analysis reads only the page's size.
    static const common::BasicImage& page() {
        static const common::BasicImage one_pixel(1, 1, common::IMAGE_BINARY);
        return one_pixel;
    }
};

// Each row: the boxes (count, height, width) and single boxes of width 1 at the heights of
// a spread, the level and the estimator's top level, the size the caller placed in the
// record, then the outcome and the size.
struct Spread {
    int from, to, step;
};

struct HistogramCase {
    const char* name;
    std::vector<std::vector<int>> boxes;
    Spread singles;
    int level, max_level, preset;
    int outcome, size;
};

class EstimateHistogram : public ::testing::TestWithParam<HistogramCase> {};

TEST_P(EstimateHistogram, PeaksGiveTheSize) {
    const HistogramCase& c = GetParam();
    Boxes boxes;
    for (const auto& b : c.boxes) boxes.add(b[0], b[1], b[2]);
    for (int h = c.singles.from; c.singles.step > 0 && h <= c.singles.to; h += c.singles.step) boxes.add(1, h, 1);
    ResolutionEstimator estimator(c.max_level);
    EstimatedCharacter out{EstimatedCharacter::FROM_HEIGHTS, c.preset};
    EXPECT_EQ(estimator.estimate_character_size(&boxes, c.level, out), c.outcome);
    EXPECT_EQ(out.outcome_, c.outcome);
    EXPECT_EQ(out.characterSize_, c.size);
}

const Spread kNone{0, 0, 0};

// Widths of 1 stay below every histogram: they give no peak. At level 0 the histograms run
// from 15 to 205.
INSTANTIATE_TEST_SUITE_P(
    Rules, EstimateHistogram,
    ::testing::Values(
        // Scale 8: sizes from 2 (15 / 8 raised to 2) to 25; a peak at 4 is 32, made odd.
        HistogramCase{"Level3Peak4", {{20, 4, 1}}, kNone, 3, 3, 0, 2, 33},
        HistogramCase{"WidthsAlone", {{20, 1, 30}}, kNone, 0, 0, 0, 3, 31},
        // Peak counts 40 (heights) and 30 (widths), ratio 1.33: they agree; the heights' size.
        HistogramCase{"HeightsAndWidthsAgree", {{30, 20, 16}, {1, 20, 25}, {9, 20, 200}}, kNone, 0, 1, 0, 4, 21},
        // Ratio 80 / 30: the stronger dimension alone.
        HistogramCase{"HeightsLead", {{30, 20, 16}, {20, 20, 40}, {30, 20, 60}}, kNone, 0, 1, 0, 2, 21},
        HistogramCase{"WidthsLead", {{30, 16, 20}, {20, 40, 20}, {30, 60, 20}}, kNone, 0, 1, 0, 3, 21},
        // Ratio 40 / 3 on the top level (level 0 counts): failed, with the size written.
        HistogramCase{"RatioAboveTenOnTheTopLevel", {{40, 20, 1}, {3, 5, 16}}, kNone, 0, 0, 0, 0, 21},
        // Best 24 (12 blobs) and second 22 (8) merge: trunc(23.2 + 0.5) = 23.
        HistogramCase{"MergedWhenTheBestIsLarger", {{12, 24, 1}, {8, 22, 1}}, kNone, 0, 1, 0, 2, 23},
        // Best 21 and second 23, 10 blobs each: the best alone (merged it would be 23).
        HistogramCase{"BestAloneWhenItIsSmaller", {{10, 21, 1}, {10, 23, 1}}, kNone, 0, 1, 0, 2, 21},
        // Best (3) and second (1) are 4 of 30 counted, below 0.15: weak, and a preset size stays.
        HistogramCase{"WeakKeepsAPresetSize", {{3, 20, 1}}, {30, 160, 5}, 0, 1, 35, 1, 35},
        HistogramCase{"WeakFillsAnEmptySize", {{3, 20, 1}}, {30, 160, 5}, 0, 1, 0, 1, 21},
        // Level 1 of a one-level pyramid: 4 of 39, below 0.16, on the top level fails.
        HistogramCase{"WeakOnTheTopLevelFails", {{3, 20, 1}}, {30, 100, 2}, 1, 1, 35, 0, 35},
        // Rising to the peak without a step or a valley below it: nothing stands apart.
        HistogramCase{"PeakWithoutScenders", {{5, 2, 1}, {10, 3, 1}, {20, 4, 1}}, kNone, 3, 3, 0, 0, 0},
        // A body peak of 20 among 3220 blobs is thin: a second search from size 7 finds the
        // 200 blobs of size 10 (6 percent), which take its place.
        HistogramCase{
            "ThinPeakGivesWayToSmallerText", {{3000, 2, 1}, {200, 10, 1}, {20, 30, 1}}, kNone, 0, 1, 0, 2, 11}),
    [](const ::testing::TestParamInfo<HistogramCase>& info) { return std::string(info.param.name); });

TEST(ResolutionEstimator, WithoutBlobsNothingIsWritten) {
    Boxes none;
    ResolutionEstimator estimator(1);
    EstimatedCharacter out{EstimatedCharacter::WEAK, 17};
    EXPECT_EQ(estimator.estimate_character_size(&none, 0, out), EstimatedCharacter::FAILED);
    EXPECT_EQ(out.outcome_, EstimatedCharacter::WEAK);
    EXPECT_EQ(out.characterSize_, 17);
    EXPECT_THROW(estimator.estimate_character_size(&none, 7, out), geometric::Geometricexception);
    EXPECT_EQ(estimator.minCharacterSize_, 15);
    EXPECT_EQ(estimator.maxCharacterSize_, 205);
    EXPECT_EQ(estimator.minPeakShare_, 0.05f);
}

// ---- Pages -------------------------------------------------------------------------------

// A 1400 x 1000 page of text lines of glyphs of height g (strokes g / 6).
common::BasicImage text_page(int g) {
    common::BasicImage page = quality_pages::white_page(1400, 1000);
    for (int y = 40; y + g < 960; y += g + g / 2 + 6)
        quality_pages::draw_row(page, 40, y, g, 1300 / (g * 5 / 3), quality_pages::kFlat);
    return page;
}

class EstimateOnPages : public ::testing::TestWithParam<int> {};

// One pyramid level (scale 2): the size lies within one bin of the drawn height.
TEST_P(EstimateOnPages, FollowsTheDrawnSize) {
    const int g = GetParam();
    const common::BasicImage page = text_page(g);
    const geometric::ImagePyramid pyramid(page, 750, 650);
    ASSERT_EQ(pyramid.level_count(), 1);
    ResolutionEstimator estimator(pyramid.level_count());
    EstimatedCharacter out{EstimatedCharacter::FROM_HEIGHTS, 35};
    const int outcome = estimator.estimate_character_size(page, pyramid.levels(), out);
    EXPECT_GE(outcome, EstimatedCharacter::FROM_HEIGHTS);
    EXPECT_EQ(out.characterSize_ % 2, 1);
    EXPECT_LE(std::abs(out.characterSize_ - g), 2 + 1) << "size " << out.characterSize_;
}

INSTANTIATE_TEST_SUITE_P(GlyphHeights, EstimateOnPages, ::testing::Values(20, 36, 60),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "px"; });

// Print of two sizes on one page: the multi-scale binarization with the estimate on takes
// every stroke black and the paper white.
TEST(ResolutionEstimator, MultiScaleBinarizationWithTheEstimate) {
    common::BasicImage page = quality_pages::white_page(1600, 1200);
    std::vector<quality_pages::Rect> glyphs = quality_pages::draw_row(page, 40, 40, 150, 6, quality_pages::kFlat);
    for (int y = 300; y < 1100; y += 40) {
        const auto row = quality_pages::draw_row(page, 40, y, 24, 38, quality_pages::kFlat);
        glyphs.insert(glyphs.end(), row.begin(), row.end());
    }
    common::BasicImage output;
    geometric::OminBinarization omin(&page, &output);
    omin.ominPara_.estimateCharacterSize_ = true;
    ASSERT_TRUE(omin.run_binarization());
    EXPECT_GE(omin.obtain_rough_character_size(), 23);
    EXPECT_LE(omin.obtain_rough_character_size(), 27);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            ASSERT_EQ(output.get_pixel(x, y), page.get_pixel(x, y) == 0 ? 1u : 0u) << x << "," << y;
}

}  // namespace
