/*
 * Tests how SampleFromFontsExtractor turns characters into glyph indices, singly through
 * find_glyph and pick_glyph and as whole runs through layout_text. A test registers a system font
 * or a generated one, keeps the returned key, and passes that key to each later call. Expected
 * indices are mostly looked up in the font's own character map, so they do not depend on how an
 * installed font numbers its glyphs. Where a font's substitutions matter, the test swaps in a
 * table-driven object and fills its tables by hand. Glyph 0 stands for a refusal or a missing
 * character throughout.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <string>
#include <vector>

#include "common/text/fonts/sample_from_fonts_extractor.h"
#include "common/text/unicode/decomposition_table.h"
#include "font_fixtures.h"
#include "substitution_fakes.h"
#include "support/thrown_message.h"

namespace {

namespace fs = boost::filesystem;
using common::SampleFromFontsExtractor;
using common::WideString;
using test_support::TinyFontSpec;
using test_support::TinyGlyph;

class GlyphChoice : public ::testing::Test {
protected:
    // The returned key, not the file path, identifies the font in all later calls.
    WideString tiny(const std::string& name, const TinyFontSpec& spec) {
        return fonts_.register_font_file(test_support::write_tiny_font(tree_ / name, spec), 0);
    }
    WideString system(const fs::path& path) { return fonts_.register_font_file(path, 0); }
    // This is the plain character map lookup, without substitution or variant checks; it gives 0
    // when the font lacks the character.
    std::uint32_t index(const WideString& key, char16_t c) { return FT_Get_Char_Index(fonts_.get_ft_face(key, 10), c); }
    // Puts a substitution object of the test's own on the key's 10-point face.
    font_fixtures::TableSubstitution& substitute(const WideString& key) {
        // The driver has to be set before its object is handed out, because setting it is what
        // attaches the object to the face. Tables a test fills in afterwards through the reference
        // still take effect. The layout tests ask for 12 points and are expected to see the same
        // substitutions.
        fonts_.get_face(key, 10)->set_gsub_driver(driver_);
        return *driver_.substitution;
    }
    // The result has two parts: the glyph, or 0 for a refusal, and flag, which the call
    // overwrites. In the tests below flag is true when vertical mode finds a glyph for a character
    // that has a vertical form of its own.
    std::uint32_t find(char16_t c, const WideString& key, bool vertical, bool lenient, bool& flag) {
        return fonts_.find_glyph(c, 10, key, vertical, lenient, flag);
    }

    SampleFromFontsExtractor fonts_;
    font_fixtures::FixedDriver driver_;
    test_support::TempTree tree_;
};

// Glyph 1 and 2 are alike, glyph 3 is not.
TinyFontSpec alike_glyphs(std::vector<std::pair<std::uint32_t, std::uint16_t>> characters) {
    TinyFontSpec spec;
    spec.glyphs.push_back({100, 0, 500, 700, 600});
    spec.glyphs.push_back({100, 0, 500, 700, 600});
    // Both box and height differ: 200 by 400 units here against 400 by 700 in the other two, so
    // the rendered images cannot match.
    spec.glyphs.push_back({100, 0, 300, 400, 600});
    spec.characters = std::move(characters);
    return spec;
}

TEST_F(GlyphChoice, AVariantDrawnByTheSameGlyphIsRefused) {
    // U+4E0E and U+8207 are variants of one another.
    const WideString alike = tiny("alike.ttf", alike_glyphs({{0x4E0E, 1}, {0x8207, 1}}));
    // Starts as true so that the check below proves the refusal resets it.
    bool flag = true;
    // Both variants map to glyph 1, so the font cannot show which one is meant; leniency does not
    // lift this refusal.
    EXPECT_EQ(find(u'\u4E0E', alike, false, true, flag), 0u);
    EXPECT_FALSE(flag);
    // The third argument of pick_glyph means horizontal, the opposite sense of the vertical
    // argument that find passes on.
    EXPECT_EQ(fonts_.pick_glyph(u'\u4E0E', alike, true, true), 0u);
    EXPECT_FALSE(fonts_.is_distinguishable_from_variants(u'\u4E0E', 10, alike));

    const WideString apart = tiny("apart.ttf", alike_glyphs({{0x4E0E, 1}, {0x8207, 3}}));
    EXPECT_EQ(find(u'\u4E0E', apart, false, false, flag), 1u);
    EXPECT_EQ(fonts_.pick_glyph(u'\u8207', apart, true, false), 3u);
    EXPECT_TRUE(fonts_.is_distinguishable_from_variants(u'\u4E0E', 10, apart));

    // A font without the character cannot tell it apart; a character without variants always can.
    const WideString latin = system(font_fixtures::liberation_serif());
    EXPECT_FALSE(fonts_.is_distinguishable_from_variants(u'\u4E0E', 10, latin));
    // This font has no glyph for U+0644 either, as PickGlyphFollowsTheGlyphClass shows, so having
    // no variants counts before being absent.
    EXPECT_TRUE(fonts_.is_distinguishable_from_variants(u'\u0644', 10, latin));
}

TEST_F(GlyphChoice, VerticalModeWithTheBaseDriverTakesVerticalFormsOnly) {
    const WideString cjk = system(font_fixtures::wqy_microhei());
    bool flag = false;
    EXPECT_EQ(find(u'\u300C', cjk, true, false, flag), index(cjk, u'\uFE41'));  // corner bracket
    EXPECT_TRUE(flag);
    // 'A' and U+4E00 have no vertical form to turn to, and U+FE41 is one already; even the lenient
    // mode refuses them when the driver offers no substitutes.
    for (const char16_t c : {u'A', u'\u4E00', u'\uFE41'}) {
        EXPECT_EQ(find(c, cjk, true, true, flag), 0u) << static_cast<int>(c);
        EXPECT_FALSE(flag);
    }
    EXPECT_EQ(find(u'\u300C', cjk, false, false, flag), index(cjk, u'\u300C'));
    EXPECT_FALSE(flag);
}

TEST_F(GlyphChoice, VerticalSubstitutesMustLookDifferentUnlessLenient) {
    // U+30FC has a vertical form that this font lacks; 'A' has none.
    const WideString key = tiny("tiny.ttf", alike_glyphs({{0x30FC, 1}, {'A', 1}, {'B', 2}}));
    auto& substitution = substitute(key);
    bool flag = false;

    // Strict mode compares the rendered images of glyphs 1 and 2, finds them the same and refuses;
    // lenient mode accepts the substitute as it is.
    substitution.features["vert"] = {{1, 2}};  // a substitute drawn alike
    EXPECT_EQ(find(u'\u30FC', key, true, false, flag), 0u);
    EXPECT_EQ(find(u'\u30FC', key, true, true, flag), 2u);
    EXPECT_TRUE(flag);

    // Without the clear, "vert" would still offer glyph 2 before "vrt2" is reached.
    substitution.features.clear();
    substitution.features["vrt2"] = {{1, 3}};  // tried after "vert" and "valt"
    EXPECT_EQ(find(u'\u30FC', key, true, false, flag), 3u);
    EXPECT_TRUE(flag);
    EXPECT_EQ(find(u'A', key, true, false, flag), 3u);
    // The same substitute is found as for U+30FC, yet the flag stays false: it reflects the
    // character's own vertical form, not the fact that a feature was applied.
    EXPECT_FALSE(flag);
    // The list also holds the features tried by the earlier calls, so only its last three entries
    // belong to this lookup.
    EXPECT_EQ(std::vector<std::string>(substitution.applied.end() - 3, substitution.applied.end()),
              (std::vector<std::string>{"vert", "valt", "vrt2"}));
}

TEST_F(GlyphChoice, PresentationFormsAreLookedUpAsTheirLetter) {
    const WideString arabic = system(font_fixtures::dejavu_sans());
    bool flag = false;
    EXPECT_EQ(find(u'\uFE8E', arabic, false, false, flag), index(arabic, u'\u0627'));  // final alef
    // This form joins two letters, so no single letter could replace it and it keeps its own
    // glyph.
    EXPECT_EQ(find(u'\uFEFB', arabic, false, false, flag), index(arabic, u'\uFEFB'));  // lam-alef stays

    // The positional feature is applied when the substitution object has it.
    auto& substitution = substitute(arabic);
    substitution.features["fina"] = {{index(arabic, u'\u0627'), index(arabic, u'\uFE8E')}};
    EXPECT_EQ(find(u'\uFE8E', arabic, false, false, flag), index(arabic, u'\uFE8E'));
    // The table still holds the substitute, but the object no longer reports the feature. A single
    // lookup asks first and so stays with the plain letter, unlike layout_text, which applies the
    // feature regardless.
    substitution.advertise = false;
    EXPECT_EQ(find(u'\uFE8E', arabic, false, false, flag), index(arabic, u'\u0627'));
}

TEST_F(GlyphChoice, ACharacterMappingThatDisagreesWithTheFontIsAnError) {
    const WideString key = system(font_fixtures::dejavu_sans());
    auto& substitution = substitute(key);
    bool flag = false;
    substitution.characters = {{'A', index(key, u'A')}};
    EXPECT_EQ(find(u'A', key, false, false, flag), index(key, u'A'));
    // The object claims the glyph of 'B' for 'A' while the font's map says otherwise; the lookup
    // throws rather than prefer one of them.
    substitution.characters = {{'A', index(key, u'B')}};
    EXPECT_EQ(test_support::thrown_u16string([&] { find(u'A', key, false, false, flag); }),
              u"error in font : DejaVuSans.ttf.0 problem while retrieving glyph of A");
}

TEST_F(GlyphChoice, PickGlyphFollowsTheGlyphClass) {
    const WideString latin = system(font_fixtures::liberation_serif());
    EXPECT_EQ(fonts_.pick_glyph(u'A', latin, true, false), index(latin, u'A'));
    EXPECT_EQ(fonts_.pick_glyph(u'A', latin, false, false), 0u);  // no vertical form
    EXPECT_EQ(fonts_.pick_glyph(u'\u00E9', latin, true, false), index(latin, u'\u00E9'));
    EXPECT_EQ(fonts_.pick_glyph(u'\u0644', latin, true, false), 0u);

    // A vertical presentation form: leniently through its horizontal character.
    const WideString cjk = system(font_fixtures::wqy_microhei());
    EXPECT_EQ(fonts_.pick_glyph(u'\uFE41', cjk, true, true), index(cjk, u'\uFE41'));
    EXPECT_EQ(fonts_.pick_glyph(u'\uFE41', cjk, true, false), 0u);
    EXPECT_EQ(fonts_.pick_glyph(u'\u300C', cjk, false, false), index(cjk, u'\uFE41'));
}

TEST_F(GlyphChoice, AnArabicCharacterFallsBackOnItsDecomposition) {
    // U+0675 (high hamza alef) decomposes into U+0627 U+0674; the font has only the alef.
    ASSERT_EQ(common::DecompositionTable().decompose(u'\u0675'), u"\u0627\u0674");
    TinyFontSpec spec;
    spec.glyphs.push_back({100, 0, 200, 700, 300});
    spec.characters = {{0x0627, 1}};
    const WideString key = tiny("alef.ttf", spec);
    // Of the two decomposed characters only U+0627 has a glyph, and that one is taken. A strict
    // lookup is enough for this fallback.
    EXPECT_EQ(fonts_.pick_glyph(u'\u0675', key, true, false), 1u);
    EXPECT_EQ(fonts_.pick_glyph(u'\u0676', key, true, false), 0u);  // U+0648 U+0674: neither present
}

TEST_F(GlyphChoice, GlyphsRenderIdenticallyComparesPlainSamples) {
    // No characters are mapped, since the comparison works on glyph indices alone.
    const WideString key = tiny("tiny.ttf", alike_glyphs({}));
    EXPECT_TRUE(fonts_.glyphs_render_identically(key, 1, 1));
    EXPECT_TRUE(fonts_.glyphs_render_identically(key, 1, 2));
    EXPECT_FALSE(fonts_.glyphs_render_identically(key, 2, 3));
    EXPECT_TRUE(fonts_.glyphs_render_identically(key, 0, 0));  // no image either side
    EXPECT_FALSE(fonts_.glyphs_render_identically(key, 0, 1));
    const WideString latin = system(font_fixtures::dejavu_sans());
    // The two spaces advance by different widths but both leave no ink, so only the images are
    // compared, not the metrics.
    EXPECT_TRUE(fonts_.glyphs_render_identically(latin, index(latin, u' '), index(latin, u'\u2003')));
    EXPECT_FALSE(fonts_.glyphs_render_identically(latin, index(latin, u'O'), index(latin, u'Q')));
}

TEST_F(GlyphChoice, RenderCharSampleRendersThePickedGlyph) {
    const WideString key = system(font_fixtures::dejavu_sans());
    const auto picked = fonts_.render_char_sample(u'g', 20, false, 0.0, key, 0.0, 0.0, 0.0, false, 1.0, true);
    const auto direct =
        fonts_.render_character_sample(index(key, u'g'), 20, false, 0.0, key, 0.0, 0.0, 0.0, false, 1.0);
    ASSERT_TRUE(picked && direct);
    EXPECT_TRUE(picked->equals(*direct));
    // The last argument selects horizontal mode. Vertically 'g' has no form in this font, so no
    // glyph is picked and the sample is null.
    EXPECT_FALSE(fonts_.render_char_sample(u'g', 20, false, 0.0, key, 0.0, 0.0, 0.0, false, 1.0, false));
}

class TextLayout : public GlyphChoice {
protected:
    // Builds the expected run with one glyph per UTF-16 unit, which suits the characters used
    // here, each of them a single unit.
    std::vector<std::uint32_t> glyphs(const WideString& key, const std::u16string& text) {
        std::vector<std::uint32_t> result;
        for (const char16_t c : text) result.push_back(index(key, c));
        return result;
    }
};

TEST_F(TextLayout, MapsEachCharacterAndRepeatsSpaces) {
    const WideString key = system(font_fixtures::liberation_serif());
    // The last argument is the number of glyphs written per space: with 3, "a b" becomes five
    // glyphs. The missing character further down keeps its place in the run as glyph 0.
    const auto run = fonts_.layout_text(u"a b", 12, false, key, 1, 3);
    EXPECT_EQ(run.glyphs, glyphs(key, u"a   b"));
    EXPECT_TRUE(run.offsets.empty());
    EXPECT_EQ(fonts_.layout_text(u"a b", 12, true, key, 1, 1).glyphs, glyphs(key, u"a b"));
    EXPECT_EQ(fonts_.layout_text(u"a\u4E00", 12, true, key, 1, 1).glyphs,
              (std::vector<std::uint32_t>{index(key, u'a'), 0}));
    EXPECT_TRUE(fonts_.layout_text(u"", 12, true, key, 1, 1).glyphs.empty());
}

TEST_F(TextLayout, PresentationFormsBecomeLettersWithTheirFeature) {
    const WideString key = system(font_fixtures::dejavu_sans());
    EXPECT_EQ(fonts_.layout_text(u"\uFE8E\uFEFB", 12, false, key, 1, 1).glyphs, glyphs(key, u"\u0627\uFEFB"));

    // The feature is applied without asking has_feature.
    auto& substitution = substitute(key);
    substitution.advertise = false;
    substitution.features["fina"] = {{index(key, u'\u0627'), index(key, u'\uFE8E')}};
    // Only the first character is a final form, so only its glyph goes through "fina"; the plain
    // U+0627 after it keeps the letter's glyph, although the table has an entry for it.
    EXPECT_EQ(fonts_.layout_text(u"\uFE8E\u0627", 12, false, key, 1, 1).glyphs, glyphs(key, u"\uFE8E\u0627"));
}

TEST_F(TextLayout, LigaturesShortenTheRun) {
    const WideString key = system(font_fixtures::dejavu_sans());
    auto& substitution = substitute(key);
    substitution.ligatures[{index(key, u'f'), index(key, u'i')}] = index(key, u'\uFB01');
    // The third argument turns ligatures on: f and i merge and t follows, leaving two glyphs for
    // three characters. With it off, the same table is ignored.
    EXPECT_EQ(fonts_.layout_text(u"fit", 12, true, key, 1, 1).glyphs, glyphs(key, u"\uFB01t"));
    EXPECT_EQ(fonts_.layout_text(u"fit", 12, false, key, 1, 1).glyphs, glyphs(key, u"fit"));
    EXPECT_EQ(fonts_.layout_text(u"tt", 12, true, key, 1, 1).glyphs, glyphs(key, u"tt"));
}

TEST_F(TextLayout, Mode173GoesToTheLayoutEngine) {
    const WideString key = system(font_fixtures::dejavu_sans());
    // The default engine only throws, so its message proves that the run was handed over instead
    // of being mapped character by character.
    EXPECT_EQ(test_support::thrown_c_string([&] { fonts_.layout_text(u"abc", 12, true, key, 173, 1); }),
              "Default GlyphLayoutEngine is not implementing the glyph layout. An actual engine must be instantiated.");
}

}  // namespace
