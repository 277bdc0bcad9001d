// One face of one font file at one point size: the FreeType face, sized and on its Unicode
// character map, with the substitution object that the font holder's driver made for it. The
// font holder caches these by font key and point size (sample_from_fonts_extractor.h).
#pragma once

#include <boost/filesystem/path.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "api/ovelin_export.h"
#include "common/text/fonts/free_type_library.h"
#include "common/text/fonts/gsub_driver.h"

typedef struct FT_FaceRec_* FT_Face;

namespace common {

// A font file and the index of one of its faces, as registered with the font holder.
struct RegisteredFont {
    boost::filesystem::path path;
    std::int32_t face_index = 0;
};

class OVELIN_API FaceInfo {
public:
    // Opens the record's face (the path as it stands), sizes it to points at dots_per_inch in
    // both directions and selects its Unicode map, then asks the driver for its substitution
    // object. Throws, with nothing left open:
    // - std::string "error in file <path>\nerror in free type library: \nthe font file could be
    //   opened and read, but it appearsthat its font format is unsupported" for an unknown format;
    // - std::string "error in file <path>\nerror in free type library: \nthe font file could not
    //   be opened or read, or is simply broken \nnote that we do not support unicode path names
    //   on windows" for any other opening failure;
    // - the plain text "error in free type library: \nproblem setting font size";
    // - std::string "error in free type library: \nproblem selecting unicode char map \nfont
    //   name: <path>".
    FaceInfo(const boost::shared_ptr<FreeTypeLibrary>& library, GSUB_driver& driver, const RegisteredFont& record,
             std::uint32_t points, int dots_per_inch);
    // Closes the face; the library goes with its last user.
    ~FaceInfo();
    FaceInfo(const FaceInfo&) = delete;
    FaceInfo& operator=(const FaceInfo&) = delete;

    // Replaces the substitution object by a new one of the driver.
    void set_gsub_driver(GSUB_driver& driver);

    FT_Face face() const { return face_; }
    const boost::shared_ptr<GSUB_driver_FaceInfo>& gsub_info() const { return gsubInfo_; }

    // Values of the face's head, OS/2 and post tables, in font units. The italic angle is the
    // table's 16.16 value in whole degrees, truncated toward zero. Each throws std::string
    // "error in free type library: \nthe font has no <head|OS/2|post> table" when the face lacks
    // the table (a font that is no sfnt lacks all three; a TrueType font may lack OS/2).
    void head_table_metrics(std::uint16_t& units_per_em, std::int16_t& x_min, std::int16_t& y_min, std::int16_t& x_max,
                            std::int16_t& y_max) const;
    void os2_table_metrics(std::int16_t& x_height, std::int16_t& cap_height, std::uint16_t& win_ascent,
                           std::uint16_t& win_descent) const;
    void post_table_metrics(std::int16_t& italic_angle, std::int16_t& underline_position,
                            std::int16_t& underline_thickness) const;

private:
    void load_face(const RegisteredFont& record, std::uint32_t points, int dots_per_inch);

    boost::shared_ptr<FreeTypeLibrary> library_;
    boost::shared_ptr<GSUB_driver_FaceInfo> gsubInfo_;
    FT_Face face_;
};

}  // namespace common
