// The texts the text, font and Unicode toolkit throws or reports, one for each condition, so that
// one condition reads the same from every operation. The toolkit throws plain texts: the fixed
// ones below as C strings unless a note says otherwise, the composed ones as the std::string (or
// WideString) their function returns. Internal.
#pragma once

#include <string>
#include <vector>

#include "common/text/wide_string.h"

namespace common {
namespace text_messages {

// ---- UTF-8 -----------------------------------------------------------------------------

// decode_utf8 on a malformed sequence (thrown as a std::string).
inline constexpr char kMalformedUtf8[] = "The string you want to decode does not fit with utf8 norm";
inline constexpr char kEmptyUtf8Character[] =
    "trying to converting a string from utf-8 to raw unicode - but string is empty";
inline constexpr char kMalformedUtf8Character[] =
    "trying to converting a string from utf-8 to raw unicode - but string is not proper utf-8";
// encode_utf8's report on standard output: the heading before the input, the line between its
// units and the output's bytes.
inline constexpr char kEncodeReportHeading[] = "error in encode_utf8 with text: ";
inline constexpr char kEncodeReportSeparator[] = "----------";

// ---- Unicode tables --------------------------------------------------------------------

inline constexpr char kNotPresentationCharacter[] = "error, not a presentation character";
inline std::string no_presentation_form(unsigned code) {
    return "error, arabic character without a presentation form (" + std::to_string(code) + ")";
}
inline std::string unsupported_arabic_diacritic(const std::string& utf8) {
    return "trying to convert to presentation from B an arabic diacritic that is not supported " + utf8;
}
inline std::string not_hangul_syllable(unsigned code) {
    return "error, not a hangul syllable (" + std::to_string(code) + ")";
}
inline WideString unmatched_parenthesis(const WideString& text) {
    return u"error : unmatched parenthesis while reading string : " + text;
}
// The consistency check's report, before the offending characters in UTF-8.
inline constexpr char kSpecialCharReport[] = "found an error while checking for special charconsistency : ";

// A line of the Chinese lists: "error line: <number>\n" and what was wrong with it.
inline std::string list_line_error(int line, const char* what) {
    return "error line: " + std::to_string(line) + "\n" + what;
}
inline constexpr char kBlankInList[] = "wrong space or tab found";
inline constexpr char kSimplifiedNotExpected[] = "not expecting simplified chinese char";
inline constexpr char kSimplifiedNotIdeograph[] = "expecting simplified chinese char but got something else";
inline constexpr char kArrowMissing[] = "expecting simplified chinese char, no => found";
inline constexpr char kTraditionalNotIdeograph[] = "expecting traditional char";
inline constexpr char kNotIdeograph[] = "expecting chinese char";
inline constexpr char kOpeningInGroup[] = "wrong ( found";
inline constexpr char kClosingOutsideGroup[] = "wrong ) found";

// ---- Folders and files -----------------------------------------------------------------

inline constexpr char kCompileDirectoryNotFound[] = "error in get_compile_dir, directory not found";
inline constexpr char kCommonRootNotFound[] = "error, could not find root of common";
inline std::string project_root_not_found(const std::string& name) { return "error, could not find root of " + name; }
inline std::string file_not_found_upwards(const std::string& file, const std::string& start) {
    return "error in search_file_upwards : file not found \nFile = " + file + " search path = " + start;
}
// Each folder as the caller gave it, followed by a blank; the alternative name when one was
// searched too (null otherwise).
inline std::string file_not_in_search_path(const std::string& file, const std::vector<std::string>& folders,
                                           const std::string* alternative) {
    std::string message = "error while searching for file in search path \nFile = " + file + " search path = ";
    for (const std::string& folder : folders) message += folder + " ";
    if (alternative != nullptr) message += "\nnote that the filename " + *alternative + " was also searched.";
    return message;
}

inline std::string project_not_registered(const std::string& name) {
    return "The roor directory of the project " + name + " , has not been initialized";
}
inline std::string resource_directory_not_found(const std::string& name, const std::string& root) {
    return "The resource directory of the project " + name + " was not found in location " + root;
}

// The folder in double quotes; a failure below it follows on a line of its own.
inline std::string creation_root_missing(const std::string& folder) {
    return "could not create: \"" + folder + "\" root does not exist";
}
inline std::string creation_failed_below(const std::string& folder, const std::string& failure) {
    return "while creating: \"" + folder + "\"\n" + failure;
}
inline std::string directory_not_created(const std::string& folder, const std::string& system_error) {
    return "error while creating directory " + folder + "\n" + system_error;
}
inline std::string too_many_files(const std::string& path) {
    return "could not uniquify " + path + " too many files already";
}

inline constexpr char kSourceOpenedForWriting[] =
    "ifstream can not be used to write files, please use ofstream instead.";
inline std::string file_not_opened(const std::string& absolute_path) {
    return "creation of easy_file_sink failed for file: " + absolute_path;
}

// ---- Fonts -----------------------------------------------------------------------------

inline constexpr char kFreeTypeNotInitialised[] = "error while initializing free-type library";
inline constexpr char kFontSizeNotSet[] = "error in free type library: \nproblem setting font size";
inline std::string font_format_unsupported(const std::string& path) {
    return "error in file " + path +
           "\nerror in free type library: \nthe font file could be opened and read, but it appearsthat its font "
           "format is unsupported";
}
inline std::string font_file_unreadable(const std::string& path) {
    return "error in file " + path +
           "\nerror in free type library: \nthe font file could not be opened or read, or is simply broken \nnote "
           "that we do not support unicode path names on windows";
}
inline std::string unicode_charmap_not_selected(const std::string& path) {
    return "error in free type library: \nproblem selecting unicode char map \nfont name: " + path;
}
inline std::string font_table_missing(const char* table) {
    return std::string("error in free type library: \nthe font has no ") + table + " table";
}
inline std::string font_not_loaded(const std::string& path) { return "Could not load the font: " + path; }

inline std::string glyph_not_loaded(int code) { return "error in FT_Load_Glyph, code=" + std::to_string(code); }
inline std::string glyph_not_copied(int code) { return "error in FT_Get_Glyph, code=" + std::to_string(code); }
// A glyph that cannot become a bitmap is reported on standard output, before the code.
inline constexpr char kBitmapConversionReport[] = "error in freetype: ";
inline WideString glyph_mapping_differs(const WideString& font_key, WideChar c) {
    return u"error in font : " + font_key + u" problem while retrieving glyph of " + WideString(1, c);
}
inline constexpr char kNoLayoutEngine[] =
    "Default GlyphLayoutEngine is not implementing the glyph layout. An actual engine must be instantiated.";

inline constexpr char kTextSampleTarget[] = "render_text_sample: the target must be a binary, grey or colour image";
inline constexpr char kDefaultFontNotFound[] =
    "error : could not find times.tff. searched current dir, root of common and C:/Windows/Fonts";

}  // namespace text_messages
}  // namespace common
