/*
 * Tests how FaceInfo opens a font at a point size and resolution, reads its table metrics, reports
 * failures, and depends on a FreeType library and a substitution driver. Faces come from the
 * fixture's load(), except in the driver test, which constructs one with a recording driver.
 * SfntFile takes the expected metrics from the font file's bytes, so FreeType does not vouch for
 * its own numbers. Failures are compared as whole strings, so a changed word or line break in a
 * message breaks a test.
 */
#include "common/text/fonts/face_info.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <boost/make_shared.hpp>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "font_fixtures.h"
#include "support/thrown_message.h"

namespace {

using common::FaceInfo;
using common::RegisteredFont;

// The tables of an sfnt file read straight from its bytes: tag to (offset, length).
class SfntFile {
public:
    // The table directory starts at byte 12 with one 16-byte record per table: the tag comes first
    // and the table's file offset is at byte 8 of the record. For i = 1 the record starts at 28
    // and its offset is read at 36.
    explicit SfntFile(const boost::filesystem::path& path) {
        std::ifstream in(path.string(), std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const unsigned count = u16(4);
        for (unsigned i = 0; i < count; ++i) tables_[bytes_.substr(12 + 16 * i, 4)] = u32(12 + 16 * i + 8);
    }
    // Offsets count from the start of the table. A tag the font lacks makes at() throw
    // std::out_of_range, so it cannot pass for a zero metric.
    int u16_at(const std::string& tag, std::size_t offset) const { return u16(tables_.at(tag) + offset); }
    // Narrowing to 16 bits restores the sign: the bytes FF 9C read as 65436 and come back as -100.
    int s16_at(const std::string& tag, std::size_t offset) const {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16_at(tag, offset)));
    }
    std::int32_t s32_at(const std::string& tag, std::size_t offset) const {
        return static_cast<std::int32_t>(u32(tables_.at(tag) + offset));
    }

private:
    // Plain char may be signed; without the cast a byte such as 0x80 would become a huge unsigned
    // value and spoil the shifts in u16.
    unsigned byte(std::size_t i) const { return static_cast<unsigned char>(bytes_.at(i)); }
    unsigned u16(std::size_t i) const { return byte(i) << 8 | byte(i + 1); }
    std::uint32_t u32(std::size_t i) const { return static_cast<std::uint32_t>(u16(i)) << 16 | u16(i + 2); }

    std::string bytes_;
    std::map<std::string, std::uint32_t> tables_;
};

class FaceInfoTest : public ::testing::Test {
protected:
    // The default of 10 points is also the one size the bitmap font accepts, so tests that need
    // that font to load leave the argument out.
    boost::shared_ptr<FaceInfo> load(const boost::filesystem::path& path, unsigned points = 10) {
        return boost::make_shared<FaceInfo>(library_, driver_, RegisteredFont{path, 0}, points, 300);
    }

    // Held by shared pointer so that a test can drop the fixture's reference while a face goes on
    // using the library.
    boost::shared_ptr<common::FreeTypeLibrary> library_ = boost::make_shared<common::FreeTypeLibrary>();
    common::GSUB_driver driver_;
    test_support::TempTree tree_;
};

TEST_F(FaceInfoTest, SizesTheFaceAndSelectsItsUnicodeMap) {
    const auto face = load(font_fixtures::dejavu_sans(), 12);
    ASSERT_TRUE(face->gsub_info());
    // 12 points at 300 dpi: 50 pixels to the em.
    EXPECT_EQ(face->face()->size->metrics.y_ppem, 50);
    EXPECT_EQ(face->face()->charmap->encoding, FT_ENCODING_UNICODE);
    EXPECT_NE(FT_Get_Char_Index(face->face(), 0x0644), 0u);
}

TEST_F(FaceInfoTest, TableMetricsAreTheFontFilesOwn) {
    const auto path = font_fixtures::dejavu_sans_oblique();
    const SfntFile file(path);
    const auto face = load(path);

    std::uint16_t units_per_em;
    std::int16_t x_min, y_min, x_max, y_max;
    face->head_table_metrics(units_per_em, x_min, y_min, x_max, y_max);
    EXPECT_EQ(units_per_em, file.u16_at("head", 18));
    EXPECT_EQ(x_min, file.s16_at("head", 36));
    EXPECT_EQ(y_min, file.s16_at("head", 38));
    EXPECT_EQ(x_max, file.s16_at("head", 40));
    EXPECT_EQ(y_max, file.s16_at("head", 42));

    std::int16_t x_height, cap_height;
    std::uint16_t win_ascent, win_descent;
    face->os2_table_metrics(x_height, cap_height, win_ascent, win_descent);
    EXPECT_EQ(x_height, file.s16_at("OS/2", 86));
    EXPECT_EQ(cap_height, file.s16_at("OS/2", 88));
    EXPECT_EQ(win_ascent, file.u16_at("OS/2", 74));
    EXPECT_EQ(win_descent, file.u16_at("OS/2", 76));

    std::int16_t italic_angle, underline_position, underline_thickness;
    face->post_table_metrics(italic_angle, underline_position, underline_thickness);
    // The post table stores the angle as 16.16 fixed point, so dividing by 65536 leaves the whole
    // degrees.
    EXPECT_EQ(italic_angle, file.s32_at("post", 4) / 65536);
    EXPECT_EQ(italic_angle, -11);
    EXPECT_EQ(underline_position, file.s16_at("post", 8));
    EXPECT_EQ(underline_thickness, file.s16_at("post", 10));
}

TEST_F(FaceInfoTest, ItalicAngleKeepsWholeDegreesTowardZero) {
    test_support::TinyFontSpec spec;
    spec.italic_angle = -(15 * 65536 + 32768);  // -15.5 degrees
    const auto face = load(test_support::write_tiny_font(tree_ / "tiny.ttf", spec));
    std::int16_t italic_angle, underline_position, underline_thickness;
    face->post_table_metrics(italic_angle, underline_position, underline_thickness);
    // -1015808 / 65536 truncates to -15; an arithmetic right shift would round down to -16
    // instead.
    EXPECT_EQ(italic_angle, -15);
    EXPECT_EQ(underline_position, -100);
    EXPECT_EQ(underline_thickness, 50);
}

TEST_F(FaceInfoTest, MissingTablesAreRefused) {
    test_support::TinyFontSpec spec;
    // The font still loads without this table; the error is raised only when its metrics are asked
    // for.
    spec.with_os2 = false;
    const auto truetype = load(test_support::write_tiny_font(tree_ / "no-os2.ttf", spec));
    std::int16_t a, b;
    std::uint16_t c, d;
    EXPECT_EQ(test_support::thrown_string([&] { truetype->os2_table_metrics(a, b, c, d); }),
              "error in free type library: \nthe font has no OS/2 table");

    const auto bitmap = load(tree_.file("tiny.bdf", font_fixtures::bitmap_font_text()));
    std::uint16_t units;
    std::int16_t e, f, g, h;
    EXPECT_EQ(test_support::thrown_string([&] { bitmap->head_table_metrics(units, e, f, g, h); }),
              "error in free type library: \nthe font has no head table");
    EXPECT_EQ(test_support::thrown_string([&] { bitmap->os2_table_metrics(a, b, c, d); }),
              "error in free type library: \nthe font has no OS/2 table");
    EXPECT_EQ(test_support::thrown_string([&] { bitmap->post_table_metrics(a, b, e); }),
              "error in free type library: \nthe font has no post table");
}

TEST_F(FaceInfoTest, LoadFailuresNameTheFile) {
    const auto garbage = tree_.file("words.ttf", "not a font, only words\n");
    EXPECT_EQ(test_support::thrown_string([&] { load(garbage); }),
              "error in file " + garbage.string() +
                  "\nerror in free type library: \nthe font file could be opened and read, but it appearsthat its "
                  "font format is unsupported");

    const auto missing = tree_ / "missing.ttf";
    EXPECT_EQ(test_support::thrown_string([&] { load(missing); }),
              "error in file " + missing.string() +
                  "\nerror in free type library: \nthe font file could not be opened or read, or is simply broken "
                  "\nnote that we do not support unicode path names on windows");

    // The bitmap font has one size only.
    const auto bitmap = tree_.file("tiny.bdf", font_fixtures::bitmap_font_text());
    // 12 points at 300 dpi ask for 50 pixels, while the font's only size is 42 (10 points give
    // 41.67, rounded). Unlike the two failures above, this message carries no path.
    EXPECT_EQ(test_support::thrown_c_string([&] { load(bitmap, 12); }),
              std::string("error in free type library: \nproblem setting font size"));

    test_support::TinyFontSpec spec;
    // The file opens and takes its size, so what fails is the later choice of a Unicode map.
    spec.unicode_map = false;
    const auto symbol = test_support::write_tiny_font(tree_ / "symbol.ttf", spec);
    EXPECT_EQ(test_support::thrown_string([&] { load(symbol); }),
              "error in free type library: \nproblem selecting unicode char map \nfont name: " + symbol.string());
}

// A driver that records the faces it is asked for.
class RecordingDriver : public common::GSUB_driver {
public:
    // Recording comes on top of the base behaviour, so the face still receives the object the base
    // driver would make.
    boost::shared_ptr<common::GSUB_driver_FaceInfo> create_face_info(FT_Face face) override {
        faces.push_back(face);
        return common::GSUB_driver::create_face_info(face);
    }
    std::vector<FT_Face> faces;
};

TEST_F(FaceInfoTest, DriverMakesTheSubstitutionObjectOfTheFace) {
    RecordingDriver recording;
    FaceInfo face(library_, recording, RegisteredFont{font_fixtures::dejavu_sans(), 0}, 10, 300);
    ASSERT_EQ(recording.faces.size(), 1u);
    EXPECT_EQ(recording.faces[0], face.face());

    const auto first = face.gsub_info();
    // Setting a driver asks it again for the same FT_Face, even when it is the driver already in
    // use, and replaces the object made at construction.
    face.set_gsub_driver(recording);
    ASSERT_EQ(recording.faces.size(), 2u);
    EXPECT_EQ(recording.faces[1], face.face());
    EXPECT_NE(face.gsub_info(), first);
}

TEST_F(FaceInfoTest, FaceKeepsItsLibraryAlive) {
    auto face = load(font_fixtures::dejavu_sans());
    // From here on the face holds the remaining reference; if it kept only a raw handle, the load
    // below would use a library already shut down.
    library_.reset();
    EXPECT_EQ(FT_Load_Glyph(face->face(), FT_Get_Char_Index(face->face(), 'A'), FT_LOAD_DEFAULT), 0);
}

}  // namespace
