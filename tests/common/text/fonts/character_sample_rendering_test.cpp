/*
 * Renders single glyphs to binary images and checks size, black count and the state of the random
 * engine. A tiny font with one rectangle gives results that can be worked out exactly, and DejaVu
 * Sans supplies real letter shapes. The extractor holds fonts, resolution, blur kernels and random
 * state, so the order of calls within a test matters: a render that varies the black share
 * advances the engine for the next one. An empty result means nothing to show, while bad arguments
 * throw.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cmath>
#include <string>

#include "common/image/geometricexception.h"
#include "common/text/fonts/glyph_bitmap.h"
#include "common/text/fonts/sample_from_fonts_extractor.h"
#include "font_fixtures.h"
#include "support/thrown_message.h"

namespace {

using common::SampleFromFontsExtractor;
using common::WideString;

// The expected entries are FreeType 16.16 fixed-point numbers, in which 65536 stands for 1.
struct MatrixCase {
    const char* name;
    double angle;
    bool oblique;
    FT_Fixed xx, xy, yx, yy;
};

class SampleMatrix : public ::testing::TestWithParam<MatrixCase> {};

// The slant of 0.2 is added to the sine before the product is cut towards zero. For minus a
// quarter turn, (-1 + 0.2) * 65536 = -52428.8 gives -52428; rounding down, or cutting the two
// parts separately, would give -52429.
TEST_P(SampleMatrix, TruncatesTheTurnAndTheSlant) {
    const auto& c = GetParam();
    const FT_Matrix m = common::glyph_bitmap::sample_matrix(c.angle, c.oblique);
    EXPECT_EQ(m.xx, c.xx);
    EXPECT_EQ(m.xy, c.xy);
    EXPECT_EQ(m.yx, c.yx);
    EXPECT_EQ(m.yy, c.yy);
}

// Half of pi in radians. Its computed cosine is tiny but not zero, and the cut to an integer turns
// it into the exact 0 of the table.
const double kQuarter = std::acos(-1.0) / 2;

INSTANTIATE_TEST_SUITE_P(Angles, SampleMatrix,
                         ::testing::Values(MatrixCase{"upright", 0.0, false, 65536, 0, 0, 65536},
                                           MatrixCase{"oblique", 0.0, true, 65536, 13107, 0, 65536},
                                           MatrixCase{"quarter_turn", kQuarter, false, 0, 65536, -65536, 0},
                                           MatrixCase{"quarter_turn_oblique", kQuarter, true, 0, 78643, -65536, 0},
                                           MatrixCase{"minus_quarter_oblique", -kQuarter, true, 0, -52428, 65536, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each black pixel of the image, counted.
int black_pixels(const common::BasicImage& image) { return image.count_black_pixels(); }

// Gives each test a fresh extractor, whose engine starts at state 0, and two registered fonts that
// are named by the keys returned from registration.
class CharacterSample : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::TinyFontSpec spec;
        // The tests use this rectangle as glyph 1 and the blank as glyph 2. At 300 dpi, 24 points
        // are 24 * 300 / 72 = 100 pixels to the em, so 400 by 700 units become 40 by 70 pixels.
        spec.glyphs.push_back({100, 0, 500, 700, 600});  // 40 x 70 pixels at 24 points
        spec.glyphs.push_back({0, 0, 0, 0, 250});        // blank
        tiny_ = fonts_.register_font_file(test_support::write_tiny_font(tree_ / "tiny.ttf", spec), 0);
        dejavu_ = fonts_.register_font_file(font_fixtures::dejavu_sans(), 0);
    }
    // Draws from the tiny font with blur, jitter and black share variation switched off; tests
    // that need one of these call the extractor directly.
    boost::shared_ptr<common::BasicImage> render(std::uint32_t glyph, unsigned points = font_fixtures::kTinyPoints,
                                                 bool bold = false, double angle = 0.0, bool oblique = false) {
        return fonts_.render_character_sample(glyph, points, bold, angle, tiny_, 0.0, 0.0, 0.0, oblique, 1.0);
    }
    // Turns a character into the glyph number that rendering expects. The size of 10 plays no
    // part, because the character map does not depend on it.
    std::uint32_t dejavu(char16_t c) { return FT_Get_Char_Index(fonts_.get_ft_face(dejavu_, 10), c); }

    SampleFromFontsExtractor fonts_;
    test_support::TempTree tree_;
    WideString tiny_, dejavu_;
};

TEST_F(CharacterSample, PlainSampleIsTheGlyphsBitmap) {
    const auto sample = render(1);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->image_type(), common::IMAGE_BINARY);
    EXPECT_EQ(sample->width(), 40);
    EXPECT_EQ(sample->height(), 70);
    EXPECT_EQ(black_pixels(*sample), 40 * 70);
    EXPECT_EQ(sample->x_resolution(), 300);
    EXPECT_EQ(fonts_.random_engine().state(), 0u);  // no number drawn

    // The new resolution must affect a glyph that was already rendered at the old one: half the
    // dots give 20 by 35 pixels.
    fonts_.set_resolution(150);
    const auto half = render(1);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 20);
    EXPECT_EQ(half->height(), 35);
    EXPECT_EQ(half->y_resolution(), 150);
}

TEST_F(CharacterSample, NothingToShowGivesNoImage) {
    EXPECT_FALSE(render(0));
    EXPECT_FALSE(render(2));
    // Bold, turn and slant are all asked for, yet a space has no outline for them to act on.
    EXPECT_FALSE(fonts_.render_character_sample(dejavu(u' '), 12, true, 0.5, dejavu_, 0.0, 0.0, 0.0, true, 1.0));
}

TEST_F(CharacterSample, AQuarterTurnTurnsTheBox) {
    const auto turned = render(1, font_fixtures::kTinyPoints, false, kQuarter);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width(), 70);
    EXPECT_EQ(turned->height(), 40);
    // An exact quarter turn keeps the edges on the pixel grid, so no black pixel is gained or
    // lost.
    EXPECT_EQ(black_pixels(*turned), 40 * 70);

    const auto upright =
        fonts_.render_character_sample(dejavu(u'l'), 30, false, 0.0, dejavu_, 0.0, 0.0, 0.0, false, 1.0);
    const auto lying =
        fonts_.render_character_sample(dejavu(u'l'), 30, false, kQuarter, dejavu_, 0.0, 0.0, 0.0, false, 1.0);
    ASSERT_TRUE(upright && lying);
    // Makes sure that the letter is clearly taller than wide, since a nearly square one would pass
    // the swapped comparison even unturned.
    EXPECT_GT(upright->height(), 3 * upright->width());
    EXPECT_NEAR(lying->width(), upright->height(), 1);
    EXPECT_NEAR(lying->height(), upright->width(), 1);
}

TEST_F(CharacterSample, ObliqueSlantsTheTopToTheRight) {
    const auto slanted = render(1, font_fixtures::kTinyPoints, false, 0.0, true);
    ASSERT_TRUE(slanted);
    EXPECT_EQ(slanted->height(), 70);
    EXPECT_NEAR(slanted->width(), 40 + 14, 1);  // 0.2 of the height
    // Counts the white pixels at the left of a row; a row without black gives the full width.
    const auto first_black = [&](int y) {
        int x = 0;
        while (x < slanted->width() && slanted->get_pixel(x, y) == 0) ++x;
        return x;
    };
    // The bottom row stays at the left edge while the top row starts 70 * 0.2 = 14 pixels further
    // right, which fixes the direction of the slant.
    EXPECT_EQ(first_black(slanted->height() - 1), 0);
    EXPECT_NEAR(first_black(0), 14, 1);
    // A slant keeps the area; the tolerance allows one pixel for each of the 70 rows.
    EXPECT_NEAR(black_pixels(*slanted), 40 * 70, 70);
}

TEST_F(CharacterSample, BoldGrowsTheSampleByAPixelOnEverySide) {
    const auto bold = render(1, font_fixtures::kTinyPoints, true);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->width(), 42);
    EXPECT_EQ(bold->height(), 72);
    // The box stays entirely black, so the added border is ink and not just room.
    EXPECT_EQ(black_pixels(*bold), 42 * 72);
}

TEST_F(CharacterSample, AFailedConversionIsPrintedAndGivesNoImage) {
    // 12000 points at 300 dpi: the rectangle is 35000 pixels tall, more than the rasterizer takes.
    testing::internal::CaptureStdout();
    const auto sample = render(1, 12000);
    // Fetching the text also ends the capture, so it comes before the checks, whose own messages
    // must reach the console.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(sample);
    EXPECT_EQ(printed.substr(0, 19), "error in freetype: ");
    EXPECT_EQ(printed.back(), '\n');
}

// The holder's random engine stepped by hand: state * 1103515245 + 12345, a draw is bits 16 to 30
// of the low 32 bits.
struct ReferenceEngine {
    std::uint64_t state = 0;
    int draw() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((static_cast<std::uint32_t>(state) >> 16) & 0x7FFF);
    }
};

// The width is converted before the multiplication, so the product is formed in floating point and
// a large image can't overflow an int.
double black_share(const common::BasicImage& image) {
    return static_cast<double>(image.count_black_pixels()) / (static_cast<double>(image.width()) * image.height());
}

TEST_F(CharacterSample, ABlurWidensTheSampleAndKeepsItsShape) {
    const auto blurred =
        fonts_.render_character_sample(1, font_fixtures::kTinyPoints, false, 0.0, tiny_, 1.0, 0.0, 0.0, false, 1.0);
    ASSERT_TRUE(blurred);
    // trunc(2 sigma + 1) = 3 pixels of room on every side.
    EXPECT_EQ(blurred->width(), 46);
    EXPECT_EQ(blurred->height(), 76);
    EXPECT_EQ(blurred->x_resolution(), 300);
    double box[4];
    // The box holds the upper x and y in its first two entries and the lower x and y in the last
    // two. With 3 pixels of room the rectangle should span 3 to 43 across and 3 to 73 down.
    ASSERT_TRUE(blurred->obtain_black_bounding_box(box));
    EXPECT_NEAR(box[2], 3, 1);
    EXPECT_NEAR(box[0], 43, 1);
    EXPECT_NEAR(box[3], 3, 1);
    EXPECT_NEAR(box[1], 73, 1);
    // The tolerance is the rectangle's perimeter, about one pixel of movement along its edge.
    EXPECT_NEAR(blurred->count_black_pixels(), 40 * 70, 2 * (40 + 70));
    // Equal addresses show that the kernels are kept and not computed again for the same sigma;
    // the clone's only have to be equal in value.
    EXPECT_EQ(&fonts_.blur_kernels(1.0), &fonts_.blur_kernels(1.0));
    EXPECT_EQ(fonts_.clone()->blur_kernels(1.0), fonts_.blur_kernels(1.0));
}

TEST_F(CharacterSample, ABlurThatLeavesNoBlackGivesNoImage) {
    test_support::TinyFontSpec spec;
    spec.glyphs.push_back({0, 0, 10, 10, 20});  // one pixel at 24 points
    const WideString dot = fonts_.register_font_file(test_support::write_tiny_font(tree_ / "dot.ttf", spec), 0);
    // Without blur the dot does give an image, so the empty result below can only come from the
    // blur.
    ASSERT_TRUE(fonts_.render_character_sample(1, font_fixtures::kTinyPoints, false, 0.0, dot, 0.0, 0, 0, false, 1.0));
    EXPECT_FALSE(fonts_.render_character_sample(1, font_fixtures::kTinyPoints, false, 0.0, dot, 3.0, 0, 0, false, 1.0));
}

TEST_F(CharacterSample, JitterIsReproducibleAndDrawsNothingFromTheHolder) {
    const std::uint32_t o = dejavu(u'o');
    const auto plain = fonts_.render_character_sample(o, 30, false, 0.0, dejavu_, 0.0, 0.0, 0.0, false, 1.0);
    const auto jittered = fonts_.render_character_sample(o, 30, false, 0.0, dejavu_, 0.0, 2.9, 0.3, false, 1.0);
    ASSERT_TRUE(plain && jittered);
    EXPECT_EQ(jittered->width(), plain->width());
    EXPECT_EQ(jittered->height(), plain->height());
    // The size alone can't show that the jitter did anything, so the pixels have to differ from
    // the plain sample.
    EXPECT_FALSE(jittered->equals(*plain));
    EXPECT_EQ(fonts_.random_engine().state(), 0u);

    // A second extractor with a history of its own must give the same pixels, so the jitter can't
    // depend on what was rendered before.
    SampleFromFontsExtractor other;
    const WideString key = other.register_font_file(font_fixtures::dejavu_sans(), 0);
    const auto again = other.render_character_sample(o, 30, false, 0.0, key, 0.0, 2.9, 0.3, false, 1.0);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->equals(*jittered));
}

TEST_F(CharacterSample, TheBlackShareMovesTowardsTheFactorByTwoDraws) {
    ReferenceEngine reference;
    for (int call = 0; call < 2; ++call) {
        const double d = (reference.draw() % 100) / 100.0;
        // The second draw does not enter the factor, but it has to be stepped to keep the states
        // equal. The first call draws 0 and gets 0.5; the next gets 9988, so d is 0.88 and the
        // factor 0.94.
        reference.draw();
        const double factor = 0.5 + 0.5 * d;  // between 0.5 and 1
        const auto thinner =
            fonts_.render_character_sample(1, font_fixtures::kTinyPoints, false, 0.0, tiny_, 0.0, 0, 0, false, 0.5);
        ASSERT_TRUE(thinner);
        EXPECT_EQ(fonts_.random_engine().state(), reference.state);
        EXPECT_NEAR(black_share(*thinner), factor, 0.02) << "call " << call;  // from an all-black sample
    }
    // Nothing to vary: no draw.
    EXPECT_FALSE(fonts_.render_character_sample(0, 24, false, 0.0, tiny_, 0.0, 0, 0, false, 0.5));
    EXPECT_FALSE(fonts_.render_character_sample(2, 24, false, 0.0, tiny_, 0.0, 0, 0, false, 0.5));
    EXPECT_EQ(fonts_.random_engine().state(), reference.state);
}

TEST_F(CharacterSample, AFactorAboveOneMakesTheSampleHeavier) {
    const std::uint32_t o = dejavu(u'o');
    const auto plain = fonts_.render_character_sample(o, 40, false, 0.0, dejavu_, 0.0, 0, 0, false, 1.0);
    // The first draw of a holder is 0: the factor drawn is 1 and the share stays.
    const auto first = fonts_.render_character_sample(o, 40, false, 0.0, dejavu_, 0.0, 0, 0, false, 1.6);
    const auto heavier = fonts_.render_character_sample(o, 40, false, 0.0, dejavu_, 0.0, 0, 0, false, 1.6);
    ASSERT_TRUE(plain && first && heavier);
    const double r = black_share(*plain);
    EXPECT_NEAR(black_share(*first), r, 0.01);
    ReferenceEngine reference;
    // Skips the two draws used by the first render with 1.6; the plain one used none. The third
    // draw is 9988, so the factor is 1 + 0.6 * 0.88 = 1.528.
    reference.draw(), reference.draw();
    const double factor = 1.0 + 0.6 * ((reference.draw() % 100) / 100.0);
    // A factor close to 1 would make the comparisons below pass without any visible change.
    ASSERT_GT(factor, 1.1);
    // Above 1 the white share is divided by the factor, so the black share can't pass 1: a share
    // of 0.4 would become 1 - 0.6 / 1.528, about 0.61.
    EXPECT_NEAR(black_share(*heavier), 1.0 - (1.0 - r) / factor, 0.02);
    EXPECT_GT(black_share(*heavier), r);
}

TEST_F(CharacterSample, ACloneContinuesTheRandomSequence) {
    // Moves the engine off its starting state, so that a clone that began afresh would be noticed.
    fonts_.render_character_sample(1, font_fixtures::kTinyPoints, false, 0.0, tiny_, 0.0, 0, 0, false, 0.5);
    const auto copy = fonts_.clone();
    EXPECT_EQ(copy->random_engine().state(), fonts_.random_engine().state());
    const auto a =
        fonts_.render_character_sample(1, font_fixtures::kTinyPoints, false, 0.0, tiny_, 0.0, 0, 0, false, 0.3);
    // The copy draws from its own engine: if the two shared one, this render would get the numbers
    // after those of the first.
    const auto b =
        copy->render_character_sample(1, font_fixtures::kTinyPoints, false, 0.0, tiny_, 0.0, 0, 0, false, 0.3);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->equals(*b));
}

TEST_F(CharacterSample, ANegativeBlurIsRefused) {
    EXPECT_THROW(fonts_.render_character_sample(1, font_fixtures::kTinyPoints, false, 0.0, tiny_, -1.0, 0, 0, false,
                                                1.0),
                 geometric::Geometricexception);
}

TEST_F(CharacterSample, AGlyphTheFontLacksIsAnError) {
    // A glyph number outside the font throws a std::string with FreeType's code, unlike a blank
    // glyph or a failed conversion, which return no image.
    const std::string message = test_support::thrown_string([&] { render(99); });
    EXPECT_EQ(message, "error in FT_Load_Glyph, code=" + std::to_string(FT_Err_Invalid_Argument));
}

}  // namespace
