/*
 * Runs the analysis on drawn grey and colour pages whose glyph positions are known and compares
 * the text it finds with the rectangles that were drawn. Found blobs and drawn rectangles are both
 * turned into sets of boxes, so their order does not matter. Tests that compare exact boxes switch
 * smoothing off on the separator itself, after the analysis is built and before it runs. The lists
 * of the filter, the resolution and the text image are read after a run. Blobs refer to components
 * held by the separator's calculator, so the tests also follow which calculator copies and
 * repeated runs use.
 */
#include "geometric/pageanalysis/apriori_pageanalysis.h"

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "blob_pages.h"
#include "common/image/geometricexception.h"
#include "geometric/components/connected_component_calculator.h"
#include "support/case_names.h"

namespace {

using blob_pages::Rect;
using geometric::AprioriPageanalysis;

using Box = std::tuple<int, int, int, int>;  // minX_, minY_, maxX_, maxY_

// A set hides the order of the blobs and also any box listed twice, so a test that cares about
// duplicates has to compare the sizes as well.
std::set<Box> boxes_of(const std::list<geometric::TextBlob>& blobs) {
    std::set<Box> boxes;
    for (const geometric::TextBlob& blob : blobs)
        boxes.emplace(blob.box.minX_, blob.box.minY_, blob.box.maxX_, blob.box.maxY_);
    return boxes;
}

std::set<Box> boxes_of(const std::vector<Rect>& rects) {
    std::set<Box> boxes;
    // A rectangle has an origin and a size, while a box has inclusive corners: a glyph at column
    // 20 that is 14 wide ends at 20 + 14 - 1 = 33.
    for (const Rect& r : rects) boxes.emplace(r.x0, r.y0, r.x0 + r.w - 1, r.y0 + r.h - 1);
    return boxes;
}

// A grey page (paper 220) with a block of dark glyphs (40) of height g, a solid dark
// picture (30) with a glyph joined to it, and a dark photograph of fine texture (60 to 80).
struct GreyDocumentCase {
    int g, columns, lines, width, height, resolution;
};

struct GreyDocument {
    common::BasicImage page;
    std::vector<Rect> glyphs;

    explicit GreyDocument(const GreyDocumentCase& c) : page(c.height, c.width, common::IMAGE_GRAY) {
        blob_pages::fill(page, Rect{0, 0, c.width, c.height}, 220);
        // Only the glyphs of this block are remembered as expected text. The glyph drawn against
        // the picture further down is left out on purpose, because it forms one component with the
        // picture.
        glyphs = blob_pages::draw_text_block(page, 20, 20, c.g, c.columns, c.lines, 40);
        // Both pictures start 150 columns before the right edge; the photograph is 140 wide and so
        // ends 10 columns short of it. At width 600 it covers columns 450 to 589.
        const int right = c.width - 150;
        blob_pages::fill(page, Rect{right, 20, 100, 100}, 30);
        blob_pages::draw_glyph(page, right - 8, 130 - c.g, c.g, 40);  // its right stem touches the block
        std::uint32_t seed = 12345;
        // The photograph fills rows 160 to 299, so a case needs a page at least 300 rows high.
        for (int y = 160; y < 300; ++y)
            for (int x = right; x < right + 140; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The remainder is 0 to 20, which gives the levels 60 to 80: dark throughout, but
                // uneven.
                page.set_pixel(x, y, 60 + (seed >> 8) % 21);
            }
    }
};

class AprioriDocument : public ::testing::TestWithParam<GreyDocumentCase> {};

TEST_P(AprioriDocument, FindsTheGlyphsNotThePicturesAndReadsTheResolution) {
    const GreyDocumentCase c = GetParam();
    GreyDocument document(c);
    // Taken before the run so that the last loop can show that the analysis leaves the caller's
    // grey page alone.
    const common::BasicImage before(document.page);
    AprioriPageanalysis analysis(&document.page, nullptr);
    // Unsmoothed, ink and paper lie beyond the Sauvola dark and bright limits: the glyphs are
    // binarized exactly.
    analysis.textPictureSeperator_.sauvolaPara_.smoothing_ = false;
    ASSERT_TRUE(analysis.run_page_analysis());
    // Equality of the sets works both ways: no drawn glyph is missing, and neither the pictures
    // nor the glyph joined to one is listed as text.
    EXPECT_EQ(boxes_of(analysis.textBlobFilter_.regularTextBlobs_), boxes_of(document.glyphs));
    EXPECT_EQ(analysis.obtain_spatial_resolution(), c.resolution);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) ASSERT_EQ(document.page.get_pixel(x, y), before.get_pixel(x, y));
}

std::string apriori_document_name(const ::testing::TestParamInfo<GreyDocumentCase>& info) {
    const GreyDocumentCase& c = info.param;
    return case_names::join("Grey", c.g, "Columns", c.columns, "Lines", c.lines, "Width", c.width, "Height", c.height,
                            "Dpi", c.resolution);
}

// The glyph height doubles from 22 to 44 and the resolution with it, from 300 to 600.
INSTANTIATE_TEST_SUITE_P(TwoGlyphSizes, AprioriDocument,
                         ::testing::Values(GreyDocumentCase{22, 10, 5, 600, 320, 300},
                                           GreyDocumentCase{44, 6, 3, 700, 320, 600}),
                         apriori_document_name);

TEST(TextPictureSeperator, TellsTheGlyphsFromThePictures) {
    GreyDocument document(GreyDocumentCase{22, 10, 5, 600, 320, 300});
    geometric::TextPictureSeperator separator;
    separator.sauvolaPara_.smoothing_ = false;
    std::list<geometric::TextBlob> texts;
    EXPECT_TRUE(separator.perform_text_picture_seperation(document.page, texts));
    // The sizes are compared because the sets below would hide a glyph that was listed twice.
    EXPECT_EQ(texts.size(), document.glyphs.size());
    EXPECT_EQ(boxes_of(texts), boxes_of(document.glyphs));
}

// A grey page (paper 220) with a block of columns x lines dark glyphs, and those glyphs.
std::vector<Rect> glyph_page(common::BasicImage& page, int columns, int lines) {
    page.reset(160, 400, common::IMAGE_GRAY);
    blob_pages::fill(page, Rect{0, 0, 400, 160}, 220);
    return blob_pages::draw_text_block(page, 20, 20, 22, columns, lines, 40);
}

// Copies share the calculator the separation labels the page in; a later separation labels
// its page in a new calculator, so that the blobs of the earlier one, and the copies that
// hold them, keep their components.
TEST(TextPictureSeperator, CopiesShareTheCalculatorOfTheLastSeparation) {
    common::BasicImage page;
    const std::vector<Rect> sixteen = glyph_page(page, 8, 2);
    geometric::TextPictureSeperator separator;
    separator.sauvolaPara_.smoothing_ = false;
    // Copied before the separation, yet it sees the result: the first separation fills the
    // calculator both already share instead of making a new one.
    const geometric::TextPictureSeperator before = separator;
    std::list<geometric::TextBlob> texts;
    separator.perform_text_picture_seperation(page, texts);
    ASSERT_EQ(boxes_of(texts), boxes_of(sixteen));
    EXPECT_EQ(before.calculator_, separator.calculator_);
    // The page holds nothing but glyphs, so the components are the 8 x 2 = 16 glyphs.
    EXPECT_EQ(before.calculator_->size(), 16);

    const geometric::TextPictureSeperator after = separator;
    common::BasicImage second;
    const std::vector<Rect> nine = glyph_page(second, 3, 3);
    std::list<geometric::TextBlob> later;
    // The calculator now holds a result, so this call has to leave it alone and label the 3 x 3
    // glyphs in another one.
    separator.perform_text_picture_seperation(second, later);
    EXPECT_EQ(boxes_of(later), boxes_of(nine));
    EXPECT_EQ(separator.calculator_->size(), 9);
    EXPECT_NE(after.calculator_, separator.calculator_);
    EXPECT_EQ(after.calculator_->size(), 16);
    // The blobs reach their components through a pointer, so the first calculator must still exist
    // and be unchanged after the second separation. Pixel count and left edge are compared with
    // the values stored in the blob itself.
    for (const geometric::TextBlob& blob : texts) {
        EXPECT_EQ(blob.component->count_pixel(), blob.pixel_count);
        EXPECT_EQ(blob.component->get_bounding_box().minX_, blob.box.minX_);
    }
}

// Glyphs darker than the paper (78) by the given disparity; unsmoothed, the ink (below the
// Sauvola dark limit of 50) is binarized exactly.
struct ContrastCase {
    int disparity;
    bool text;
};

class GroundDisparity : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(GroundDisparity, TextIsAtLeast30LevelsDarkerThanItsPaper) {
    const ContrastCase c = GetParam();
    common::BasicImage page(200, 300, common::IMAGE_GRAY);
    blob_pages::fill(page, Rect{0, 0, 300, 200}, 78);
    // The ink is 48 or 49, in both cases below the limit of 50. The glyphs are binarized alike,
    // and only the disparity decides whether they are text.
    const auto glyphs = blob_pages::draw_text_block(page, 10, 10, 18, 10, 5, static_cast<unsigned>(78 - c.disparity));
    AprioriPageanalysis analysis(&page, nullptr);
    analysis.textPictureSeperator_.sauvolaPara_.smoothing_ = false;
    // The separator holds its own copy of the record since construction. Were this record read
    // during the run, a minimum of 0 would let the disparity of 29 pass as text.
    analysis.pageAnalysisPara_.textPictureSeperatorPara_.minGroundDisparity_ = 0;  // copied already: no effect
    EXPECT_EQ(analysis.run_page_analysis(), c.text);
    // When no text is found the lists are empty, not merely reported as such.
    EXPECT_EQ(analysis.textBlobFilter_.obtain_all_blob_size(), c.text ? static_cast<int>(glyphs.size()) : 0);
}

std::string ground_disparity_name(const ::testing::TestParamInfo<ContrastCase>& info) {
    const ContrastCase& c = info.param;
    return case_names::join("Disparity", c.disparity);
}

INSTANTIATE_TEST_SUITE_P(Table, GroundDisparity, ::testing::Values(ContrastCase{30, true}, ContrastCase{29, false}),
                         ground_disparity_name);

TEST(AprioriPageanalysis, TakesTheRecordsOfItsParameters) {
    const common::BasicImage page(50, 50, common::IMAGE_GRAY);
    // Construction alone hands the parameters on; no run is needed before they can be read.
    const AprioriPageanalysis analysis(&page, nullptr);
    const geometric::PageAnalysisPara defaults;
    EXPECT_EQ(analysis.textPictureSeperator_.sauvolaPara_.windowSize_, defaults.sauvolaPara_.windowSize_);
    EXPECT_EQ(analysis.textPictureSeperator_.textPictureSeperatorPara_.minBlobPixels_, 5);
    // Exact comparison of doubles works here because both sides are the same literal and nothing
    // is computed.
    EXPECT_EQ(analysis.textBlobFilter_.testBlobFilterPara_.minEccentricity_, 0.975);
    EXPECT_EQ(analysis.textBlobFilter_.width_, 50);
}

// A second run lists the glyphs once, drawn from the new components.
TEST(AprioriPageanalysis, SecondRunReplacesTheLists) {
    GreyDocument document(GreyDocumentCase{22, 10, 5, 600, 320, 300});
    // Smoothing stays on, so the test does not claim exact boxes and compares the count of the
    // second run with that of the first.
    AprioriPageanalysis analysis(&document.page, nullptr);
    ASSERT_TRUE(analysis.run_page_analysis());
    const int first = analysis.textBlobFilter_.obtain_all_blob_size();
    ASSERT_TRUE(analysis.run_page_analysis());
    EXPECT_EQ(analysis.textBlobFilter_.obtain_all_blob_size(), first);
    common::BasicImage text;
    analysis.obtain_normal_text_image(text);
    // The text image is drawn from the components of the blobs, so a black corner at each glyph
    // shows that the lists of the second run refer to usable components.
    for (const Rect& glyph : document.glyphs) EXPECT_EQ(text.get_pixel(glyph.x0, glyph.y0), 1u);
}

TEST(AprioriPageanalysis, ColourPagesAreReadAsGreyAndBinaryPagesRefused) {
    GreyDocument document(GreyDocumentCase{22, 10, 5, 600, 320, 300});
    common::BasicImage colour;
    // The colour page is made from the grey one, so reading it as grey has to lead to the same
    // boxes.
    colour.assign_rgb_from_gray(document.page);
    AprioriPageanalysis on_colour(&colour, nullptr);
    on_colour.textPictureSeperator_.sauvolaPara_.smoothing_ = false;
    ASSERT_TRUE(on_colour.run_page_analysis());
    EXPECT_EQ(boxes_of(on_colour.textBlobFilter_.regularTextBlobs_), boxes_of(document.glyphs));

    const common::BasicImage binary(320, 600, common::IMAGE_BINARY);
    // Construction accepts the binary page; the refusal comes from the run.
    AprioriPageanalysis on_binary(&binary, nullptr);
    EXPECT_THROW(on_binary.run_page_analysis(), geometric::Geometricexception);
}

}  // namespace
