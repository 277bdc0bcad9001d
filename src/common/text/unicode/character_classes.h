// Questions about single characters: script, digits, kana, punctuation families, and whether
// the special characters of a text agree with their neighbours (ASCII marks among Latin,
// fullwidth marks among CJK). The glyph choice asks glyph_class; the kana swap, the rotated
// characters and the CJK lists ask the script predicates. Ranges are inclusive; all functions are
// pure and constant-time.
#pragma once

#include <ostream>

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

enum class ScriptClass : int {
    other = 0,  // also the space
    arabic = 1,
    cjk_ideograph = 2,
    kana = 3,
    hangul_syllable = 4,
    latin = 5,
    thai = 6,
    greek = 7,
    cyrillic = 8,
    hebrew = 9,
    punctuation = 10,
};

OVELIN_API bool is_latin_range(WideChar c);  // U+0000..U+024F
OVELIN_API bool is_latin_alnum(WideChar c);  // ASCII letters and digits, U+00C0..U+00DC, U+00DF..U+00FC, Œ, œ, ẞ
OVELIN_API bool is_ascii_digit(WideChar c);  // U+0030..U+0039
OVELIN_API bool is_fullwidth_alnum(WideChar c);       // U+FF10..U+FF19, U+FF21..U+FF3A, U+FF41..U+FF5A
OVELIN_API bool is_basic_text_char(WideChar c);       // printable ASCII and common Latin-1 signs, •, €, ™
OVELIN_API bool is_control_char(WideChar c);          // U+0000..U+001F, U+0080..U+009F
OVELIN_API bool is_narrow_char(WideChar c);           // characters drawn narrow in proportional Latin fonts
OVELIN_API bool is_opening_or_word_char(WideChar c);  // from U+0250 up; below, alnum and " ' ( < [ {
OVELIN_API bool is_closing_or_word_char(WideChar c);  // from U+0250 up; below, alnum and " ' ) > ] }
OVELIN_API bool is_latin_or_arabic_letter(WideChar c);
OVELIN_API bool is_text_punctuation(WideChar c);
OVELIN_API bool is_punctuation_char(WideChar c);
OVELIN_API bool is_general_punctuation(WideChar c);  // U+2010..U+206F
OVELIN_API bool is_bullet_symbol(WideChar c);
OVELIN_API bool is_horizontal_stroke_char(WideChar c);
OVELIN_API bool is_currency_symbol(WideChar c);  // U+20A0..U+20BA
OVELIN_API bool is_circled_number(WideChar c);   // U+2460..U+2473
OVELIN_API bool is_numeral_char(WideChar c);     // ASCII digits, circled numbers, kanji digits
OVELIN_API bool is_kanji_digit(WideChar c);      // 〇 一 二 三 四 五 六 七 八 九
OVELIN_API bool is_japanese_symbol(WideChar c);
OVELIN_API bool is_greek_letter(WideChar c);
OVELIN_API bool is_cyrillic_letter(WideChar c);
OVELIN_API bool is_hebrew_letter(WideChar c);
OVELIN_API bool is_thai_char(WideChar c);
OVELIN_API bool is_thai_letter(WideChar c);
OVELIN_API bool is_thai_symbol(WideChar c);
OVELIN_API bool is_hiragana(WideChar c);
OVELIN_API bool is_katakana(WideChar c);
OVELIN_API bool is_kana(WideChar c);
OVELIN_API bool is_small_kana(WideChar c);  // the 21 small kana; each large one is one above it
OVELIN_API bool is_large_kana(WideChar c);
OVELIN_API bool is_kana_kanji_lookalike(WideChar c);
OVELIN_API bool has_kana_lookalike(WideChar c);
OVELIN_API bool is_cjk_unified_ideograph(WideChar c);  // U+4E00..U+9FFF
OVELIN_API bool is_common_cjk_ideograph(WideChar c);   // U+4E00..U+9FAF
OVELIN_API bool is_cjk_ideograph(WideChar c);          // U+3400..U+4DBF, U+4E00..U+9FFF
OVELIN_API bool is_korean_text_char(WideChar c);

// True for the empty text and when every character is below U+0250 / a Latin letter / an ASCII
// digit.
OVELIN_API bool is_latin_range_text(const WideString& text);
OVELIN_API bool is_latin_word(const WideString& text);
OVELIN_API bool is_digit_text(const WideString& text);

OVELIN_API ScriptClass character_script_class(WideChar c);
// 0 ASCII graphic character, 1 fullwidth form or one of six CJK marks, 2 vertical presentation
// form, 3 anything else.
OVELIN_API int glyph_class(WideChar c);
// 0 CJK (ideograph, kana, Hangul), 1 Latin context, 2 circled number, 3 Japanese symbol,
// 4 neutral.
OVELIN_API int neighbour_class(WideChar c);
// 0 Latin alphanumeric, 1 fullwidth alphanumeric, 2 anything else.
OVELIN_API int alnum_width_class(WideChar c);
// 0 for ",", 1 for "，" (U+FF0C), 2 anything else.
OVELIN_API int comma_kind(WideChar c);
OVELIN_API WideChar ascii_comma();
OVELIN_API WideChar fullwidth_comma();

// False at the first ASCII, fullwidth or vertical mark whose neighbours on both sides fail to
// match its kind (an ASCII mark wants a Latin neighbour, a fullwidth one a CJK neighbour, any
// wants a neutral one; a vertical mark passes on its left side always). Then, when report is not
// null, writes "found an error while checking for special charconsistency : ", the UTF-8 of
// the mark and its neighbours, and a newline, and flushes. Texts of 0 or 1 characters pass.
OVELIN_API bool check_special_char_consistency(const WideString& text, std::ostream* report);

}  // namespace common
