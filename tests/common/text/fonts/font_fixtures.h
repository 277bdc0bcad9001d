// The fonts the font tests draw with: Debian's DejaVu, Liberation and WenQuanYi packages
// (installed by scripts/setup.sh), and fonts made for a test (tiny_font.h, a bitmap font).
#pragma once

#include <boost/filesystem.hpp>
#include <string>

#include "support/temp_tree.h"
#include "support/tiny_font.h"

namespace font_fixtures {

inline boost::filesystem::path system_font(const std::string& relative) {
    return boost::filesystem::path("/usr/share/fonts/truetype") / relative;
}
inline boost::filesystem::path dejavu_sans() { return system_font("dejavu/DejaVuSans.ttf"); }
inline boost::filesystem::path dejavu_sans_oblique() { return system_font("dejavu/DejaVuSans-Oblique.ttf"); }
inline boost::filesystem::path liberation_serif() { return system_font("liberation/LiberationSerif-Regular.ttf"); }
// Two faces: "WenQuanYi Micro Hei" and "WenQuanYi Micro Hei Mono".
inline boost::filesystem::path wqy_microhei() { return system_font("wqy/wqy-microhei.ttc"); }

// A bitmap font of one glyph (U+0041, a 4 x 4 square outline), made at 42 pixels: it sizes at
// 10 points and 300 dpi only, and has none of the sfnt tables.
inline const char* bitmap_font_text() {
    return "STARTFONT 2.1\n"
           "FONT -Tiny-Bitmap-Medium-R-Normal--42-300-300-300-C-40-ISO10646-1\n"
           "SIZE 10 300 300\n"
           "FONTBOUNDINGBOX 4 4 0 0\n"
           "STARTPROPERTIES 5\n"
           "PIXEL_SIZE 42\n"
           "FONT_ASCENT 4\n"
           "FONT_DESCENT 0\n"
           "CHARSET_REGISTRY \"ISO10646\"\n"
           "CHARSET_ENCODING \"1\"\n"
           "ENDPROPERTIES\n"
           "CHARS 1\n"
           "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 4 4 0 0\nBITMAP\nF0\n90\n90\nF0\nENDCHAR\n"
           "ENDFONT\n";
}

// 24 points at 300 dpi: 100 pixels to the em of a tiny font, 10 units a pixel.
constexpr unsigned kTinyPoints = 24;

// A tiny font of known metrics, in pixels at kTinyPoints (x bearing, width, y bearing, height,
// advance): 'A' 10, 40, 70, 70, 60; ' ' blank, advance 25; U+0301 a mark -15, 10, 30, 20,
// advance 0; 'g' 5, 30, 50, 70, 40 (20 below the baseline); 'j' -10, 30, 70, 90, 25; 'W' 0, 70,
// 70, 70, 50 (ink past its advance); 'M' 0, 80, 70, 70, 90; U+300C and its vertical form
// U+FE41 drawn as 'g'. The pair A A kerns by -5. Line
// height 100, maximum advance 90; the underline lies 12 pixels below the baseline (the
// position reported by FreeType), 5 thick.
inline test_support::TinyFontSpec metric_font() {
    test_support::TinyFontSpec spec;
    spec.glyphs.push_back({100, 0, 500, 700, 600});      // 1 A
    spec.glyphs.push_back({0, 0, 0, 0, 250});            // 2 space
    spec.glyphs.push_back({-150, 100, -50, 300, 0});     // 3 mark
    spec.glyphs.push_back({50, -200, 350, 500, 400});    // 4 g
    spec.glyphs.push_back({-100, -200, 200, 700, 250});  // 5 j
    spec.glyphs.push_back({0, 0, 700, 700, 500});        // 6 W
    spec.glyphs.push_back({0, 0, 800, 700, 900});        // 7 M
    spec.characters = {{'A', 1}, {' ', 2}, {0x0301, 3}, {'g', 4},   {'j', 5},
                       {'W', 6}, {'M', 7}, {0x300C, 4}, {0xFE41, 4}};
    spec.kerning = {{1, 1, -50}};
    return spec;
}

}  // namespace font_fixtures
