// The extension point for an OpenType glyph substitution engine (contextual Arabic forms,
// vertical alternates, ligatures): a driver makes one substitution object per loaded face, and
// glyph choice and text layout ask that object before falling back to the face's character map.
// The base classes substitute nothing, so the font holder works from FreeType's map alone.
//
// Sequences are contiguous runs of 32-bit values: character codes before map_characters, glyph
// indices after. A feature is a four-letter OpenType tag ("isol", "init", "medi", "fina", "vert",
// "valt", "vrt2", "liga"). Each operation returns the end of the resulting run; a return equal
// to begin means that nothing was substituted (or mapped). A ligature shortens the run.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "api/ovelin_export.h"

typedef struct FT_FaceRec_* FT_Face;

namespace common {

class OVELIN_API GSUB_driver_FaceInfo {
public:
    GSUB_driver_FaceInfo() = default;
    virtual ~GSUB_driver_FaceInfo();

    // Whether the face supports the feature. Base: false.
    virtual bool has_feature(const char* feature_tag);
    // Substitutes in place in the glyphs [begin, end). Base: begin.
    virtual std::uint32_t* apply_feature(std::uint32_t* begin, std::uint32_t* end, const char* feature_tag);
    // Turns the characters of [begin, end) into glyph indices in place. Base: begin, and the
    // caller maps the characters itself.
    virtual std::uint32_t* map_characters(std::uint32_t* begin, std::uint32_t* end);
};

class OVELIN_API GSUB_driver {
public:
    GSUB_driver() = default;
    virtual ~GSUB_driver();

    // A new substitution object for the face. Base: a base GSUB_driver_FaceInfo, whatever the face.
    virtual boost::shared_ptr<GSUB_driver_FaceInfo> create_face_info(FT_Face face);
};

}  // namespace common
