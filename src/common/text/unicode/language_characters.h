// Whether a character belongs to Japanese, Korean, simplified or traditional Chinese text:
// ranges (character_classes.h) settle most characters, the shared kanji and Chinese lists
// (japanese_character_list.h, simplified_vs_traditional_chinese.h) the CJK ideographs. The
// search path names the folders of the list files; it counts only on the call that loads a
// list. Nothing in the library calls these. Each throws what the list's instance throws.
#pragma once

#include <boost/filesystem/path.hpp>
#include <vector>

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

using SearchPath = std::vector<boost::filesystem::path>;

// The shared kanji list holds c.
OVELIN_API bool is_japanese_kanji(WideChar c, const SearchPath& search_path);
// Basic text characters, text punctuation, kana and circled numbers; then the kanji of the list;
// then the Japanese symbols.
OVELIN_API bool is_japanese_text_char(WideChar c, const SearchPath& search_path);
// Outside the CJK ideographs, basic text characters and text punctuation (no list read). A CJK
// ideograph unless one of eleven characters of Japanese or traditional use, or traditional by
// the Chinese list.
OVELIN_API bool is_simplified_chinese_text_char(WideChar c, const SearchPath& search_path);
// The same with ten characters of Japanese or simplified use, and not simplified by the list.
OVELIN_API bool is_traditional_chinese_text_char(WideChar c, const SearchPath& search_path);
// Language codes: 1 basic text characters, 37 Japanese, 55 Korean, 56 simplified Chinese, 57
// traditional Chinese; false for any other code.
OVELIN_API bool is_language_char(WideChar c, int language_code, const SearchPath& search_path);
// Simplified (traditional) by the Chinese list, its files looked up in the resource folder of
// the project "common" (resource_directory's std::string when that cannot be found).
OVELIN_API bool is_simplified_chinese(WideChar c);
OVELIN_API bool is_traditional_chinese(WideChar c);
// False for kana, Hangul syllables and characters the Chinese list knows; true otherwise.
OVELIN_API bool is_non_cjk_char(WideChar c);

}  // namespace common
