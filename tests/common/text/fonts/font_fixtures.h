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

}  // namespace font_fixtures
