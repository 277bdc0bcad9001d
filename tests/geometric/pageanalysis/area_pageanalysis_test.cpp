/*
 * Runs the analysis on drawn binary pages and checks the sorted blobs, the resolution and what
 * becomes of the page. By default a run first dilates the caller's page twice in place, so the
 * boxes it reports are larger than the drawn shapes. Blobs then land in the regular or the
 * irregular list of the filter, and average box and resolution are read after that. Tests that
 * need the page as drawn switch the dilation off between construction and run.
 */
#include "geometric/pageanalysis/area_pageanalysis.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "blob_pages.h"
#include "common/image/geometricexception.h"
#include "support/case_names.h"
#include "support/shifted_binary.h"

namespace {

using blob_pages::Rect;
using geometric::AreaPageanalysis;

// A page of body text at glyph height g, a solid picture block, and a glyph cut by the left
// border of the page.
struct DocumentCase {
    int g, columns, lines, width, height;
    Rect picture;
    int resolution;  // the boxes grow by 2 pixels a side in the two dilations: g + 4 high
};

common::BasicImage document_page(const DocumentCase& c) {
    common::BasicImage page(c.height, c.width, common::IMAGE_BINARY);
    blob_pages::draw_text_block(page, 10, 10, c.g, c.columns, c.lines);
    blob_pages::fill(page, c.picture);
    // Starts two columns left of the page, so only part of the glyph is drawn and what remains
    // touches the border.
    blob_pages::draw_glyph(page, -2, c.height - c.g - 10, c.g);
    return page;
}

class AreaDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(AreaDocument, KeepsTheGlyphsAndReadsTheResolutionFromTheirHeight) {
    const DocumentCase c = GetParam();
    common::BasicImage page = document_page(c);
    AreaPageanalysis analysis(&page, nullptr);
    ASSERT_TRUE(analysis.run_page_analysis());

    const auto& filter = analysis.textBlobFilter_;
    // Only the glyphs of the block count, 12 x 6 = 72 in the first case; the glyph at the border
    // is not among them.
    EXPECT_EQ(filter.obtain_regular_text_number(), c.columns * c.lines);
    for (const geometric::TextBlob& blob : filter.regularTextBlobs_) {
        EXPECT_EQ(blob.box.height(), c.g + 4);
        // Glyphs are two thirds as wide as high, rounded down: height 18 gives 12 + 4 = 16, height
        // 40 gives 26 + 4 = 30.
        EXPECT_EQ(blob.box.width(), c.g * 2 / 3 + 4);
    }
    // The picture is the only irregular blob, so the glyph cut by the border appears in neither
    // list.
    ASSERT_EQ(filter.irregularTextBlobs_.size(), 1u);
    const geometric::Geobox<int>& picture = filter.irregularTextBlobs_.front().box;
    EXPECT_EQ(picture.minX_, c.picture.x0 - 2);
    // The last drawn row is y0 + h - 1, and two dilations add 2: for the picture at row 200, 60
    // high, that is 261.
    EXPECT_EQ(picture.maxY_, c.picture.y0 + c.picture.h + 1);

    int width = 0, height = 0;
    analysis.obtain_average_bounding_box(width, height);
    // The picture is far higher than the glyphs, so an average equal to the glyph height shows
    // that it was not averaged in.
    EXPECT_EQ(height, c.g + 4);
    EXPECT_EQ(analysis.obtain_spatial_resolution(), c.resolution);
}

std::string area_document_name(const ::testing::TestParamInfo<DocumentCase>& info) {
    const DocumentCase& c = info.param;
    const std::size_t i = info.index;
    return case_names::join("Grey", c.g, "Columns", c.columns, "Lines", c.lines, "Width", c.width, "Height", c.height,
                            "Dpi", c.resolution, "Case", i);
}

INSTANTIATE_TEST_SUITE_P(TwoGlyphSizes, AreaDocument,
                         ::testing::Values(DocumentCase{18, 12, 6, 400, 300, Rect{320, 200, 60, 60}, 300},
                                           DocumentCase{40, 8, 4, 700, 500, Rect{450, 300, 150, 150}, 600}),
                         area_document_name);

// Plain reference of one 3 x 3 dilation step: the pixels with a black 8-neighbour.
std::vector<std::vector<bool>> neighbours_of(const std::vector<std::vector<bool>>& in) {
    const int h = static_cast<int>(in.size()), w = static_cast<int>(in[0].size());
    // Results go to a separate grid, so a step never sees its own output.
    std::vector<std::vector<bool>> out(h, std::vector<bool>(w, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx != 0 || dy != 0) && nx >= 0 && ny >= 0 && nx < w && ny < h && in[ny][nx]) out[y][x] = true;
                }
    return out;
}

TEST(AreaPageanalysis, DilatesTheCallersPageInPlaceTwice) {
    common::BasicImage page(30, 60, common::IMAGE_BINARY);
    blob_pages::fill(page, Rect{10, 10, 1, 1});
    blob_pages::fill(page, Rect{30, 5, 4, 12});
    blob_pages::fill(page, Rect{57, 20, 3, 3});  // reaches the last column: padding cleared
    // Holds the page as drawn and has to be filled before the run, which overwrites the page.
    std::vector<std::vector<bool>> expected(30, std::vector<bool>(60));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) expected[y][x] = page.get_pixel(x, y) != 0;
    const auto once = neighbours_of(expected);
    const auto twice = neighbours_of(once);

    AreaPageanalysis analysis(&page, nullptr);
    analysis.run_page_analysis();
    for (int y = 0; y < 30; ++y) {
        // The lone pixel is white after one step and black again after two. A pixel blackened by
        // either step has to be black in the end.
        for (int x = 0; x < 60; ++x) EXPECT_EQ(page.get_pixel(x, y) != 0, once[y][x] || twice[y][x]) << x << "," << y;
        // Columns 60 and 61 lie past the width but inside the stride. The block at columns 57 to
        // 59 spreads into them, and they have to be cleared again.
        EXPECT_EQ(page.get_pixel(60, y), 0u);
        EXPECT_EQ(page.get_pixel(61, y), 0u);
    }
}

TEST(AreaPageanalysis, WithoutDilationThePageStaysAsItWas) {
    common::BasicImage page(30, 60, common::IMAGE_BINARY);
    blob_pages::fill(page, Rect{10, 10, 1, 1});
    const common::BasicImage before(page);
    AreaPageanalysis analysis(&page, nullptr);
    // Written as a difference because the comparison is exact, and the computed double need not
    // equal the literal 0.95.
    EXPECT_EQ(analysis.textBlobFilter_.testBlobFilterPara_.minEccentricity_, 0.975 - 0.025);
    analysis.dilate_ = false;
    analysis.run_page_analysis();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) EXPECT_EQ(page.get_pixel(x, y), before.get_pixel(x, y));
}

// A second run lists the page's blobs once, all pointing into the new calculator.
TEST(AreaPageanalysis, SecondRunReplacesTheLists) {
    common::BasicImage page(300, 400, common::IMAGE_BINARY);
    const auto glyphs = blob_pages::draw_text_block(page, 10, 10, 18, 12, 6);
    AreaPageanalysis analysis(&page, nullptr);
    // With dilation on, the second run would dilate a page the first had already changed, and the
    // glyphs would no longer match the drawing.
    analysis.dilate_ = false;
    ASSERT_TRUE(analysis.run_page_analysis());
    ASSERT_TRUE(analysis.run_page_analysis());
    // One entry for each glyph, 12 x 6 = 72: a run that added to the old lists would give 144.
    EXPECT_EQ(analysis.textBlobFilter_.obtain_all_blob_size(), static_cast<int>(glyphs.size()));
    common::BasicImage text;
    analysis.obtain_normal_text_image(text);
    // The page holds nothing but text, so the text image has to equal it pixel for pixel.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) ASSERT_EQ(text.get_pixel(x, y), page.get_pixel(x, y)) << x << "," << y;
}

TEST(AreaPageanalysis, RefusesPagesThatAreNotBinaryBasicImages) {
    // A null page is refused at construction, while the unfit pages below are refused only when
    // the analysis runs.
    EXPECT_THROW(AreaPageanalysis(nullptr, nullptr), geometric::Geometricexception);

    common::BasicImage grey(20, 20, common::IMAGE_GRAY);
    grey.fill_white();
    AreaPageanalysis on_grey(&grey, nullptr);
    EXPECT_THROW(on_grey.run_page_analysis(), geometric::Geometricexception);
    // The refusal has to come before the dilation touches the page, so the white pixel is still
    // 255.
    EXPECT_EQ(grey.get_pixel(5, 5), 255u);

    const test_support::ShiftedBinary foreign(20, 20, 3);
    AreaPageanalysis on_foreign(&foreign, nullptr);
    // This page is binary but not a BasicImage, so the error is the standard one of a failed
    // reference cast, not the library's own exception.
    EXPECT_THROW(on_foreign.run_page_analysis(), std::bad_cast);
}

}  // namespace
