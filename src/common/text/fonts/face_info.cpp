/*
 * Opens a font face through FreeType, prepares it for use and reads metrics from its tables.
 * Construction runs in two stages, first the face and then the substitution object made from it,
 * and a failure in either closes the face before the exception leaves. The library is held for as
 * long as the face is open. The metric readers share one checked table lookup.
 */
#include "common/text/fonts/face_info.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <string>

#include "common/text/text_messages.h"

namespace common {
namespace {

// Table must be the FreeType structure that belongs to tag, since the cast is unchecked. The table
// belongs to the face, so the reference is good only while the face is open.
template <typename Table>
const Table& sfnt_table(FT_Face face, FT_Sfnt_Tag tag, const char* name) {
    const void* table = FT_Get_Sfnt_Table(face, tag);
    if (table == nullptr) throw text_messages::font_table_missing(name);
    return *static_cast<const Table*>(table);
}

}  // namespace

FaceInfo::FaceInfo(const boost::shared_ptr<FreeTypeLibrary>& library, GSUB_driver& driver, const RegisteredFont& record,
                   std::uint32_t points, int dots_per_inch)
    : library_(library), face_(nullptr) {
    load_face(record, points, dots_per_inch);
    try {
        gsubInfo_ = driver.create_face_info(face_);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the face has to
        // be closed here. Failures inside load_face have already closed theirs.
        FT_Done_Face(face_);
        throw;
    }
}

FaceInfo::~FaceInfo() {
    // Members are released after this body, so library_ still keeps FreeType alive while the face
    // is closed.
    FT_Done_Face(face_);
    gsubInfo_.reset();
}

void FaceInfo::load_face(const RegisteredFont& record, std::uint32_t points, int dots_per_inch) {
    const std::string path = record.path.string();
    FT_Face face = nullptr;
    const FT_Error opened = FT_New_Face(library_->handle(), path.c_str(), record.face_index, &face);
    // Tested before the general case, which would otherwise report an unknown format as an
    // unreadable file.
    if (opened == FT_Err_Unknown_File_Format) throw text_messages::font_format_unsupported(path);
    if (opened != 0) throw text_messages::font_file_unreadable(path);
    // FreeType takes sizes in 1/64 point, and a width of 0 means the same as the height. 12 points
    // become 768, which at 300 dots per inch is 12 * 300 / 72 = 50 pixels to the em.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(points) * 64, static_cast<FT_UInt>(dots_per_inch),
                         static_cast<FT_UInt>(dots_per_inch)) != 0) {
        FT_Done_Face(face);
        throw text_messages::kFontSizeNotSet;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        throw text_messages::unicode_charmap_not_selected(path);
    }
    // Set only once every step has succeeded, so face_ does not point to a face that a failure
    // branch has closed.
    face_ = face;
}

// If the driver throws, the assignment does not happen and the former object stays in place.
void FaceInfo::set_gsub_driver(GSUB_driver& driver) { gsubInfo_ = driver.create_face_info(face_); }

void FaceInfo::head_table_metrics(std::uint16_t& units_per_em, std::int16_t& x_min, std::int16_t& y_min,
                                  std::int16_t& x_max, std::int16_t& y_max) const {
    const auto& head = sfnt_table<TT_Header>(face_, FT_SFNT_HEAD, "head");
    units_per_em = head.Units_Per_EM;
    x_min = static_cast<std::int16_t>(head.xMin);
    y_min = static_cast<std::int16_t>(head.yMin);
    x_max = static_cast<std::int16_t>(head.xMax);
    y_max = static_cast<std::int16_t>(head.yMax);
}

void FaceInfo::os2_table_metrics(std::int16_t& x_height, std::int16_t& cap_height, std::uint16_t& win_ascent,
                                 std::uint16_t& win_descent) const {
    const auto& os2 = sfnt_table<TT_OS2>(face_, FT_SFNT_OS2, "OS/2");
    x_height = os2.sxHeight;
    cap_height = os2.sCapHeight;
    win_ascent = os2.usWinAscent;
    win_descent = os2.usWinDescent;
}

void FaceInfo::post_table_metrics(std::int16_t& italic_angle, std::int16_t& underline_position,
                                  std::int16_t& underline_thickness) const {
    const auto& post = sfnt_table<TT_Postscript>(face_, FT_SFNT_POST, "post");
    // Division drops the fraction toward zero, where a right shift would round down: -12.5 degrees
    // is stored as -819200 and gives -12, not -13.
    italic_angle = static_cast<std::int16_t>(post.italicAngle / 65536);
    underline_position = post.underlinePosition;
    underline_thickness = post.underlineThickness;
}

}  // namespace common
