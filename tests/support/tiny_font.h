// A TrueType font made in memory for the font tests: every glyph is one rectangle (or empty),
// so that its box, advance and bitmap are known exactly; the character map, kerning pairs and
// the optional tables (OS/2, post, name) are the test's to choose. With 1000 units to the em
// and 24 points at 300 dpi (100 pixels to the em), 10 units make one pixel.
//
// The font carries a one-instruction "prep" program so that FreeType runs its own TrueType
// path, which keeps the rectangles where they are, instead of the auto-hinter.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Turns a font description into the bytes of a TrueType file, held in a std::string. TinyFontSpec
// carries the glyph boxes, the maps and the metrics; build_tiny_font writes each table into its
// own Bytes buffer, then puts the table directory in front of the bodies. A glyph is known by its
// position in the glyphs vector, so characters and kerning pairs must name positions that exist
// there. Several tables describe one another (loca and glyf, hhea and hmtx, head and loca), so a
// change to one layout has to be carried into its partner.
struct TinyGlyph {
    // Font units; an empty glyph (no contour) when x_min == x_max.
    int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    int advance = 0;
};

// The pair holds glyph positions, not character codes.
struct TinyKerning {
    std::uint16_t left, right;
    std::int16_t value;  // font units
};

struct TinyFontSpec {
    int units_per_em = 1000;
    int ascender = 800, descender = -200, line_gap = 0;
    std::vector<TinyGlyph> glyphs{TinyGlyph{}};                       // glyph 0 is .notdef
    // Each code should appear once, because every entry becomes a cmap group of its own and groups
    // may not overlap.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> characters;  // code, glyph
    std::vector<TinyKerning> kerning;
    bool with_os2 = true, with_post = true, with_name = true;
    bool unicode_map = true;  // false: the same map under the symbol encoding (3, 0)
    std::string family = "Tiny Sans", style = "Regular";
    int x_height = 500, cap_height = 700, win_ascent = 900, win_descent = 300;
    // For example, -12 degrees is -12 * 65536 = -786432.
    std::int32_t italic_angle = 0;  // 16.16 fixed point
    int underline_position = -100, underline_thickness = 50;
};

namespace tiny_font_detail {

// An append-only buffer that writes numbers high byte first, the order TrueType requires whatever
// the machine's own.
class Bytes {
public:
    void u8(unsigned v) { data_.push_back(static_cast<char>(v & 0xFF)); }
    void u16(unsigned v) { u8(v >> 8), u8(v); }
    // Negative values go out in two's complement: -200 becomes 0xFF38, bytes FF 38.
    void s16(int v) { u16(static_cast<unsigned>(v) & 0xFFFF); }
    void u32(std::uint32_t v) { u16(v >> 16), u16(v & 0xFFFF); }
    void zeros(int n) { data_.append(static_cast<std::size_t>(n), '\0'); }
    void text(const std::string& s) { data_ += s; }
    void pad4() {
        while (data_.size() % 4) u8(0);
    }
    std::size_t size() const { return data_.size(); }
    const std::string& str() const { return data_; }

private:
    std::string data_;
};

// An empty glyph yields no bytes, which gives it two equal loca offsets, the format's sign for a
// glyph without an outline. A rectangle takes 34 bytes, padded to 36.
inline Bytes glyph_outline(const TinyGlyph& g) {
    Bytes b;
    if (g.x_min == g.x_max) return b;
    b.s16(1), b.s16(g.x_min), b.s16(g.y_min), b.s16(g.x_max), b.s16(g.y_max);
    b.u16(3);                                // end point of the one contour
    b.u16(0);                                // no instructions
    // With no short or repeat bits in the flags, all four x deltas and then all four y deltas must
    // follow as full 16-bit values.
    for (int i = 0; i < 4; ++i) b.u8(0x01);  // on-curve, 16-bit deltas
    // Clockwise: (x_min, y_min) (x_min, y_max) (x_max, y_max) (x_max, y_min).
    b.s16(g.x_min), b.s16(0), b.s16(g.x_max - g.x_min), b.s16(0);
    // Each delta is taken from the previous point, the first from the origin. A box from (100, 0)
    // to (300, 700) gives x 100, 0, 200, 0 and y 0, 700, 0, -700.
    b.s16(g.y_min), b.s16(g.y_max - g.y_min), b.s16(0), b.s16(g.y_min - g.y_max);
    b.pad4();
    return b;
}

}  // namespace tiny_font_detail

inline std::string build_tiny_font(const TinyFontSpec& spec) {
    using tiny_font_detail::Bytes;
    const int count = static_cast<int>(spec.glyphs.size());
    int x_min = 0, y_min = 0, x_max = 0, y_max = 0, advance_max = 0;
    for (const auto& g : spec.glyphs) {
        x_min = std::min(x_min, g.x_min), y_min = std::min(y_min, g.y_min);
        x_max = std::max(x_max, g.x_max), y_max = std::max(y_max, g.y_max);
        advance_max = std::max(advance_max, g.advance);
    }

    std::vector<std::pair<std::string, Bytes>> tables;
    Bytes glyf, loca;
    for (const auto& g : spec.glyphs) {
        // The offset is recorded before the outline is appended, so it marks the glyph's start.
        loca.u32(static_cast<std::uint32_t>(glyf.size()));
        glyf.text(tiny_font_detail::glyph_outline(g).str());
    }
    // One entry more than there are glyphs: a glyph's length is the next offset minus its own. An
    // empty glyph followed by a rectangle gives 0, 0, 36.
    loca.u32(static_cast<std::uint32_t>(glyf.size()));

    Bytes head;
    head.u32(0x00010000), head.u32(0x00010000), head.u32(0), head.u32(0x5F0F3CF5);
    head.u16(0x000B), head.u16(static_cast<unsigned>(spec.units_per_em));
    head.zeros(16);
    head.s16(x_min), head.s16(y_min), head.s16(x_max), head.s16(y_max);
    // The 1 selects 32-bit loca offsets and must agree with the u32 entries written above.
    head.u16(0), head.u16(8), head.s16(2), head.s16(1), head.s16(0);

    Bytes hhea;
    hhea.u32(0x00010000), hhea.s16(spec.ascender), hhea.s16(spec.descender), hhea.s16(spec.line_gap);
    hhea.u16(static_cast<unsigned>(advance_max)), hhea.s16(x_min), hhea.s16(0), hhea.s16(x_max);
    // The last field counts the full entries in hmtx, one for each glyph here.
    hhea.s16(1), hhea.s16(0), hhea.s16(0), hhea.zeros(8), hhea.s16(0), hhea.u16(static_cast<unsigned>(count));

    Bytes hmtx;
    // The left side bearing equals x_min, so a renderer has no reason to shift the rectangle
    // sideways.
    for (const auto& g : spec.glyphs) hmtx.u16(static_cast<unsigned>(g.advance)), hmtx.s16(g.x_min);

    Bytes maxp;
    // The limits of 4 points and 1 contour match glyph_outline; a richer outline would need larger
    // ones.
    maxp.u32(0x00010000), maxp.u16(static_cast<unsigned>(count)), maxp.u16(4), maxp.u16(1), maxp.u16(0), maxp.u16(0);
    maxp.u16(2), maxp.u16(0), maxp.u16(0), maxp.u16(0), maxp.u16(0), maxp.u16(16), maxp.u16(0), maxp.u16(0),
        maxp.u16(0);

    auto characters = spec.characters;
    // Groups must be in ascending code order for readers that search them by halving.
    std::sort(characters.begin(), characters.end());
    Bytes cmap;
    // The subtable starts at byte 12, after the 4-byte header and one 8-byte encoding record.
    cmap.u16(0), cmap.u16(1), cmap.u16(3), cmap.u16(spec.unicode_map ? 10 : 0), cmap.u32(12);
    // The length covers a 16-byte header and 12 bytes a group, so three characters give 52.
    cmap.u16(12), cmap.u16(0), cmap.u32(static_cast<std::uint32_t>(16 + 12 * characters.size())), cmap.u32(0);
    cmap.u32(static_cast<std::uint32_t>(characters.size()));
    for (const auto& c : characters) cmap.u32(c.first), cmap.u32(c.first), cmap.u32(c.second);

    Bytes prep;
    prep.u8(0xB0), prep.u8(0x00), prep.u8(0x21);  // PUSHB[0] 0, POP

    tables.emplace_back("cmap", cmap);
    tables.emplace_back("glyf", glyf);
    tables.emplace_back("head", head);
    tables.emplace_back("hhea", hhea);
    tables.emplace_back("hmtx", hmtx);
    tables.emplace_back("loca", loca);
    tables.emplace_back("maxp", maxp);
    tables.emplace_back("prep", prep);

    if (!spec.kerning.empty()) {
        auto pairs = spec.kerning;
        // Orders by left glyph, then right, as a lookup by halving expects: pair (1, 2) has the
        // key 65538.
        std::sort(pairs.begin(), pairs.end(), [](const TinyKerning& a, const TinyKerning& b) {
            return (a.left << 16 | a.right) < (b.left << 16 | b.right);
        });
        Bytes kern;
        kern.u16(0), kern.u16(1);
        // The 14 bytes are the subtable's 6-byte header and the 8 bytes of search fields; two
        // pairs make 26.
        kern.u16(0), kern.u16(static_cast<unsigned>(14 + 6 * pairs.size())), kern.u16(0x0001);
        kern.u16(static_cast<unsigned>(pairs.size())), kern.u16(6), kern.u16(0), kern.u16(0);
        for (const auto& p : pairs) kern.u16(p.left), kern.u16(p.right), kern.s16(p.value);
        tables.emplace_back("kern", kern);
    }
    if (spec.with_os2) {
        Bytes os2;
        os2.u16(2), os2.s16(500), os2.u16(400), os2.u16(5), os2.u16(0);
        os2.zeros(10 * 2), os2.s16(50), os2.s16(300), os2.s16(0), os2.zeros(10), os2.zeros(16), os2.text("TINY");
        os2.u16(0x40), os2.u16(0x20), os2.u16(0xFFFF);
        os2.s16(spec.ascender), os2.s16(spec.descender), os2.s16(spec.line_gap);
        os2.u16(static_cast<unsigned>(spec.win_ascent)), os2.u16(static_cast<unsigned>(spec.win_descent));
        os2.u32(1), os2.u32(0), os2.s16(spec.x_height), os2.s16(spec.cap_height), os2.u16(0), os2.u16(32), os2.u16(0);
        tables.emplace_back("OS/2", os2);
    }
    if (spec.with_post) {
        Bytes post;
        post.u32(0x00030000), post.u32(static_cast<std::uint32_t>(spec.italic_angle));
        post.s16(spec.underline_position), post.s16(spec.underline_thickness), post.zeros(20);
        tables.emplace_back("post", post);
    }
    if (spec.with_name) {
        // Puts a zero byte before each character, which is correct UTF-16 for ASCII names only.
        const auto utf16be = [](const std::string& s) {
            std::string out;
            for (char c : s) out += '\0', out += c;
            return out;
        };
        const std::string family = utf16be(spec.family), style = utf16be(spec.style);
        Bytes name;
        // Strings begin at byte 30, after the 6-byte header and two 12-byte records.
        name.u16(0), name.u16(2), name.u16(6 + 2 * 12);
        name.u16(3), name.u16(1), name.u16(0x409), name.u16(1), name.u16(static_cast<unsigned>(family.size())),
            name.u16(0);
        name.u16(3), name.u16(1), name.u16(0x409), name.u16(2), name.u16(static_cast<unsigned>(style.size()));
        // The style's offset is the family's length, since the family is stored first.
        name.u16(static_cast<unsigned>(family.size()));
        name.text(family), name.text(style);
        tables.emplace_back("name", name);
    }
    // The directory must be in ascending tag order; capitals sort first, so OS/2 precedes cmap.
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const unsigned n = static_cast<unsigned>(tables.size());
    // Finds the largest power of two not above n for the directory's search fields: 11 tables give
    // power 8, log2 3, and the fields 128, 3 and 48.
    unsigned power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;
    Bytes font;
    font.u32(0x00010000), font.u16(n), font.u16(power * 16), font.u16(log2), font.u16(n * 16 - power * 16);
    // Bodies start after the 12-byte header and 16 bytes a table: 188 for 11 tables.
    std::uint32_t offset = 12 + 16 * n;
    for (const auto& t : tables) {
        font.text(t.first), font.u32(0), font.u32(offset), font.u32(static_cast<std::uint32_t>(t.second.size()));
        // The directory keeps the unpadded length, but the offset advances by the padded one,
        // which must match the pad4 after each body below.
        offset += static_cast<std::uint32_t>((t.second.size() + 3) / 4 * 4);
    }
    for (auto& t : tables) {
        font.text(t.second.str());
        font.pad4();
    }
    return font.str();
}

// Writes the font to a file; returns the path.
template <typename Path>
Path write_tiny_font(const Path& path, const TinyFontSpec& spec) {
    // Binary mode keeps newline bytes from being translated, and the temporary stream closes at
    // the end of this statement, before the path is returned.
    std::ofstream(path.string(), std::ios::binary) << build_tiny_font(spec);
    return path;
}

}  // namespace test_support
