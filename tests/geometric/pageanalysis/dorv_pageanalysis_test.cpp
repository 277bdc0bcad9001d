/*
 * Runs the page analysis on drawn pages and checks how many blobs it measures and how it sorts
 * them into regular and irregular text. Most tests go through Analysed, which owns a grey page and
 * its binarization and points an analysis at both; a test changes para_ or the margins first, then
 * runs the analysis, then reads the counter and the blob filter. The other tests cover the
 * parameter presets and pages that must be refused. The margin tests work out the expected blobs
 * independently, from the corners of a quadrilateral.
 */
#include "geometric/pageanalysis/dorv_pageanalysis.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/image/geometricexception.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base_points.h"
#include "support/quality_pages.h"
#include "support/shifted_binary.h"

namespace {

using geometric::DorvPageanalysis;
using geometric::DorvPageanalysisPara;
using quality_pages::Ink;
using quality_pages::Rect;

TEST(DorvPageanalysisPara, DefaultsAndAnalysisTypes) {
    DorvPageanalysisPara para;
    EXPECT_TRUE(para.filterTextBlobs_);
    EXPECT_FALSE(para.classifyByCompression_);
    EXPECT_EQ(para.txtPicCompThreshold_, 0.55);
    EXPECT_EQ(DorvPageanalysisPara::get_default_txtPicCompThreshold_(), 0.55);
    EXPECT_EQ(para.textPictureSeperatorPara_.minGroundDisparity_, 30);
    EXPECT_EQ(para.textPictureSeperatorPara_.erosionSize_, 8);

    // Each row: method, then filterTextBlobs_ and classifyByCompression_ from both starting points.
    const struct {
        int method;
        bool filter, classify;
    } presets[] = {{0, false, true}, {1, false, false}, {2, true, false}};
    // Starting once from false and once from true shows that a preset writes both flags; one that
    // set only the flag it turns on would fail from the other start.
    for (const auto& p : presets)
        for (const bool start : {false, true}) {
            para.filterTextBlobs_ = para.classifyByCompression_ = start;
            para.setup_analysis_type(static_cast<DorvPageanalysisPara::Method>(p.method));
            EXPECT_EQ(para.filterTextBlobs_, p.filter) << p.method;
            EXPECT_EQ(para.classifyByCompression_, p.classify) << p.method;
        }
    para.filterTextBlobs_ = true;
    para.classifyByCompression_ = false;
    // 3 is none of the listed methods, and the flags must still read as they were set just above.
    para.setup_analysis_type(static_cast<DorvPageanalysisPara::Method>(3));
    EXPECT_TRUE(para.filterTextBlobs_);
    EXPECT_FALSE(para.classifyByCompression_);
}

// A grey page, its binarization and an analysis of the two, compression split on and the
// horizontal selection off unless a case asks otherwise.
struct Analysed {
    // The order of these members matters: binary is computed from grey, and analysis takes the
    // addresses of both. A copied or moved Analysed would hold an analysis that still points at
    // the pages of the old one.
    common::BasicImage grey, binary;
    DorvPageanalysis analysis;

    // The binarization reads the member grey, because the parameter page has already been moved
    // from by then.
    explicit Analysed(common::BasicImage page)
        : grey(std::move(page)), binary(quality_pages::binary_of(grey)), analysis(&grey, &binary, nullptr) {
        analysis.para_.filterTextBlobs_ = false;
        analysis.para_.classifyByCompression_ = true;
    }
    int regular() const { return analysis.textBlobFilter_.obtain_regular_text_number(); }
    // Whatever the filter holds beyond its regular blobs. Blobs that were measured but not taken
    // as text appear in neither count.
    int irregular() const { return analysis.textBlobFilter_.obtain_all_blob_size() - regular(); }
};

// Each row: what is drawn on a 400 x 300 page, then the blobs measured against their ground
// and how many of them end regular and irregular.
struct ClassCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*draw)(common::BasicImage& page);
    // measured can exceed regular + irregular: a blob is counted before its contrast with the
    // ground is judged.
    int measured, regular, irregular;
};

class DorvClassification : public ::testing::TestWithParam<ClassCase> {};

TEST_P(DorvClassification, SortsTheBlobs) {
    const ClassCase& c = GetParam();
    common::BasicImage page = quality_pages::white_page(400, 300);
    c.draw(page);
    Analysed a(std::move(page));
    ASSERT_TRUE(a.analysis.run_page_analysis());
    EXPECT_EQ(a.analysis.textLikeBlobNumber_, c.measured);
    EXPECT_EQ(a.regular(), c.regular);
    EXPECT_EQ(a.irregular(), c.irregular);
}

// Most limits are tested by a pair of cases, one on each side. The shapes are kept clear of the
// page border and large enough to pass the other limits, so that a wrong count points to the limit
// named by the case.
INSTANTIATE_TEST_SUITE_P(Pages, DorvClassification,
                         ::testing::Values(ClassCase{"FlatGlyphsAreRegular",
                                                     [](common::BasicImage& p) {
    quality_pages::draw_row(p, 20, 40, 42, 5, quality_pages::kFlat);
                                                     },
                                                     5, 5, 0},
                                           ClassCase{"TwoLevelGlyphsAreIrregular",
                                                     [](common::BasicImage& p) {
    quality_pages::draw_row(p, 20, 40, 42, 5, quality_pages::kTwoLevel);
                                                     },
                                                     5, 0, 5},
                         ClassCase{"MixedGlyphs",
                                   [](common::BasicImage& p) {
    quality_pages::draw_row(p, 20, 40, 42, 4, quality_pages::kFlat);
    quality_pages::draw_row(p, 20, 160, 42, 3, quality_pages::kTwoLevel);
                                   },
                                   7, 4, 3},
                         // Width and height limits: maxX_ - minX_ = 127 is measured, 128 is not.
                         ClassCase{"Width128IsMeasured",
                                   [](common::BasicImage& p) {
    quality_pages::fill(p, Rect{20, 20, 128, 3}, 0);
                                   },
                                   1, 1, 0},
    ClassCase{"Width129IsNot",
              [](common::BasicImage& p) {
    quality_pages::fill(p, Rect{20, 20, 129, 3}, 0);
              },
              0, 0, 0},
    ClassCase{"Height128IsMeasured",
              [](common::BasicImage& p) {
    // Rows 20 to 147, so maxY_ - minY_ is 127, the largest difference still measured; one more row
    // makes it 128.
    quality_pages::fill(p, Rect{20, 20, 3, 128}, 0);
              },
              1, 1, 0},
    ClassCase{"Height129IsNot",
              [](common::BasicImage& p) {
    quality_pages::fill(p, Rect{20, 20, 3, 129}, 0);
              },
              0, 0, 0},
    ClassCase{"FourPixelsAreNotMeasured",
              [](common::BasicImage& p) {
    // One pixel short of the least count; the two disparity cases below use five pixels, the
    // smallest blob that is measured.
    quality_pages::fill(p, Rect{20, 20, 4, 1}, 0);
              },
              0, 0, 0},
    // A 5-pixel line is all contour: foreground = its ink, background = the paper.
    ClassCase{"Disparity29IsMeasuredOnly",
              [](common::BasicImage& p) {
    quality_pages::fill(p, Rect{20, 20, 5, 1}, 255 - 29);
              },
              1, 0, 0},
    ClassCase{"Disparity30IsText",
              [](common::BasicImage& p) {
    // The ink is 225, exactly minGroundDisparity_ = 30 below the paper, so the limit itself counts
    // as text. At 226 the blob is measured but ends in neither list.
    quality_pages::fill(p, Rect{20, 20, 5, 1}, 255 - 30);
              },
              1, 1, 0},
    // A glyph joined to a square that survives the erosion by 8 lies on solid black.
    ClassCase{"GlyphOnSolidBlackIsSkipped",
              [](common::BasicImage& p) {
    quality_pages::draw_glyph(p, 20, 40, 42, quality_pages::kFlat);
    quality_pages::fill(p, Rect{48, 40, 20, 20}, 0);
    // This glyph stands free of the square and is the one blob counted, which shows that solid
    // black rules out only the blob lying on it and not the whole page.
    quality_pages::draw_glyph(p, 200, 40, 42, quality_pages::kFlat);
              },
              1, 1, 0},
    // A thin ring far larger than the 3 x 3 dots is a picture region, though nothing of
    // it is solid.
    ClassCase{"LargeRingIsAPictureRegion",
              [](common::BasicImage& p) {
    // The ring spans 100 x 100 pixels, a difference of 99, so the limit of 127 does not exclude
    // it; only its size against the ten dots does. The dots have nine pixels each, enough to be
    // measured, and all ten must remain.
    for (int i = 0; i < 10; ++i) quality_pages::fill(p, Rect{20 + 30 * i, 250, 3, 3}, 0);
    quality_pages::fill(p, Rect{100, 40, 100, 2}, 0);
    quality_pages::fill(p, Rect{100, 138, 100, 2}, 0);
    quality_pages::fill(p, Rect{100, 40, 2, 100}, 0);
    quality_pages::fill(p, Rect{198, 40, 2, 100}, 0);
              },
              10, 10, 0}),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

// The share is a fraction from 0 to 1: six glyphs pass the disparity test, the five-pixel line at
// 226 is measured too, and 6 of 7 are text.
TEST(DorvPageanalysis, WithoutTheCompressionSplitEveryTextBlobIsRegular) {
    common::BasicImage page = quality_pages::white_page(400, 300);
    quality_pages::draw_row(page, 20, 40, 42, 3, quality_pages::kFlat);
    quality_pages::draw_row(page, 20, 160, 42, 3, quality_pages::kTwoLevel);
    quality_pages::fill(page, Rect{20, 280, 5, 1}, 255 - 29);  // measured, not text
    Analysed a(std::move(page));
    a.analysis.para_.classifyByCompression_ = false;
    a.analysis.run_page_analysis();
    EXPECT_EQ(a.regular(), 6);
    EXPECT_EQ(a.irregular(), 0);
    EXPECT_EQ(a.analysis.textLikeBlobNumber_, 7);
    EXPECT_DOUBLE_EQ(a.analysis.obtain_text_percentage_among_textlike_blobs(), 6.0 / 7.0);
}

TEST(DorvPageanalysis, InteriorForegroundAndThreshold) {
    // A black rim around a core nearly as bright as the paper: the overall level passes the
    // disparity test, the interior level (the core) does not.
    common::BasicImage page = quality_pages::white_page(200, 100);
    // The rim is 28 pixels at 0 and the core 36 at 250. The core alone is only 5 levels darker
    // than the paper, far below the 30 needed, while the rim pulls the overall level well past it.
    quality_pages::fill(page, Rect{20, 20, 8, 8}, 0);
    quality_pages::fill(page, Rect{21, 21, 6, 6}, 250);
    Analysed overall(page);
    overall.analysis.run_page_analysis();
    EXPECT_EQ(overall.regular() + overall.irregular(), 1);
    Analysed interior(page);
    interior.analysis.para_.textPictureSeperatorPara_.useOverallForeground_ = false;
    interior.analysis.run_page_analysis();
    // Still measured, since the counter goes up whatever the disparity test says; only the text
    // lists stay empty.
    EXPECT_EQ(interior.analysis.textLikeBlobNumber_, 1);
    EXPECT_EQ(interior.regular() + interior.irregular(), 0);

    // The compression threshold decides the split: a high one takes the two-level glyphs in.
    common::BasicImage glyphs = quality_pages::white_page(400, 100);
    quality_pages::draw_row(glyphs, 20, 20, 42, 3, quality_pages::kTwoLevel);
    Analysed lenient(std::move(glyphs));
    // A blob is regular when its compression measure stays under this threshold, so raising it can
    // only move blobs from irregular to regular. At the default 0.55 such glyphs are irregular.
    lenient.analysis.para_.txtPicCompThreshold_ = 100.0;
    lenient.analysis.run_page_analysis();
    EXPECT_EQ(lenient.regular(), 3);
}

// The glyph drawn at x = 0 touches the left border. Both runs see the same page, so the drop from
// 6 to 5 comes from the selection, and the loop confirms that it was the border glyph that went.
TEST(DorvPageanalysis, HorizontalSelectionDropsBlobsAtTheBorder) {
    common::BasicImage page = quality_pages::white_page(400, 300);
    quality_pages::draw_row(page, 20, 40, 42, 5, quality_pages::kFlat);
    quality_pages::draw_glyph(page, 0, 150, 42, quality_pages::kFlat);
    Analysed off(page);
    off.analysis.run_page_analysis();
    EXPECT_EQ(off.regular(), 6);
    Analysed on(page);
    on.analysis.para_.filterTextBlobs_ = true;
    on.analysis.para_.classifyByCompression_ = false;
    on.analysis.run_page_analysis();
    EXPECT_EQ(on.regular(), 5);
    for (const geometric::TextBlob& blob : on.analysis.textBlobFilter_.regularTextBlobs_) EXPECT_GT(blob.box.minX_, 0);
}

// The page of each run is analysed anew: lists and counter do not grow.
TEST(DorvPageanalysis, SecondRunGivesTheSameResult) {
    common::BasicImage page = quality_pages::white_page(400, 300);
    quality_pages::draw_row(page, 20, 40, 42, 4, quality_pages::kFlat);
    quality_pages::draw_row(page, 20, 160, 42, 2, quality_pages::kTwoLevel);
    Analysed a(std::move(page));
    a.analysis.run_page_analysis();
    a.analysis.run_page_analysis();
    EXPECT_EQ(a.analysis.textLikeBlobNumber_, 6);
    EXPECT_EQ(a.regular(), 4);
    EXPECT_EQ(a.irregular(), 2);
    // The drawn image holds regular and irregular blobs together. The page contains nothing but
    // glyphs that were kept, so it must match the binarization pixel for pixel.
    common::BasicImage drawn;
    a.analysis.obtain_all_text_image(drawn);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) ASSERT_EQ(drawn.get_pixel(x, y), a.binary.get_pixel(x, y)) << x << "," << y;
}

// With no measured blob the share would be 0 / 0; it must come out as 0.0 and not as NaN.
TEST(DorvPageanalysis, BlankPageHasNoTextShare) {
    Analysed a(quality_pages::white_page(100, 80));
    EXPECT_TRUE(a.analysis.run_page_analysis());
    EXPECT_EQ(a.analysis.textLikeBlobNumber_, 0);
    EXPECT_EQ(a.analysis.obtain_text_percentage_among_textlike_blobs(), 0.0);
}

TEST(DorvPageanalysis, RefusesUnfitPagesBeforeChangingAnything) {
    EXPECT_THROW(DorvPageanalysis(nullptr, nullptr, nullptr), geometric::Geometricexception);

    common::BasicImage page = quality_pages::white_page(100, 80);
    quality_pages::draw_glyph(page, 20, 20, 30, quality_pages::kFlat);
    const common::BasicImage binary = quality_pages::binary_of(page);

    // A missing grey page does not stop the constructor; the refusal comes only when the analysis
    // is run.
    DorvPageanalysis no_grey(nullptr, &binary, nullptr);
    EXPECT_THROW(no_grey.run_page_analysis(), geometric::Geometricexception);
    const common::BasicImage small = quality_pages::white_page(99, 80);
    DorvPageanalysis wrong_size(&small, &binary, nullptr);
    EXPECT_THROW(wrong_size.run_page_analysis(), geometric::Geometricexception);
    DorvPageanalysis grey_as_binary(&page, &page, nullptr);
    EXPECT_THROW(grey_as_binary.run_page_analysis(), geometric::Geometricexception);
    const test_support::ShiftedBinary foreign(100, 80, 3);
    DorvPageanalysis on_foreign(&page, &foreign, nullptr);
    // This page has the right size but ends in std::bad_cast, which is what a failed dynamic_cast
    // to a reference throws. A caller that catches only Geometricexception will not catch it.
    EXPECT_THROW(on_foreign.run_page_analysis(), std::bad_cast);

    // A failed run leaves the result of the run before.
    DorvPageanalysis analysis(&page, &binary, nullptr);
    analysis.run_page_analysis();
    ASSERT_EQ(analysis.textBlobFilter_.obtain_regular_text_number(), 1);
    // Only the grey page is swapped, for one that is 99 wide against 100. The old counts can
    // survive only if the pages are checked before the lists and the counter are cleared.
    analysis.grey_ = &small;
    EXPECT_THROW(analysis.run_page_analysis(), geometric::Geometricexception);
    EXPECT_EQ(analysis.textBlobFilter_.obtain_regular_text_number(), 1);
    EXPECT_EQ(analysis.textLikeBlobNumber_, 1);

    // Margins need four lines. Three are refused, and the refusal must not switch the margins on.
    EXPECT_THROW(analysis.setDocumentMargins(std::vector<geometric::GeolineBase>(3, geometric::GeolineBase(1, 0, 0))),
                 geometric::Geometricexception);
    EXPECT_FALSE(analysis.useDocumentMargins_);
}

// Margins: each row a quadrilateral (corners top-left, top-right, bottom-right, bottom-left)
// on a grid of 3 x 3 dots; the dots kept must be those whose centre lies inside or on it,
// by a cross-product reference.
struct MarginCase {
    const char* name;
    geometric::Geocoordinate<float> corners[4];
};

class DorvMargins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(DorvMargins, KeepTheBlobsCentredInsideOrOnASide) {
    const MarginCase& c = GetParam();
    common::BasicImage page = quality_pages::white_page(200, 160);
    std::vector<std::pair<int, int>> expected;
    // Centres run from 5 to 195 across and from 5 to 155 down, 20 x 16 = 320 dots. Each has nine
    // pixels, enough to be measured, and seven white pixels separate it from the next, so no two
    // merge.
    for (int cy = 5; cy < 160; cy += 10)
        for (int cx = 5; cx < 200; cx += 10) {
            quality_pages::fill(page, Rect{cx - 1, cy - 1, 3, 3}, 0);
            bool inside = true;
            for (int k = 0; k < 4; ++k) {
                const auto& p = c.corners[k];
                const auto& q = c.corners[(k + 1) % 4];
                // Positive to the right of the side from p to q, zero on it. For the side (25, 15)
                // to (165, 15), the centre (35, 5) gives 140 * (5 - 15) = -1400 and is outside,
                // while (25, 15) gives 0 and is kept. All coordinates are small whole numbers, so
                // the products are exact in double and the test against zero can be trusted on a
                // side.
                const double cross =
                    (double(q.x) - p.x) * (cy - double(p.y)) - (double(q.y) - p.y) * (cx - double(p.x));
                if (cross < 0) inside = false;  // clockwise in image coordinates: inside is to the right
            }
            if (inside) expected.emplace_back(cx, cy);
        }
    // The line through two corners, given by index. It has to cope with upright sides as well,
    // such as x = 25 in the axis-aligned case.
    auto side = [&](int p, int q) {
        geometric::GeolineBasePoints<float> line;
        line.use_two_points(c.corners[p], c.corners[q]);
        return geometric::GeolineBase(line);
    };
    Analysed a(std::move(page));
    // The order is left, right, top, bottom, not the order of the corners around the
    // quadrilateral.
    a.analysis.setDocumentMargins({side(0, 3), side(1, 2), side(0, 1), side(2, 3)});
    a.analysis.run_page_analysis();
    std::vector<std::pair<int, int>> kept;
    // A dot's box starts one pixel left of and above its centre, so adding 1 gives the centre
    // back. Dots of a single level are regular, so this list holds all that were kept.
    for (const geometric::TextBlob& blob : a.analysis.textBlobFilter_.regularTextBlobs_)
        kept.emplace_back(blob.box.minX_ + 1, blob.box.minY_ + 1);
    // The reference collects row by row, while pairs sort by x first; sorting both lists makes the
    // comparison independent of the order in which blobs were found.
    std::sort(kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    // Dots outside the margins are not even measured, so the counter equals the number of dots
    // kept and not the 320 drawn.
    EXPECT_EQ(a.analysis.textLikeBlobNumber_, static_cast<int>(expected.size()));
}

// The cases through dot centres test the sides themselves. From (135, 5) to (195, 125) a side
// falls two pixels for each one across, so it passes through the centres (145, 25), (155, 45) and
// so on, and those dots must be kept. The last case leans the other way, so rounding that favours
// one direction would show up.
INSTANTIATE_TEST_SUITE_P(
    Quadrilaterals, DorvMargins,
    ::testing::Values(MarginCase{"AxisAlignedThroughDotCentres", {{25, 15}, {165, 15}, {165, 125}, {25, 125}}},
                      MarginCase{"LeaningRight", {{41, 5}, {190, 25}, {160, 150}, {10, 130}}},
                      MarginCase{"LeaningLeft", {{10, 30}, {150, 5}, {185, 120}, {45, 155}}},
                      MarginCase{"SidesThroughDotCentres", {{15, 5}, {135, 5}, {195, 125}, {75, 125}}},
                      MarginCase{"SteepSidesThroughDotCentres", {{75, 5}, {195, 5}, {135, 125}, {15, 125}}}),
    [](const ::testing::TestParamInfo<MarginCase>& info) { return std::string(info.param.name); });

}  // namespace
