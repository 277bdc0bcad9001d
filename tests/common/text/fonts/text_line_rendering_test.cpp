/*
 * Renders lines with a small test font and checks exact pixels, image size, glyph boxes and the
 * start and end points. Text first goes through layout_text to become a glyph run;
 * render_text_line then draws that run and fills start_, end_ and boxes_, which the fixture keeps
 * between calls. At kPoints the font's metrics are round pixel counts: an A advances by 60 and has
 * ink 40 wide and 70 high. Later tests add slant, underline, bold, blur, thinning, jitter and
 * vertical directions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/fonts/sample_from_fonts_extractor.h"
#include "font_fixtures.h"

namespace {

using common::GlyphRun;
using common::SampleFromFontsExtractor;
using common::WideString;
using Box = std::array<double, 4>;

constexpr unsigned kPoints = font_fixtures::kTinyPoints;

struct Rect {
    int left, top, width, height;
};

// The image is width x height and black exactly inside the rectangles.
void expect_picture(const common::BasicImage& image, int width, int height, const std::vector<Rect>& rects) {
    // The size is asserted before the pixel loop, which would otherwise read outside a smaller
    // image. A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool black = false;
            for (const Rect& r : rects)
                black = black || (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height);
            ASSERT_EQ(image.get_pixel(x, y), black ? 1u : 0u) << x << "," << y;
        }
}

class TextLine : public ::testing::Test {
protected:
    void SetUp() override {
        key_ =
            fonts_.register_font_file(test_support::write_tiny_font(tree_ / "metric.ttf", font_fixtures::metric_font()),
                                      0);
    }
    GlyphRun run(const std::u16string& text, int repetition = 1) {
        return fonts_.layout_text(text, kPoints, false, key_, 1, repetition);
    }
    boost::shared_ptr<common::BasicImage> line(const GlyphRun& glyphs, int space_repetition = 1, bool oblique = false,
                                               bool underline = false, bool bold = false, int direction = 0) {
        // The fixed values here turn off blur, jitter and thinning; tests that need those call
        // render_text_line directly.
        return fonts_.render_text_line(glyphs, kPoints, bold, key_, 0.0, 0, 0.0, oblique, 1.0, 1.0, 0, space_repetition,
                                       underline, start_, end_, boxes_, direction);
    }

    SampleFromFontsExtractor fonts_;
    test_support::TempTree tree_;
    WideString key_;
    double start_[2] = {-1, -1}, end_[2] = {-1, -1};
    std::vector<Box> boxes_;
};

TEST_F(TextLine, GlyphsStandKernedOnTheBaseline) {
    const auto image = line(run(u"AA"));
    ASSERT_TRUE(image);
    // The second A moves 5 pixels left by the kerning pair.
    expect_picture(*image, 120, 70, {{10, 0, 40, 70}, {65, 0, 40, 70}});
    EXPECT_EQ(image->x_resolution(), 300);
    // In a box the first and third values are its right and left edges: the second A covers
    // columns 65 up to, but not including, 105.
    EXPECT_EQ(boxes_, (std::vector<Box>{{50, 70, 10, 0}, {105, 70, 65, 0}}));
    EXPECT_EQ(start_[0], 0);
    EXPECT_EQ(start_[1], 70);
    // Kerning pulls the end point back to 60 - 5 + 60 = 115, while the image keeps the full 120 of
    // two advances.
    EXPECT_EQ(end_[0], 115);
    EXPECT_EQ(end_[1], 70);
}

TEST_F(TextLine, ANegativeLeftBearingStartsThePenRightOfTheEdge) {
    const auto image = line(run(u"jA"));
    ASSERT_TRUE(image);
    // The pen starts far enough right that the j's ink begins at column 0. The A's ink at 45 less
    // its bearing of 10 puts the second pen position at 35, and 35 + 60 gives the width of 95.
    expect_picture(*image, 95, 90, {{0, 0, 30, 90}, {45, 0, 40, 70}});
    EXPECT_EQ(boxes_[0], (Box{30, 90, 0, 0}));
}

TEST_F(TextLine, RepeatedSpacesShareOneBox) {
    // Three spaces at repetition 3 are one space of the text.
    ASSERT_TRUE(line(run(u"A   A"), 3));
    ASSERT_EQ(boxes_.size(), 3u);
    EXPECT_EQ(boxes_[1], (Box{135, 105, 60, 105}));  // at half the line's height above its top
    EXPECT_EQ(boxes_[2], (Box{185, 70, 145, 0}));

    ASSERT_TRUE(line(run(u"A   A"), 1));
    ASSERT_EQ(boxes_.size(), 5u);
    EXPECT_EQ(boxes_[1], (Box{85, 105, 60, 105}));
    EXPECT_EQ(boxes_[2], (Box{110, 105, 85, 105}));
    EXPECT_EQ(boxes_[3], (Box{135, 105, 110, 105}));

    // As layout makes them: each space of "A A A" repeated twice, one box a space.
    ASSERT_TRUE(line(run(u"A A A", 2), 2));
    EXPECT_EQ(boxes_.size(), 5u);
}

TEST_F(TextLine, ASpaceAfterALetterStartsItsOwnBox) {
    // A run of one space where three are expected: the next space still gets its own box.
    GlyphRun glyphs = run(u"A A A");
    // The letter between the spaces ends the count of three. Without that, the second space, from
    // 145 to 170, would be merged into the first one's box.
    ASSERT_TRUE(line(glyphs, 3));
    ASSERT_EQ(boxes_.size(), 5u);
    EXPECT_EQ(boxes_[3], (Box{170, 105, 145, 105}));
}

TEST_F(TextLine, TheLastBoxEndsInsideTheImage) {
    const auto image = line(run(u"W"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 70);
    // The right edge is held at the last column, 69, instead of the image width of 70.
    EXPECT_EQ(boxes_.back(), (Box{69, 70, 0, 0}));
}

TEST_F(TextLine, NothingToDrawLeavesTheOutputs) {
    boxes_ = {{1, 2, 3, 4}};
    EXPECT_FALSE(line(run(u" ")));  // no height
    EXPECT_FALSE(line(GlyphRun()));
    EXPECT_FALSE(line(GlyphRun(), 1, false, false, false, 1));
    EXPECT_EQ(start_[0], -1);
    EXPECT_EQ(end_[0], -1);
    EXPECT_EQ(boxes_, (std::vector<Box>{{1, 2, 3, 4}}));
}

TEST_F(TextLine, ObliqueWidensByHalfTheBoxOfM) {
    const auto plain = line(run(u"A"));
    const auto slanted = line(run(u"A"), 1, true);
    ASSERT_TRUE(plain && slanted);
    EXPECT_EQ(slanted->width(), plain->width() + 45);
    EXPECT_EQ(slanted->height(), plain->height());
    EXPECT_EQ(slanted->get_pixel(10, 69), 1u);  // the foot stays, the top leans right
    EXPECT_EQ(slanted->get_pixel(10, 0), 0u);
    // The upright A ends at column 49, so ink at column 60 comes from the lean.
    EXPECT_EQ(slanted->get_pixel(60, 0), 1u);
}

TEST_F(TextLine, UnderlineBelowTheBaseline) {
    const auto image = line(run(u"A"), 1, false, true);
    ASSERT_TRUE(image);
    // 12 pixels below the baseline, 5 thick (rows 80 to 84), room reserved to row 86.
    EXPECT_EQ(image->height(), 87);
    // The baseline is at row 70, so the stroke is centred on row 82 and reaches two rows to either
    // side. It spans the whole advance, from column 0 to 59.
    for (int x : {0, 30, 59}) {
        for (int y = 80; y <= 84; ++y) EXPECT_EQ(image->get_pixel(x, y), 1u) << x << "," << y;
        EXPECT_EQ(image->get_pixel(x, 79), 0u);
        EXPECT_EQ(image->get_pixel(x, 85), 0u);
    }
}

TEST_F(TextLine, BoldGrowsTheLineByAPixelOnEverySide) {
    const auto image = line(run(u"A"), 1, false, false, true);
    ASSERT_TRUE(image);
    // The frame shifts the A from columns 10-49 to 11-50, and growing by one pixel gives 10-51,
    // which is 42 wide.
    expect_picture(*image, 62, 72, {{10, 0, 42, 72}});
    EXPECT_EQ(boxes_[0], (Box{50, 70, 10, 0}));  // the outputs are not moved
}

TEST_F(TextLine, DegradationsFollowTheBold) {
    const GlyphRun glyphs = run(u"AA");
    const auto degraded = [&](bool bold, double sigma, int jitter, double ratio, double factor) {
        return fonts_.render_text_line(glyphs, kPoints, bold, key_, sigma, jitter, ratio, false, factor, 1.0, 0, 1,
                                       false, start_, end_, boxes_, 0);
    };
    // Blur: three pixels of room on every side (trunc(2 sigma + 1)), after the bold frame.
    const auto blurred = degraded(true, 1.0, 0, 0.0, 1.0);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->width(), 120 + 2 + 6);
    EXPECT_EQ(blurred->height(), 70 + 2 + 6);
    // The tolerance is one pixel along the outlines of both grown rectangles: 2 * 2 * (42 + 72) =
    // 456, against 6048 black pixels.
    EXPECT_NEAR(blurred->count_black_pixels(), 2 * 42 * 72, 4 * (42 + 72));

    // The black share of the two rectangles (2/3 of the line) is halved.
    const auto thinner = degraded(false, 0.0, 0, 0.0, 0.5);
    ASSERT_TRUE(thinner);
    EXPECT_NEAR(static_cast<double>(thinner->count_black_pixels()) / (120 * 70), 1.0 / 3, 0.02);
    EXPECT_EQ(fonts_.random_engine().state(), 0u);  // a line's factor is not drawn
}

TEST_F(TextLine, JitterIsReproducible) {
    SampleFromFontsExtractor other;
    const WideString dejavu = fonts_.register_font_file(font_fixtures::dejavu_sans(), 0);
    const WideString same = other.register_font_file(font_fixtures::dejavu_sans(), 0);
    const auto line_of = [&](SampleFromFontsExtractor& fonts, const WideString& key, double ratio) {
        return fonts.render_text_line(fonts.layout_text(u"Jitter", 20, false, key, 1, 1), 20, false, key, 0.0, 2, ratio,
                                      false, 1.0, 1.0, 0, 1, false, start_, end_, boxes_, 0);
    };
    const auto plain = line_of(fonts_, dejavu, 0.0);
    const auto jittered = line_of(fonts_, dejavu, 0.3);
    ASSERT_TRUE(plain && jittered);
    EXPECT_EQ(jittered->width(), plain->width());
    EXPECT_FALSE(jittered->equals(*plain));
    // The other holder has not drawn the plain line first, so equality also shows that a ratio of
    // 0 leaves later jitter unaffected.
    EXPECT_TRUE(line_of(other, same, 0.3)->equals(*jittered));
}

TEST_F(TextLine, ABlurThatLeavesNoBlackGivesNoImage) {
    test_support::TinyFontSpec spec;
    spec.glyphs.push_back({0, 0, 10, 10, 20});  // one pixel at 24 points
    spec.characters = {{'.', 1}};
    const WideString dot = fonts_.register_font_file(test_support::write_tiny_font(tree_ / "dot.ttf", spec), 0);
    const GlyphRun glyphs = fonts_.layout_text(u".", kPoints, false, dot, 1, 1);
    const auto line_of = [&](double sigma) {
        return fonts_.render_text_line(glyphs, kPoints, false, dot, sigma, 0, 0.0, false, 1.0, 1.0, 0, 1, false, start_,
                                       end_, boxes_, 0);
    };
    ASSERT_TRUE(line_of(0.0));
    // The blur spreads the single pixel so thinly that none stays black; the result is then null,
    // not a white image.
    EXPECT_FALSE(line_of(3.0));
}

TEST_F(TextLine, VerticalLinesAreStripsOfTurnedGlyphs) {
    for (const int direction : {1, 3}) {
        // Each turned A is 40 rows high and centred on row 45 of 90, so it starts at row 25. Both
        // directions must give the same strip.
        const auto strip = line(run(u"AA"), 1, false, false, false, direction);
        ASSERT_TRUE(strip);
        // Line height 100 a glyph, maximum advance 90 tall; each A (40 x 70) turned to 70 x 40
        // about the middle row.
        expect_picture(*strip, 200, 90, {{0, 25, 70, 40}, {100, 25, 70, 40}});
        EXPECT_EQ(start_[0], 0);
        EXPECT_EQ(start_[1], 90);
        EXPECT_EQ(end_[0], 200);
        EXPECT_EQ(end_[1], 45);
    }
    // A blank glyph advances by its own height, 0.
    const auto spaced = line(run(u"A A"), 1, false, false, false, 1);
    ASSERT_TRUE(spaced);
    // Three glyphs reserve 3 * 100 columns, but the blank one does not move the pen, so the second
    // A starts at 100 and the last 100 columns stay white.
    expect_picture(*spaced, 300, 90, {{0, 25, 70, 40}, {100, 25, 70, 40}});
}

TEST_F(TextLine, VerticalUnderlineRunsAlongTheStrip) {
    const auto strip = line(run(u"AA"), 1, false, true, false, 1);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->height(), 107);  // 17 rows reserved below the maximum advance
    // The underline hangs from the bottom of the 90 rows: 90 + 12 = 102 is the middle of rows 100
    // to 104.
    for (int x : {0, 150, 199})
        for (int y = 100; y <= 104; ++y) EXPECT_EQ(strip->get_pixel(x, y), 1u) << x << "," << y;
    EXPECT_EQ(strip->get_pixel(150, 99), 0u);
    EXPECT_EQ(strip->get_pixel(150, 105), 0u);
}

}  // namespace
