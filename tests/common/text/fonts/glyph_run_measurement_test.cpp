/*
 * Tests the measuring side of SampleFromFontsExtractor: boxes of whole runs, boxes of glyphs
 * within a line's image, and metrics and pictures of single characters. SetUp registers a
 * generated font whose outlines fall on whole pixels at kPoints, so nearly all results can be
 * worked out by hand and compared exactly. Run tests first lay out text through run() and then
 * measure the glyphs it returns; character tests go straight to the extractor. Run and character
 * boxes have y growing upward from the baseline, while boxes in a line's image count downward from
 * its top.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <string>
#include <vector>

#include "common/text/fonts/sample_from_fonts_extractor.h"
#include "font_fixtures.h"

namespace {

using common::GlyphRun;
using common::SampleFromFontsExtractor;
using common::WideString;
using Box = std::array<double, 4>;

// The expected numbers hold at this size only; another would bring fractions of a pixel into the
// exact comparisons.
constexpr unsigned kPoints = font_fixtures::kTinyPoints;

class Measurement : public ::testing::Test {
protected:
    void SetUp() override {
        key_ =
            fonts_.register_font_file(test_support::write_tiny_font(tree_ / "metric.ttf", font_fixtures::metric_font()),
                                      0);
    }
    // The layout yields no offsets in this mode, so the test supplies its own: an x, y pair for
    // each glyph, possibly for fewer glyphs than the run has.
    GlyphRun run(const std::u16string& text, std::vector<std::int32_t> offsets = {}) {
        GlyphRun r = fonts_.layout_text(text, kPoints, false, key_, 1, 1);
        r.offsets = std::move(offsets);
        return r;
    }

    SampleFromFontsExtractor fonts_;
    test_support::TempTree tree_;
    WideString key_;
};

struct BoxCase {
    const char* name;
    const char16_t* text;
    int spacing;
    // When true, the box reaches at least to the pen position after the last advance; when false,
    // only to the ink.
    bool advance_extent;
    std::vector<std::int32_t> offsets;
    Box box;  // x max, y max, x min, y min
};

class RunBox : public Measurement, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(RunBox, SpansTheRunFromInkToAdvanceOrInk) {
    const auto& c = GetParam();
    EXPECT_EQ(fonts_.glyph_run_box(run(c.text, c.offsets), kPoints, key_, c.spacing, c.advance_extent), c.box);
}

// In "AAA" with spacing 3 the right edge is 60 + 3 + 60 + 3 + 60 = 186: nothing follows the last
// glyph, and the font's kerning of -5 is not applied. Offsets move a glyph's ink without moving
// the pen for the next one: with {2, 3} on the first A, the second still ends at 120. In the case
// {2, 3, 5, -4} the second A is shifted by 5 itself, so its advance ends at 60 + 5 + 60 = 125. The
// mark between two A's has no advance and takes no spacing, giving 60 + 4 + 60 = 124.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunBox,
    ::testing::Values(
        BoxCase{"one_glyph_to_its_advance", u"A", 0, true, {}, {60, 70, 10, 0}},
        BoxCase{"one_glyph_to_its_ink", u"A", 0, false, {}, {50, 70, 10, 0}},
        BoxCase{"space_to_its_advance", u" ", 0, true, {}, {25, 0, 0, 0}},
        BoxCase{"space_to_its_ink", u" ", 0, false, {}, {0, 0, 0, 0}},
        BoxCase{"ink_past_the_advance", u"W", 0, true, {}, {70, 70, 0, 0}},
        BoxCase{"two_glyphs", u"AA", 0, true, {}, {120, 70, 10, 0}},
        BoxCase{"spacing_after_each_advance", u"AAA", 3, true, {}, {186, 70, 10, 0}},
        BoxCase{"descender_to_the_last_ink", u"Ag", 0, false, {}, {95, 70, 10, -20}},
        BoxCase{"first_glyph_ink_beyond_the_last", u"W\u0301", 0, false, {}, {70, 70, 0, 0}},
        BoxCase{"zero_advance_middle_adds_no_spacing", u"A\u0301A", 4, true, {}, {124, 70, 10, 0}},
        BoxCase{"offsets_of_every_glyph", u"AA", 0, true, {2, 3, 5, -4}, {125, 73, 12, -4}},
        BoxCase{"offsets_of_the_first_glyph_only", u"AA", 0, true, {2, 3}, {120, 73, 12, 0}},
        BoxCase{"leading_marks_with_offsets", u"\u0301\u0301A", 0, true, {-5, 0, -8, 2, 0, 0}, {60, 70, -23, 0}},
        BoxCase{"leading_marks_without_offsets", u"\u0301\u0301A", 0, true, {}, {60, 70, -15, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Measurement, EachGlyphGetsItsBoxInTheLinesImage) {
    double origin[2] = {-1, -1}, end[2] = {-1, -1}, height = -1, width = -1;
    const auto boxes =
        fonts_.measure_glyph_run(run(u"Ag").glyphs, kPoints, key_, 0.0, false, 0, origin, end, height, width);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (Box{50, 70, 10, 0}));
    // The baseline is at row 70. 'g' rises 50 above it and falls 20 below, hence rows 20 to 90;
    // its columns are the pen at 60 plus 5 to 35.
    EXPECT_EQ(boxes[1], (Box{95, 90, 65, 20}));
    EXPECT_EQ(height, 90);
    EXPECT_EQ(width, 95);
    EXPECT_EQ(origin[0], 0);
    EXPECT_EQ(origin[1], 70);
    // The pen ends at 60 + 40 = 100, beyond the image width of 95, because the width follows the
    // ink.
    EXPECT_EQ(end[0], 100);
    EXPECT_EQ(end[1], 70);

    // A glyph left of the origin moves the pen right; a blank glyph's box stands on its advance.
    const auto shifted =
        fonts_.measure_glyph_run(run(u"j A").glyphs, kPoints, key_, 0.0, false, 2, origin, end, height, width);
    ASSERT_EQ(shifted.size(), 3u);
    EXPECT_EQ(origin[0], 10);
    EXPECT_EQ(shifted[0], (Box{30, 90, 0, 0}));
    // The pen stands at 10 + 25 + 2 = 37. The blank box is a square with the advance of 25 as its
    // side, resting on the baseline: columns 37 to 62, rows 45 to 70. The next pen position, 64,
    // puts the ink of 'A' at 74.
    EXPECT_EQ(shifted[1], (Box{62, 70, 37, 45}));
    EXPECT_EQ(shifted[2], (Box{114, 70, 74, 0}));
    EXPECT_EQ(width, 114);
}

TEST_F(Measurement, ABlurPadsEveryBoxAndTheImage) {
    double origin[2], end[2], height, width;
    const auto plain =
        fonts_.measure_glyph_run(run(u"Ag").glyphs, kPoints, key_, 0.0, false, 0, origin, end, height, width);
    double blurred_height, blurred_width;
    const auto blurred = fonts_.measure_glyph_run(run(u"Ag").glyphs, kPoints, key_, 1.5, false, 0, origin, end,
                                                  blurred_height, blurred_width);
    // The sizes must agree before the loop indexes both vectors.
    ASSERT_EQ(blurred.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(blurred[i][k], plain[i][k] + 4);
    // A margin of 4 on each side moves all four edges of a box by 4, so boxes keep their size,
    // while the image grows by 8 in each direction.
    EXPECT_EQ(blurred_height, height + 8);
    EXPECT_EQ(blurred_width, width + 8);
}

TEST_F(Measurement, ObliqueBoxesAreWiderAndAnEmptyRunWritesNothing) {
    double origin[2] = {-1, -1}, end[2] = {-1, -1}, height = -1, width = -1;
    const auto slanted =
        fonts_.measure_glyph_run(run(u"A").glyphs, kPoints, key_, 0.0, true, 0, origin, end, height, width);
    ASSERT_EQ(slanted.size(), 1u);
    // The upright ink is 40 wide; slanting a height of 70 adds about 14, with one pixel of
    // tolerance.
    EXPECT_NEAR(slanted[0][0] - slanted[0][2], 54, 1);

    // The outputs hold results from the call above, so they are set back to -1 to show that an
    // empty run leaves them alone.
    origin[0] = end[0] = height = width = -1;
    EXPECT_TRUE(fonts_.measure_glyph_run({}, kPoints, key_, 0.0, false, 0, origin, end, height, width).empty());
    EXPECT_EQ(origin[0], -1);
    EXPECT_EQ(end[0], -1);
    EXPECT_EQ(height, -1);
    EXPECT_EQ(width, -1);
}

TEST_F(Measurement, LineBoxFromTheSizeMetrics) {
    // 300 is three glyphs times the line height of 100, and 90 is the font's maximum advance; the
    // ink of the individual glyphs plays no part.
    EXPECT_EQ(fonts_.glyph_run_line_box(run(u"AgA"), kPoints, key_), (Box{300, 90, 0, 0}));
}

TEST_F(Measurement, CharacterMetricsInExactPixels) {
    Box box{-1, -1, -1, -1};
    double horizontal = -1, vertical = -1;
    const FT_Face face = fonts_.get_ft_face(key_, kPoints);
    EXPECT_EQ(fonts_.character_metrics(u'g', kPoints, key_, box, horizontal, vertical, false, true),
              FT_Get_Char_Index(face, 'g'));
    EXPECT_EQ(box, (Box{35, 50, 5, -20}));
    EXPECT_EQ(horizontal, 40);

    // Vertically: a character with a vertical form (U+300C, drawn like 'g').
    EXPECT_EQ(fonts_.character_metrics(u'\u300C', kPoints, key_, box, horizontal, vertical, false, false),
              FT_Get_Char_Index(face, 0xFE41));
    // Only the extents are compared, since the position of the box depends on the font's vertical
    // bearings.
    EXPECT_EQ(box[0] - box[2], 30);
    EXPECT_EQ(box[1] - box[3], 70);
    // Reads the glyph that character_metrics left in the face's slot, so no other glyph may be
    // loaded on this face in between. FreeType counts in 1/64 pixel.
    EXPECT_EQ(vertical, face->glyph->metrics.vertAdvance / 64.0);

    // Fractions of a pixel are kept.
    const WideString dejavu = fonts_.register_font_file(font_fixtures::dejavu_sans(), 0);
    const FT_Face real = fonts_.get_ft_face(dejavu, 11);
    fonts_.character_metrics(u'a', 11, dejavu, box, horizontal, vertical, false, true);
    FT_Load_Glyph(real, FT_Get_Char_Index(real, 'a'), FT_LOAD_DEFAULT);
    EXPECT_EQ(horizontal, real->glyph->metrics.horiAdvance / 64.0);
    EXPECT_EQ(box[2], real->glyph->metrics.horiBearingX / 64.0);

    // The font has no 'Z'. Both calls must report that through their return value and leave the
    // caller's variables as they were.
    box = Box{-1, -1, -1, -1};
    horizontal = vertical = -1;
    EXPECT_EQ(fonts_.character_metrics(u'Z', kPoints, key_, box, horizontal, vertical, false, true), 0u);
    EXPECT_EQ(box, (Box{-1, -1, -1, -1}));
    EXPECT_EQ(horizontal, -1);
    EXPECT_FALSE(
        fonts_.character_metrics_and_sample(u'Z', kPoints, key_, box, horizontal, vertical, false, true, false));
    EXPECT_EQ(box, (Box{-1, -1, -1, -1}));
}

TEST_F(Measurement, CharacterSampleWithItsMetrics) {
    Box box;
    double horizontal, vertical;
    const auto sample =
        fonts_.character_metrics_and_sample(u'A', kPoints, key_, box, horizontal, vertical, false, true, false);
    ASSERT_TRUE(sample);
    EXPECT_EQ(box, (Box{50, 70, 10, 0}));
    EXPECT_EQ(sample->width(), 40);
    EXPECT_EQ(sample->height(), 70);
    const auto bold =
        fonts_.character_metrics_and_sample(u'A', kPoints, key_, box, horizontal, vertical, false, true, true);
    ASSERT_TRUE(bold);
    // Emboldening widens the 40 pixel sample by 2.
    EXPECT_EQ(bold->width(), 42);
}

// The expected picture of character_box_image, pixel by pixel: the sample's rectangle, the
// axis in column axis_x and the baseline in row baseline_y.
void expect_box_image(const common::BasicImage& image, int width, int height, int ink_left, int ink_top, int ink_width,
                      int ink_height, int axis_x, int baseline_y) {
    // The size is checked first so that the loop stays within the image. A failed assertion leaves
    // only this helper, not the calling test.
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool ink = x >= ink_left && x < ink_left + ink_width && y >= ink_top && y < ink_top + ink_height;
            ASSERT_EQ(image.get_pixel(x, y), ink || x == axis_x || y == baseline_y ? 1u : 0u) << x << "," << y;
        }
}

TEST_F(Measurement, CharacterBoxImageDrawsTheOriginsAxes) {
    // Entirely above the baseline: the baseline is the bottom row.
    const auto a = fonts_.character_box_image(u'A', kPoints, key_, false);
    ASSERT_TRUE(a);
    // The image spans both ink and origin and has one pixel more each way for the axes: ink up to
    // column 50 gives a width of 51, and the 70 rows of ink plus the baseline give 71.
    expect_box_image(*a, 51, 71, 10, 0, 40, 70, 0, 70);

    const auto g = fonts_.character_box_image(u'g', kPoints, key_, false);
    ASSERT_TRUE(g);
    // The baseline crosses the ink at row 50, yet the height is still one more than the 70 rows of
    // ink.
    expect_box_image(*g, 36, 71, 5, 0, 30, 70, 0, 50);

    // Left of the origin: the axis lies right of the ink's first column.
    const auto j = fonts_.character_box_image(u'j', kPoints, key_, false);
    ASSERT_TRUE(j);
    expect_box_image(*j, 31, 91, 0, 0, 30, 90, 10, 70);

    // A blank glyph has no sample to draw, so the result is null rather than a picture of bare
    // axes.
    EXPECT_FALSE(fonts_.character_box_image(u' ', kPoints, key_, false));
}

}  // namespace
