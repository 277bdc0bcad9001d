#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cmath>
#include <string>

#include "common/text/fonts/glyph_bitmap.h"
#include "common/text/fonts/sample_from_fonts_extractor.h"
#include "font_fixtures.h"
#include "support/thrown_message.h"

namespace {

using common::SampleFromFontsExtractor;
using common::WideString;

struct MatrixCase {
    const char* name;
    double angle;
    bool oblique;
    FT_Fixed xx, xy, yx, yy;
};

class SampleMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(SampleMatrix, TruncatesTheTurnAndTheSlant) {
    const auto& c = GetParam();
    const FT_Matrix m = common::glyph_bitmap::sample_matrix(c.angle, c.oblique);
    EXPECT_EQ(m.xx, c.xx);
    EXPECT_EQ(m.xy, c.xy);
    EXPECT_EQ(m.yx, c.yx);
    EXPECT_EQ(m.yy, c.yy);
}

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

class CharacterSample : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::TinyFontSpec spec;
        spec.glyphs.push_back({100, 0, 500, 700, 600});  // 40 x 70 pixels at 24 points
        spec.glyphs.push_back({0, 0, 0, 0, 250});        // blank
        tiny_ = fonts_.register_font_file(test_support::write_tiny_font(tree_ / "tiny.ttf", spec), 0);
        dejavu_ = fonts_.register_font_file(font_fixtures::dejavu_sans(), 0);
    }
    boost::shared_ptr<common::BasicImage> render(std::uint32_t glyph, unsigned points = font_fixtures::kTinyPoints,
                                                 bool bold = false, double angle = 0.0, bool oblique = false) {
        return fonts_.render_character_sample(glyph, points, bold, angle, tiny_, 0.0, 0.0, 0.0, oblique, 1.0);
    }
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
    EXPECT_FALSE(fonts_.render_character_sample(dejavu(u' '), 12, true, 0.5, dejavu_, 0.0, 0.0, 0.0, true, 1.0));
}

TEST_F(CharacterSample, AQuarterTurnTurnsTheBox) {
    const auto turned = render(1, font_fixtures::kTinyPoints, false, kQuarter);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width(), 70);
    EXPECT_EQ(turned->height(), 40);
    EXPECT_EQ(black_pixels(*turned), 40 * 70);

    const auto upright =
        fonts_.render_character_sample(dejavu(u'l'), 30, false, 0.0, dejavu_, 0.0, 0.0, 0.0, false, 1.0);
    const auto lying =
        fonts_.render_character_sample(dejavu(u'l'), 30, false, kQuarter, dejavu_, 0.0, 0.0, 0.0, false, 1.0);
    ASSERT_TRUE(upright && lying);
    EXPECT_GT(upright->height(), 3 * upright->width());
    EXPECT_NEAR(lying->width(), upright->height(), 1);
    EXPECT_NEAR(lying->height(), upright->width(), 1);
}

TEST_F(CharacterSample, ObliqueSlantsTheTopToTheRight) {
    const auto slanted = render(1, font_fixtures::kTinyPoints, false, 0.0, true);
    ASSERT_TRUE(slanted);
    EXPECT_EQ(slanted->height(), 70);
    EXPECT_NEAR(slanted->width(), 40 + 14, 1);  // 0.2 of the height
    const auto first_black = [&](int y) {
        int x = 0;
        while (x < slanted->width() && slanted->get_pixel(x, y) == 0) ++x;
        return x;
    };
    EXPECT_EQ(first_black(slanted->height() - 1), 0);
    EXPECT_NEAR(first_black(0), 14, 1);
    EXPECT_NEAR(black_pixels(*slanted), 40 * 70, 70);
}

TEST_F(CharacterSample, BoldGrowsTheSampleByAPixelOnEverySide) {
    const auto bold = render(1, font_fixtures::kTinyPoints, true);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->width(), 42);
    EXPECT_EQ(bold->height(), 72);
    EXPECT_EQ(black_pixels(*bold), 42 * 72);
}

TEST_F(CharacterSample, AFailedConversionIsPrintedAndGivesNoImage) {
    // 12000 points at 300 dpi: the rectangle is 35000 pixels tall, more than the rasterizer takes.
    testing::internal::CaptureStdout();
    const auto sample = render(1, 12000);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(sample);
    EXPECT_EQ(printed.substr(0, 19), "error in freetype: ");
    EXPECT_EQ(printed.back(), '\n');
}

TEST_F(CharacterSample, AGlyphTheFontLacksIsAnError) {
    const std::string message = test_support::thrown_string([&] { render(99); });
    EXPECT_EQ(message, "error in FT_Load_Glyph, code=" + std::to_string(FT_Err_Invalid_Argument));
}

}  // namespace
