// The one-call text entry of the font engine: a line of UTF-8 text rendered onto a caller's
// binary, grey or colour image at a position, in a size and a pixel value, with a font that the
// first successful call settles for the whole process. Calls are serialised by one process-wide
// mutex around a process-wide font holder.
#pragma once

#include <boost/filesystem/path.hpp>
#include <cstdint>
#include <string>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace common {

// Lays the text out (ligatures on) and renders it as one horizontal line whose image's top-left
// corner lands at position (x, y), truncated; the line is clipped to the target. Binary target:
// the line's rectangle is copied, white included, and pixel_value is not used. Grey and colour
// targets: the rectangle is copied with its text pixels set to pixel_value (colour packed as
// R * 65536 + G * 256 + B) and the rest white. An empty line changes nothing.
//
// While no font is settled, font_path is taken when not empty, else the first that exists of:
// executable_directory()/"times.ttf", the root of the project "common" /
// "common_resources/latin_fonts/times.ttf", the system's Times or Times-metric serif
// (/usr/share/fonts/truetype: msttcorefonts/times.ttf, liberation2/ and liberation/
// LiberationSerif-Regular.ttf), resource_directory("Voxtrel")/"thai_fonts"/"Macos_Library"/
// "Arial Unicode.ttf". A font that FreeType cannot open is not settled; the next call looks again.
//
// Throws, the target unchanged: the plain text "render_text_sample: the target must be a binary,
// grey or colour image" for other targets; the plain text "error : could not find times.tff.
// searched current dir, root of common and C:/Windows/Fonts" when no candidate exists;
// std::string "Could not load the font: <absolute path>" for a font FreeType cannot open; the
// std::string of decode_utf8 for text that is not UTF-8; std::bad_cast for a grey or colour target
// that is no BasicImage; and the messages of the font holder.
OVELIN_API void render_text_sample(Image& target, const std::string& utf8_text, const double position[2],
                                   std::uint32_t points, int pixel_value, const boost::filesystem::path& font_path);

}  // namespace common
