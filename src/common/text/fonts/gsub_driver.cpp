/*
 * Implements a substitution engine that does nothing: returning begin tells find_glyph and
 * layout_text to keep FreeType's own glyphs, and the face is ignored because the base object holds
 * no state.
 */
#include "common/text/fonts/gsub_driver.h"

namespace common {

GSUB_driver_FaceInfo::~GSUB_driver_FaceInfo() = default;

bool GSUB_driver_FaceInfo::has_feature(const char*) { return false; }

std::uint32_t* GSUB_driver_FaceInfo::apply_feature(std::uint32_t* begin, std::uint32_t*, const char*) { return begin; }

std::uint32_t* GSUB_driver_FaceInfo::map_characters(std::uint32_t* begin, std::uint32_t*) { return begin; }

GSUB_driver::~GSUB_driver() = default;

boost::shared_ptr<GSUB_driver_FaceInfo> GSUB_driver::create_face_info(FT_Face) {
    return boost::shared_ptr<GSUB_driver_FaceInfo>(new GSUB_driver_FaceInfo);
}

}  // namespace common
