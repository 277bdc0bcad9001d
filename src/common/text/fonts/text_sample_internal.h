// The steps of render_text_sample (text_sample.h) on a holder and font of the caller's, so that
// they can be tested apart from the process-wide font. Not part of the public interface.
#pragma once

#include <boost/filesystem/path.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "common/text/fonts/sample_from_fonts_extractor.h"

namespace common {
namespace text_sample_internal {

// The system fonts that stand in for the Windows font folder's "times.ttf", in search order.
std::vector<boost::filesystem::path> system_serif_fonts();

// The first existing candidate of the default font search, with system_fonts in the third place.
// Throws the plain text "error : could not find times.tff. searched current dir, root of common and
// C:/Windows/Fonts".
boost::filesystem::path default_font_path(const std::vector<boost::filesystem::path>& system_fonts);

// Throws the plain text "render_text_sample: the target must be a binary, grey or colour image"
// for other targets.
void check_target(const Image& target);

// Steps of the text entry after the font is settled: the target's check, decoding, layout,
// rendering and copying into the target.
void render_into(SampleFromFontsExtractor& fonts, const WideString& font_key, Image& target,
                 const std::string& utf8_text, const double position[2], std::uint32_t points, int pixel_value);

}  // namespace text_sample_internal
}  // namespace common
