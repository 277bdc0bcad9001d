/*
 * Exercises the font holder that turns a font file and face index into a key, and a key and point
 * size into a loaded FreeType face. The tests typically register a file, fetch faces or glyph maps
 * by the returned key, and compare pointers to tell a cached object from a fresh one. Sizes are
 * checked through FreeType's metrics, where pixels per em are points times resolution over 72.
 * Other cases cover searching by name, failures, changes of resolution, cloning and faces that
 * outlive the holder.
 */
#include "common/text/fonts/sample_from_fonts_extractor.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <map>
#include <string>

#include "font_fixtures.h"
#include "support/thrown_message.h"

namespace {

namespace fs = boost::filesystem;
using common::SampleFromFontsExtractor;
using common::WideString;

class FontHolder : public ::testing::Test {
protected:
    // A tiny font whose glyph 1 (for 'A') is a rectangle of the given width in font units.
    fs::path tiny_font(const fs::path& relative, int width) {
        // Glyph 1 is the one pushed here, as the spec starts with a glyph 0 of its own. At
        // kTinyPoints and the initial resolution its width in pixels is a tenth of the units: 300
        // units give 30.
        test_support::TinyFontSpec spec;
        spec.glyphs.push_back({0, 0, width, 700, width});
        spec.characters = {{'A', 1}};
        tree_.folder(relative.parent_path());
        return test_support::write_tiny_font(tree_ / relative, spec);
    }
    // FreeType gives metrics in 64ths of a pixel, hence the division. The result belongs to the
    // size set on the face, so one glyph gives different widths at different point sizes.
    static long ink_width(FT_Face face) {
        FT_Load_Glyph(face, FT_Get_Char_Index(face, 'A'), FT_LOAD_DEFAULT);
        return face->glyph->metrics.width / 64;
    }

    SampleFromFontsExtractor fonts_;
    test_support::TempTree tree_;
};

TEST_F(FontHolder, KeysNameTheFileAndTheFace) {
    EXPECT_EQ(SampleFromFontsExtractor::font_key("times.ttf", 0), "times.ttf.0");
    EXPECT_EQ(SampleFromFontsExtractor::font_key("wqy-microhei.ttc", 1), "wqy-microhei.ttc.1");
    EXPECT_FALSE(fonts_.is_registered(u"times.ttf.0"));

    const WideString key = fonts_.register_font_file(font_fixtures::dejavu_sans(), 0);
    // The key keeps the file name and face index and drops the folder, so equally named files in
    // different folders share a key.
    EXPECT_EQ(key, u"DejaVuSans.ttf.0");
    EXPECT_EQ(fonts_.register_font_file(font_fixtures::dejavu_sans(), 0), key);
    EXPECT_TRUE(fonts_.is_registered(key));
    // Recording a path needs no readable file there, and the UTF-8 bytes of its name become wide
    // characters in the key.
    EXPECT_EQ(fonts_.register_font_file(fs::path("/elsewhere") / "\xC3\xA9t\xC3\xA9.ttf", 3), u"\u00E9t\u00E9.ttf.3");
}

TEST_F(FontHolder, ALaterRecordReplacesTheKeyButNotCachedFaces) {
    const WideString key = fonts_.register_font_file(tiny_font("one/tiny.ttf", 300), 0);
    EXPECT_EQ(ink_width(fonts_.get_ft_face(key, font_fixtures::kTinyPoints)), 30);
    EXPECT_EQ(fonts_.register_font_file(tiny_font("two/tiny.ttf", 500), 0), key);
    // Same key and size, so the cached face of the first file answers. The doubled size below has
    // no cached face and loads the second file: 500 units are 50 pixels at the base size and 100
    // at twice it.
    EXPECT_EQ(ink_width(fonts_.get_ft_face(key, font_fixtures::kTinyPoints)), 30);
    EXPECT_EQ(ink_width(fonts_.get_ft_face(key, 2 * font_fixtures::kTinyPoints)), 100);
}

TEST_F(FontHolder, CountsTheFacesOfAFile) {
    EXPECT_EQ(fonts_.count_font_faces(font_fixtures::wqy_microhei()), 2);
    EXPECT_EQ(fonts_.count_font_faces(font_fixtures::dejavu_sans()), 1);
    const fs::path missing = tree_ / "missing.ttf";
    EXPECT_EQ(test_support::thrown_string([&] { fonts_.count_font_faces(missing); }),
              "Could not load the font: " + missing.string());
}

TEST_F(FontHolder, FindsAFaceByItsNames) {
    const fs::path wqy = font_fixtures::wqy_microhei();
    EXPECT_EQ(fonts_.find_font_key_by_name(wqy, "WenQuanYi Micro Hei Mono", ""), u"wqy-microhei.ttc.1");
    // Names must match in full: this family is not confused with the Mono one, and the bare prefix
    // "WenQuanYi" further down finds nothing. An empty style accepts whichever style the face has,
    // and no match gives an empty key.
    EXPECT_EQ(fonts_.find_font_key_by_name(wqy, "WenQuanYi Micro Hei", ""), u"wqy-microhei.ttc.0");
    EXPECT_EQ(fonts_.find_font_key_by_name(wqy, "WenQuanYi Micro Hei", "Regular"), u"wqy-microhei.ttc.0");
    EXPECT_EQ(fonts_.find_font_key_by_name(wqy, "WenQuanYi Micro Hei", "Bold"), u"");
    EXPECT_EQ(fonts_.find_font_key_by_name(wqy, "WenQuanYi", ""), u"");
    EXPECT_TRUE(fonts_.is_registered(u"wqy-microhei.ttc.0"));
    EXPECT_TRUE(fonts_.is_registered(u"wqy-microhei.ttc.1"));
}

TEST_F(FontHolder, AFaceWithoutNamesMatchesNoName) {
    test_support::TinyFontSpec spec;
    spec.with_name = false;
    const fs::path nameless = test_support::write_tiny_font(tree_ / "nameless.ttf", spec);
    EXPECT_EQ(fonts_.find_font_key_by_name(nameless, "Tiny Sans", ""), u"");
    // Empty names set no condition, so even a face that has none is accepted.
    EXPECT_EQ(fonts_.find_font_key_by_name(nameless, "", ""), u"nameless.ttf.0");
}

TEST_F(FontHolder, FindsAFaceByWideNames) {
    const fs::path wqy = font_fixtures::wqy_microhei();
    boost::shared_ptr<common::FaceInfo> face;
    ASSERT_TRUE(fonts_.find_face_by_name(face, wqy, WideString(u"WenQuanYi Micro Hei Mono"), std::nullopt));
    EXPECT_EQ(face, fonts_.get_face(u"wqy-microhei.ttc.1", 10));
    ASSERT_TRUE(fonts_.find_face_by_name(face, wqy, std::nullopt, WideString(u"Regular")));
    EXPECT_EQ(face, fonts_.get_face(u"wqy-microhei.ttc.0", 10));
    EXPECT_FALSE(fonts_.find_face_by_name(face, wqy, WideString(u"WenQuanYi Micro Hei"), WideString(u"Bold")));
    // The output is overwritten even when the search fails: it held face 0 after the previous call
    // and now holds face 1, the last one tried.
    EXPECT_EQ(face, fonts_.get_face(u"wqy-microhei.ttc.1", 10));
}

TEST_F(FontHolder, CachesAFacePerKeyAndSize) {
    const WideString key = fonts_.register_font_file(font_fixtures::dejavu_sans(), 0);
    const auto face = fonts_.get_face(key, 12);
    EXPECT_EQ(fonts_.get_face(key, 12), face);
    EXPECT_EQ(fonts_.get_ft_face(key, 12), face->face());
    EXPECT_EQ(fonts_.get_gsub_face_info(key, 12), face->gsub_info());
    const auto larger = fonts_.get_face(key, 24);
    EXPECT_NE(larger, face);
    // At the initial resolution of 300, 12 points are 12 * 300 / 72 = 50 pixels per em, and 24
    // points are 100.
    EXPECT_EQ(face->face()->size->metrics.y_ppem, 50);
    EXPECT_EQ(larger->face()->size->metrics.y_ppem, 100);
}

TEST_F(FontHolder, RelativePathsLoadAgainstTheInitialFolder) {
    const fs::path absolute = tiny_font("fonts/tiny.ttf", 300);
    // Loading a relative path works because it is completed with the process's initial folder, the
    // same base used here.
    const fs::path relative = fs::relative(absolute, fs::initial_path());
    ASSERT_TRUE(relative.is_relative());
    const WideString key = fonts_.register_font_file(relative, 0);
    EXPECT_EQ(ink_width(fonts_.get_ft_face(key, font_fixtures::kTinyPoints)), 30);
}

TEST_F(FontHolder, AnUnregisteredKeyFailsEveryTimeAndStaysUnregistered) {
    const std::string prefix = "error in file " + fs::initial_path().string() + "\nerror in free type library: \n";
    // A second attempt shows that the first failure left neither a cached face nor a registration
    // behind.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string message = test_support::thrown_string([&] { fonts_.get_face(u"times.ttf.0", 10); });
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
        EXPECT_FALSE(fonts_.is_registered(u"times.ttf.0"));
    }
}

TEST_F(FontHolder, ResolutionChangeReloadsWhileHeldFacesStayValid) {
    const WideString key = fonts_.register_font_file(font_fixtures::dejavu_sans(), 0);
    const auto at_300 = fonts_.get_face(key, 12);
    // Setting the value already in force keeps the cache; a different value, as below, makes the
    // next request load a fresh face.
    fonts_.set_resolution(300);
    EXPECT_EQ(fonts_.get_face(key, 12), at_300);

    fonts_.set_resolution(600);
    EXPECT_EQ(fonts_.resolution(), 600);
    const auto at_600 = fonts_.get_face(key, 12);
    EXPECT_NE(at_600, at_300);
    EXPECT_EQ(at_600->face()->size->metrics.y_ppem, 100);
    // The face taken before the change is still a working face at its own size.
    EXPECT_EQ(at_300->face()->size->metrics.y_ppem, 50);
    EXPECT_EQ(FT_Load_Glyph(at_300->face(), FT_Get_Char_Index(at_300->face(), 'A'), FT_LOAD_DEFAULT), 0);
}

TEST_F(FontHolder, HeldFacesOutliveTheirHolder) {
    boost::shared_ptr<common::FaceInfo> face;
    {
        SampleFromFontsExtractor fonts;
        face = fonts.get_face(fonts.register_font_file(font_fixtures::dejavu_sans(), 0), 12);
        fonts.get_face(fonts.register_font_file(font_fixtures::liberation_serif(), 0), 12);
    }
    EXPECT_EQ(FT_Load_Glyph(face->face(), FT_Get_Char_Index(face->face(), 'A'), FT_LOAD_DEFAULT), 0);
}

TEST_F(FontHolder, GlyphCharacterMapKeepsTheHighestCharacterOfAGlyph) {
    // Liberation Serif draws several pairs with one glyph (the space and the no-break space).
    const WideString key = fonts_.register_font_file(font_fixtures::liberation_serif(), 0);
    const FT_Face face = fonts_.get_ft_face(key, 10);
    std::map<std::uint32_t, common::WideChar> highest;
    // Ascending order makes the last write win, which leaves the highest character for each glyph.
    // Glyph 0 means the font lacks the character and is skipped. The counter is wider than 16 bits
    // so that it can pass 0xFFFF and end the loop.
    for (unsigned c = 0; c <= 0xFFFF; ++c)
        if (const FT_UInt glyph = FT_Get_Char_Index(face, c)) highest[glyph] = static_cast<common::WideChar>(c);

    const auto& map = fonts_.glyph_character_map(10, key);
    EXPECT_EQ(map.size(), highest.size());
    for (const auto& entry : highest) EXPECT_EQ(map.at(entry.first), entry.second) << "glyph " << entry.first;
    EXPECT_EQ(map.at(FT_Get_Char_Index(face, ' ')), 0x00A0);
    EXPECT_EQ(&fonts_.glyph_character_map(10, key), &map);
}

TEST_F(FontHolder, GlyphCharacterMapLeavesOutCharactersBeyondTheBasicPlane) {
    test_support::TinyFontSpec spec;
    spec.glyphs.push_back({100, 0, 500, 700, 600});
    // Cut to 16 bits, 0x1D400 would become 0xD400 and, being higher than 'A' (0x41), would replace
    // it in the map.
    spec.characters = {{'A', 1}, {0x1D400, 1}};  // MATHEMATICAL BOLD CAPITAL A drawn by the same glyph
    const WideString key = fonts_.register_font_file(test_support::write_tiny_font(tree_ / "tiny.ttf", spec), 0);
    EXPECT_EQ(fonts_.glyph_character_map(10, key).at(1), u'A');
}

TEST_F(FontHolder, GlyphsBackToText) {
    const WideString key = fonts_.register_font_file(font_fixtures::dejavu_sans(), 0);
    const FT_Face face = fonts_.get_ft_face(key, 10);
    std::vector<std::uint32_t> glyphs;
    for (const char16_t c : std::u16string(u"Ab\u0644\u00E9")) glyphs.push_back(FT_Get_Char_Index(face, c));
    glyphs.push_back(static_cast<std::uint32_t>(face->num_glyphs) + 5);  // no character
    EXPECT_EQ(fonts_.glyphs_to_text(glyphs, 10, key), WideString(u"Ab\u0644\u00E9") + u'\0');
    // Converting the unknown glyph also stored it in the map with character 0; at would throw if
    // the entry were missing.
    EXPECT_EQ(fonts_.glyph_character_map(10, key).at(glyphs.back()), 0);
}

TEST_F(FontHolder, HasGlyph) {
    const FT_Face face = fonts_.get_ft_face(fonts_.register_font_file(font_fixtures::liberation_serif(), 0), 10);
    EXPECT_TRUE(SampleFromFontsExtractor::has_glyph(u'A', face));
    EXPECT_FALSE(SampleFromFontsExtractor::has_glyph(u'\u4E0E', face));
}

TEST_F(FontHolder, CloneCarriesRegistrationsAndResolutionButNotFaces) {
    const WideString key = fonts_.register_font_file(font_fixtures::dejavu_sans(), 0);
    fonts_.set_resolution(150);
    const auto face = fonts_.get_face(key, 12);
    const auto& map = fonts_.glyph_character_map(12, key);

    const auto copy = fonts_.clone();
    EXPECT_TRUE(copy->is_registered(key));
    EXPECT_EQ(copy->resolution(), 150);
    EXPECT_EQ(copy->random_engine().state(), fonts_.random_engine().state());
    EXPECT_EQ(copy->glyph_character_map(12, key), map);
    const auto copied_face = copy->get_face(key, 12);
    EXPECT_NE(copied_face, face);
    // 12 * 150 / 72 = 25, so the carried resolution governs the faces the copy loads for itself.
    EXPECT_EQ(copied_face->face()->size->metrics.y_ppem, 25);
}

}  // namespace
