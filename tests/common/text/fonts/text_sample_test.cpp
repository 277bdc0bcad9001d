/*
 * Checks the drawing of a short text into a caller's image. Many cases call internal::render_into
 * with a holder and key of their own, render the same text separately through line_of, and compare
 * the target with that line placed at the truncated position. Image types, clipping and several
 * scripts are covered this way. The last tests turn to the public entry render_text_sample, which
 * refuses some image types and keeps its first loaded font for the process, and to the search for
 * a default font file.
 */
#include "common/text/fonts/text_sample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/text/files/project_directory_registry.h"
#include "common/text/fonts/text_sample_internal.h"
#include "common/text/unicode/arabic_shaping.h"
#include "common/text/utf8_conversion.h"
#include "font_fixtures.h"
#include "support/thrown_message.h"

namespace {

namespace fs = boost::filesystem;
using common::BasicImage;
using common::SampleFromFontsExtractor;
using common::WideString;
namespace internal = common::text_sample_internal;

// The image constructor takes the height first, while this helper takes the width first. One byte
// value is set throughout, so 0xFF makes a binary image wholly black.
BasicImage filled(int width, int height, common::ImageType type, unsigned char byte) {
    BasicImage image(height, width, type);
    std::memset(image.data(), byte, image.size_in_bytes());
    return image;
}

class TextSample : public ::testing::Test {
protected:
    // The line render_text_sample copies, as the line renderer makes it.
    boost::shared_ptr<BasicImage> line_of(const WideString& key, const std::string& text, unsigned points) {
        // These layout and rendering arguments have to agree in effect with those behind
        // render_into, or the comparison fails for reasons other than copying.
        const auto run = fonts_.layout_text(common::decode_utf8(text), points, true, key, 1, 1);
        double start[2], end[2];
        std::vector<SampleFromFontsExtractor::ImageBox> boxes;
        return fonts_.render_text_line(run, points, false, key, 0.0, 0, 0.0, false, 1.0, 1.0, 0, 1, false, start, end,
                                       boxes, 0);
    }
    // Every pixel of the target: inside the line's rectangle at (x, y) the line's pixel as
    // inside(black) gives it, elsewhere the target's old value.
    template <typename Inside>
    void expect_copied(const BasicImage& target, const BasicImage& before, const BasicImage& line, int x, int y,
                       Inside inside) {
        // The whole target is visited, so a stray write outside the rectangle is caught too. The
        // position may be negative: with x = -5, target column 0 shows line column 5.
        for (int ty = 0; ty < target.height(); ++ty)
            for (int tx = 0; tx < target.width(); ++tx) {
                const bool in = tx >= x && tx < x + line.width() && ty >= y && ty < y + line.height();
                const unsigned expected = in ? inside(line.get_pixel(tx - x, ty - y) == 1) : before.get_pixel(tx, ty);
                ASSERT_EQ(target.get_pixel(tx, ty), expected) << tx << "," << ty;
            }
    }

    SampleFromFontsExtractor fonts_;
    // Declared after fonts_, because its initialiser registers the font there.
    const WideString dejavu_ = fonts_.register_font_file(font_fixtures::dejavu_sans(), 0);
};

// Each row: the target's type and first byte, the pixel value passed, and what the line's
// black and white pixels become in the target.
struct TargetCase {
    const char* name;
    common::ImageType type;
    unsigned char fill;
    int value;
    unsigned black, white;
};

class Targets : public TextSample, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Targets, ReceiveTheLinesRectangle) {
    const auto& c = GetParam();
    BasicImage target = filled(300, 80, c.type, c.fill);
    const BasicImage before(target);
    // Fractions are cut off, not rounded: 20.7 lands at column 20 and 10.2 at row 10.
    const double at[2] = {20.7, 10.2};
    internal::render_into(fonts_, dejavu_, target, "Hi g", at, 12, c.value);
    const auto line = line_of(dejavu_, "Hi g", 12);
    ASSERT_TRUE(line);
    EXPECT_GT(line->count_black_pixels(), 50);
    expect_copied(target, before, *line, 20, 10, [&](bool black) { return black ? c.black : c.white; });
}

// In the binary case the value passed is 0, yet the line's black still arrives as pixel 1. The
// case names become parts of the test names, so they must be unique and valid there.
INSTANTIATE_TEST_SUITE_P(Types, Targets,
                         ::testing::Values(TargetCase{"grey_value_on_white", common::IMAGE_GRAY, 77, 128, 128, 255},
                                           // The whole rectangle is copied: black under the line's white turns white.
                                           TargetCase{"binary_whole_rectangle", common::IMAGE_BINARY, 0xFF, 0, 1, 0},
                                           TargetCase{"colour_packed_value", common::IMAGE_RGB, 0, 0x123456, 0x123456,
                                                      0xFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextSample, TheLineIsClippedToTheTarget) {
    const auto line = line_of(dejavu_, "Clip", 16);
    ASSERT_TRUE(line);
    // At -5 the line sticks out on the left, at 150 just ten of the target's 160 columns remain
    // for it, and the row of -3 cuts its top in both cases.
    for (const double x : {-5.0, 150.0}) {
        BasicImage target = filled(160, 40, common::IMAGE_GRAY, 77);
        const BasicImage before(target);
        const double at[2] = {x, -3.0};
        internal::render_into(fonts_, dejavu_, target, "Clip", at, 16, 0);
        expect_copied(target, before, *line, static_cast<int>(x), -3, [](bool black) { return black ? 0u : 255u; });
    }
    // Positions wholly outside: column 160 is one past the last, row 40 likewise, and at -400 the
    // line ends before column 0.
    for (const auto& at : std::vector<std::array<double, 2>>{{160, 0}, {0, 40}, {-400, 0}}) {
        BasicImage target = filled(160, 40, common::IMAGE_GRAY, 77);
        internal::render_into(fonts_, dejavu_, target, "Clip", at.data(), 16, 0);
        EXPECT_TRUE(target.equals(filled(160, 40, common::IMAGE_GRAY, 77)));
    }
}

TEST_F(TextSample, NothingToDrawLeavesTheTarget) {
    // An empty text and one of spaces yield no line image, so there is nothing to copy.
    for (const char* text : {"", "   "}) {
        BasicImage target = filled(50, 20, common::IMAGE_GRAY, 77);
        const double at[2] = {0, 0};
        internal::render_into(fonts_, dejavu_, target, text, at, 12, 0);
        EXPECT_TRUE(target.equals(filled(50, 20, common::IMAGE_GRAY, 77))) << '"' << text << '"';
    }
}

// Ink of each script lands inside the line's rectangle at the position and fills its width.
struct ScriptCase {
    const char* name;
    const char* font;
    std::u16string text;
};

class Scripts : public TextSample, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(Scripts, LandWhereTheyAreSent) {
    const WideString key = fonts_.register_font_file(font_fixtures::system_font(GetParam().font), 0);
    const std::string text = common::encode_utf8(GetParam().text);
    const auto line = line_of(key, text, 18);
    ASSERT_TRUE(line);
    const int x = 37, y = 21;
    BasicImage target = filled(640, 120, common::IMAGE_GRAY, 255);
    const double at[2] = {x + 0.9, y + 0.5};
    internal::render_into(fonts_, key, target, text, at, 18, 0);
    // The bounds start inverted, so right stays at -1 when no black pixel is found; the check
    // after the loop depends on that.
    int left = target.width(), right = -1, top = target.height(), bottom = -1;
    for (int ty = 0; ty < target.height(); ++ty)
        for (int tx = 0; tx < target.width(); ++tx)
            if (target.get_pixel(tx, ty) == 0)
                left = std::min(left, tx), right = std::max(right, tx), top = std::min(top, ty),
                bottom = std::max(bottom, ty);
    ASSERT_GE(right, 0) << "no ink";
    EXPECT_GE(left, x);
    EXPECT_LT(right, x + line->width());
    EXPECT_GE(top, y);
    EXPECT_LT(bottom, y + line->height());
    // Ink across more than three quarters of the width shows that the text was drawn along the
    // line, not just its first glyphs. The em is 18 * 300 / 72 = 75 pixels, so the height below
    // must exceed 37.
    EXPECT_GT(right - left, line->width() * 3 / 4);
    EXPECT_GT(bottom - top, 18 * 300 / 72 / 2);  // at least half the em
}

// The Arabic text is converted to presentation forms before it is sent, so this checks where it
// lands and leaves its ligatures to the next test.
INSTANTIATE_TEST_SUITE_P(Texts, Scripts,
                         ::testing::Values(ScriptCase{"latin", "dejavu/DejaVuSans.ttf", u"Quality, 42!"},
                                           ScriptCase{"arabic_shaped", "dejavu/DejaVuSans.ttf",
                                                      common::to_arabic_presentation_forms(
                                                          u"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645")},
                                           ScriptCase{"cjk", "wqy/wqy-microhei.ttc",
                                                      u"\u6587\u5B57\u8FA8\u8BC6\u3002"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextSample, ShapedArabicKeepsItsLigatures) {
    const std::u16string letters = u"\u0633\u0644\u0627\u0645";
    const auto shaped = fonts_.layout_text(common::to_arabic_presentation_forms(letters), 18, true, dejavu_, 1, 1);
    EXPECT_EQ(shaped.glyphs.size(), letters.size() - 1);  // lam and alef as one ligature
}

TEST(TextSampleEntry, RefusesTargetsWithoutRows) {
    for (const common::ImageType type : {common::IMAGE_FOUR_BYTES, common::IMAGE_NONE}) {
        BasicImage target(4, 4, type);
        const BasicImage before(target);
        const double at[2] = {0, 0};
        EXPECT_EQ(test_support::thrown_c_string(
                      [&] { common::render_text_sample(target, "x", at, 12, 0, font_fixtures::dejavu_sans()); }),
                  "render_text_sample: the target must be a binary, grey or colour image");
        // The refusal has to come before a single byte is written.
        EXPECT_EQ(std::memcmp(target.data(), before.data(), target.size_in_bytes()), 0);
    }
}

// The process settles its font on its first successful call: this test sees the first calls
// only in a process of its own, as ctest runs each test.
TEST(TextSampleEntry, SettlesTheFirstFontThatLoads) {
    const test_support::TempTree tree;
    const fs::path broken = tree.file("broken.ttf", "no font here\n");
    const double at[2] = {2, 3};
    // Failing twice with the same error shows that a font that does not load is not kept, and the
    // target stays untouched.
    for (int attempt = 0; attempt < 2; ++attempt) {
        BasicImage target = filled(100, 40, common::IMAGE_GRAY, 255);
        EXPECT_EQ(test_support::thrown_string([&] { common::render_text_sample(target, "g", at, 12, 0, broken); }),
                  "Could not load the font: " + broken.string());
        EXPECT_TRUE(target.equals(filled(100, 40, common::IMAGE_GRAY, 255)));
    }

    // The expected picture comes from a separate holder, so making it does not settle the font of
    // the process.
    SampleFromFontsExtractor fonts;
    const WideString dejavu = fonts.register_font_file(font_fixtures::dejavu_sans(), 0);
    BasicImage expected = filled(100, 40, common::IMAGE_GRAY, 255);
    internal::render_into(fonts, dejavu, expected, "g", at, 12, 0);
    // The order matters: the first call settles on DejaVu Sans, and the serif font and the empty
    // path that follow are then ignored, giving the same picture.
    for (const fs::path& font : {font_fixtures::dejavu_sans(), font_fixtures::liberation_serif(), fs::path()}) {
        BasicImage target = filled(100, 40, common::IMAGE_GRAY, 255);
        common::render_text_sample(target, "g", at, 12, 0, font);
        EXPECT_TRUE(target.equals(expected)) << font;
    }
}

TEST(DefaultFontSearch, TakesTheFirstCandidateThatExists) {
    const test_support::TempTree tree;
    const fs::path serif = test_support::write_tiny_font(tree / "serif.ttf", test_support::TinyFontSpec());
    EXPECT_EQ(internal::default_font_path({tree / "missing.ttf", serif}), serif);
    EXPECT_EQ(internal::default_font_path(internal::system_serif_fonts()).filename(), "LiberationSerif-Regular.ttf");

    // An unregistered project makes root_directory throw a std::string. If the name is already
    // registered, the search has a further folder to look in and the error expected below might
    // not occur.
    bool voxtrel_registered = true;
    try {
        common::root_directory("Voxtrel");
    } catch (const std::string&) {
        voxtrel_registered = false;
    }
    if (voxtrel_registered) GTEST_SKIP() << "another test of this process registered Voxtrel";
    EXPECT_EQ(test_support::thrown_c_string([&] { internal::default_font_path({tree / "missing.ttf"}); }),
              "error : could not find times.tff. searched current dir, root of common and C:/Windows/Fonts");
    const fs::path arial =
        test_support::write_tiny_font(tree.folder("Voxtrel_resources/thai_fonts/Macos_Library") / "Arial Unicode.ttf",
                                      test_support::TinyFontSpec());
    // The registration outlives this statement and changes later searches, which is why the
    // failing search is tested before it.
    common::register_project("Voxtrel", tree.root(), fs::path());
    // The project's font is the fallback when no candidate exists; the next check shows that an
    // existing candidate still comes first.
    EXPECT_EQ(internal::default_font_path({tree / "missing.ttf"}), arial);
    EXPECT_EQ(internal::default_font_path({serif}), serif);
}

}  // namespace
