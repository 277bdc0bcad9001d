/*
 * Sorts characters into classes by fixed code point ranges and short lists, without keeping state.
 * The small predicates overlap, so functions that return one class for a character depend on the
 * order of their tests. The consistency check at the end combines two such classifications: it
 * takes the glyph class of a character and the neighbour class of those beside it, and compares
 * them through matches.
 */
#include "common/text/unicode/character_classes.h"

#include <initializer_list>

#include "common/text/text_messages.h"
#include "common/text/unicode/arabic_shaping.h"
#include "common/text/utf8_conversion.h"

namespace common {
namespace {

constexpr bool in(WideChar c, unsigned low, unsigned high) { return c >= low && c <= high; }

// The lists are short and fixed: a scan costs a few compares.
bool one_of(WideChar c, std::initializer_list<unsigned> set) {
    for (const unsigned member : set)
        if (c == member) return true;
    return false;
}

// Printable ASCII without letters and digits; the range starts after the space, so a space is not
// a mark.
bool is_ascii_mark(WideChar c) { return in(c, 0x21, 0x7E) && !is_latin_alnum(c); }

bool is_hangul_syllable_char(WideChar c) { return in(c, 0xAC00, 0xD7A3); }

}  // namespace

bool is_latin_range(WideChar c) { return c <= 0x024F; }

bool is_latin_alnum(WideChar c) {
    return in(c, 0x30, 0x39) || in(c, 0x41, 0x5A) || in(c, 0x61, 0x7A) || in(c, 0xC0, 0xDC) || in(c, 0xDF, 0xFC) ||
           c == 0x152 || c == 0x153 || c == 0x1E9E;
}

bool is_ascii_digit(WideChar c) { return in(c, 0x30, 0x39); }

bool is_fullwidth_alnum(WideChar c) { return in(c, 0xFF10, 0xFF19) || in(c, 0xFF21, 0xFF3A) || in(c, 0xFF41, 0xFF5A); }

bool is_basic_text_char(WideChar c) {
    return in(c, 0x20, 0x7E) ||
           one_of(c, {0xA2, 0xA3, 0xA5, 0xA7, 0xA9, 0xAB, 0xAE, 0xB0, 0xB5, 0xB7, 0xBB, 0x2022, 0x20AC, 0x2122});
}

bool is_control_char(WideChar c) { return c <= 0x1F || in(c, 0x80, 0x9F); }

bool is_narrow_char(WideChar c) {
    return in(c, 0x27, 0x29) || in(c, 0x7B, 0x7D) || in(c, 0xCC, 0xCF) || in(c, 0xEC, 0xEF) ||
           one_of(c, {0x2C, 0x2E, 0x3A, 0x3B, 0x49, 0x5B, 0x5D, 0x66, 0x69, 0x6A, 0x6C});
}

// The quotation mark and the apostrophe are in this list and in the closing one because they have
// no direction, while brackets are split between the two. From U+0250 on every character is
// accepted.
bool is_opening_or_word_char(WideChar c) {
    return c >= 0x250 || is_latin_alnum(c) || one_of(c, {0x22, 0x27, 0x28, 0x3C, 0x5B, 0x7B});
}

bool is_closing_or_word_char(WideChar c) {
    return c >= 0x250 || is_latin_alnum(c) || one_of(c, {0x22, 0x27, 0x29, 0x3E, 0x5D, 0x7D});
}

// On the Latin side this differs from is_latin_alnum by taking the apostrophe and the hyphen and
// by leaving out digits and U+1E9E.
bool is_latin_or_arabic_letter(WideChar c) {
    return c == 0x27 || c == 0x2D || in(c, 0x41, 0x5A) || in(c, 0x61, 0x7A) || in(c, 0xC0, 0xDC) || in(c, 0xDF, 0xFC) ||
           c == 0x152 || c == 0x153 || in(c, 0x621, 0x64B) || c == 0xFE70 || in(c, 0xFE80, 0xFEFC);
}

bool is_text_punctuation(WideChar c) {
    return is_ascii_mark(c) || one_of(c, {0x2014, 0x2015, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x203B}) ||
           one_of(c, {0x3001, 0x3002, 0x3005, 0x3036}) || in(c, 0x3007, 0x3012) || in(c, 0x3014, 0x3017);
}

// Takes whole blocks rather than single marks: U+3007 is punctuation here although is_kanji_digit
// accepts it, and so is U+30FB although is_katakana accepts it.
bool is_punctuation_char(WideChar c) {
    return is_ascii_mark(c) || c == 0x60C || c == 0x61B || c == 0x61F || in(c, 0x2010, 0x206F) ||
           in(c, 0x3000, 0x303F) || c == 0x30FB || (in(c, 0xFF01, 0xFF5E) && !is_fullwidth_alnum(c));
}

bool is_general_punctuation(WideChar c) { return in(c, 0x2010, 0x206F); }

bool is_bullet_symbol(WideChar c) {
    return one_of(c, {0x2A, 0x7E, 0x2022, 0x21D2, 0x25A0, 0x25A1, 0x25BA, 0x25C4, 0x2666, 0x2713, 0x2756, 0x2794});
}

bool is_horizontal_stroke_char(WideChar c) { return one_of(c, {0x2D, 0x5F, 0x2015, 0x30FC, 0x4E00}); }

bool is_currency_symbol(WideChar c) { return in(c, 0x20A0, 0x20BA); }

bool is_circled_number(WideChar c) { return in(c, 0x2460, 0x2473); }

bool is_numeral_char(WideChar c) { return is_ascii_digit(c) || is_circled_number(c) || is_kanji_digit(c); }

bool is_kanji_digit(WideChar c) {
    return one_of(c, {0x3007, 0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D, 0x4E03, 0x516B, 0x4E5D});
}

bool is_japanese_symbol(WideChar c) {
    return c == 0x2103 || in(c, 0x2190, 0x2193) ||
           one_of(c, {0x21D2, 0x21D4, 0x25A0, 0x25A1, 0x25B2, 0x25B3, 0x25BC, 0x25BD, 0x25C6, 0x25C7, 0x25CE, 0x25CF});
}

bool is_greek_letter(WideChar c) {
    return c == 0x386 || in(c, 0x388, 0x38A) || c == 0x38C || in(c, 0x38E, 0x3CE) || c == 0x3D0 || c == 0x3D5 ||
           in(c, 0x3F8, 0x3FA);
}

bool is_cyrillic_letter(WideChar c) {
    return in(c, 0x401, 0x44F) || in(c, 0x451, 0x45C) || c == 0x45E || c == 0x45F || in(c, 0x490, 0x493) ||
           c == 0x496 || c == 0x497 || in(c, 0x49A, 0x49D) || in(c, 0x4A2, 0x4B3) || in(c, 0x4B8, 0x4BB) ||
           c == 0x4D8 || c == 0x4D9 || c == 0x4E8 || c == 0x4E9;
}

bool is_hebrew_letter(WideChar c) { return in(c, 0x5D0, 0x5EA) || in(c, 0x5F0, 0x5F2); }

bool is_thai_char(WideChar c) { return in(c, 0xE01, 0xE3A) || in(c, 0xE3F, 0xE4C) || in(c, 0xE4E, 0xE5B); }

bool is_thai_letter(WideChar c) {
    return in(c, 0xE01, 0xE3A) || in(c, 0xE40, 0xE44) || in(c, 0xE47, 0xE4C) || c == 0xE4E || in(c, 0xE50, 0xE59);
}

bool is_thai_symbol(WideChar c) { return one_of(c, {0xE3F, 0xE45, 0xE46, 0xE4F, 0xE5A, 0xE5B}); }

// U+30FC and U+30FD are accepted here and by is_katakana, so the two tests do not exclude each
// other.
bool is_hiragana(WideChar c) { return in(c, 0x3041, 0x3093) || one_of(c, {0x309C, 0x309E, 0x30FC, 0x30FD}); }

bool is_katakana(WideChar c) {
    return in(c, 0x30A1, 0x30F6) || in(c, 0x30FB, 0x30FD) || in(c, 0x31F0, 0x31FF) || in(c, 0x32D0, 0x32FE) ||
           in(c, 0xFF65, 0xFF9F);
}

bool is_kana(WideChar c) { return is_hiragana(c) || is_katakana(c); }

bool is_small_kana(WideChar c) {
    // The bounds are the smallest and the largest member of the list below; a new member outside
    // them would need them widened.
    if (c < 0x3041 || c > 0x30EE) return false;
    return one_of(c, {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3061, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E,
                      0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE});
}

// Relies on a large kana directly following its small one: U+3042 is accepted because U+3041 is in
// the list. The test for 0 keeps the subtraction from wrapping round.
bool is_large_kana(WideChar c) { return c > 0 && is_small_kana(static_cast<WideChar>(c - 1)); }

bool is_kana_kanji_lookalike(WideChar c) {
    return one_of(c, {0x25A1, 0x30AA, 0x30AB, 0x30B1, 0x30ED, 0x30F5, 0x30F6, 0x529B, 0x53E3, 0x624D});
}

bool has_kana_lookalike(WideChar c) { return is_small_kana(c) || is_large_kana(c) || is_kana_kanji_lookalike(c); }

bool is_cjk_unified_ideograph(WideChar c) { return in(c, 0x4E00, 0x9FFF); }

// Ends at U+9FAF, so U+9FB0..9FFF pass is_cjk_unified_ideograph but not this test.
bool is_common_cjk_ideograph(WideChar c) { return in(c, 0x4E00, 0x9FAF); }

bool is_cjk_ideograph(WideChar c) { return in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF); }

bool is_korean_text_char(WideChar c) {
    return is_basic_text_char(c) || is_text_punctuation(c) || is_hangul_syllable_char(c) ||
           (in(c, 0x4E00, 0x9FFF) && !one_of(c, {0x518C, 0x543F, 0x5897, 0x5C80, 0x5DFF, 0x60A6, 0x9AD9}));
}

bool is_latin_range_text(const WideString& text) {
    for (const WideChar c : text)
        if (c >= 0x250) return false;
    return true;
}

// Accepts the letters of is_latin_alnum without the digits; an empty text counts as a word.
bool is_latin_word(const WideString& text) {
    for (const WideChar c : text) {
        const bool letter = in(c, 0x41, 0x5A) || in(c, 0x61, 0x7A) || in(c, 0xC0, 0xDC) || in(c, 0xE0, 0xFC) ||
                            one_of(c, {0xDF, 0x152, 0x153, 0x1E9E});
        if (!letter) return false;
    }
    return true;
}

bool is_digit_text(const WideString& text) {
    for (const WideChar c : text)
        if (!is_ascii_digit(c)) return false;
    return true;
}

ScriptClass character_script_class(WideChar c) {
    // The space is tested first, or it would fall into the Latin range below.
    if (c == 0x20) return ScriptClass::other;
    // Punctuation goes before the scripts because their ranges contain it: a comma lies below
    // U+0250 and U+060C within the Arabic range, yet both come out as punctuation.
    if (is_punctuation_char(c) || is_text_punctuation(c)) return ScriptClass::punctuation;
    if (c < 0x250) return ScriptClass::latin;
    if (is_arabic_char(c)) return ScriptClass::arabic;
    if (is_thai_char(c)) return ScriptClass::thai;
    if (is_greek_letter(c)) return ScriptClass::greek;
    if (is_cyrillic_letter(c)) return ScriptClass::cyrillic;
    if (is_hebrew_letter(c)) return ScriptClass::hebrew;
    if (is_hangul_syllable_char(c)) return ScriptClass::hangul_syllable;
    if (is_kana(c)) return ScriptClass::kana;
    if (is_cjk_ideograph(c)) return ScriptClass::cjk_ideograph;
    return ScriptClass::other;
}

// Tells what a character asks of its neighbours in check_special_char_consistency: 0 and 1 are the
// kinds that matches compares, 2 is satisfied by having a predecessor, and 3 asks nothing. 'A'
// gives 0, U+FF21 and U+3014 give 1, and U+3001 gives 3.
int glyph_class(WideChar c) {
    if (in(c, 0xFF01, 0xFF5E)) return 1;
    if (in(c, 0x3000, 0x303F)) return one_of(c, {0x3003, 0x3014, 0x3015, 0x301C, 0x301D, 0x301E}) ? 1 : 3;
    if (in(c, 0x21, 0x7E)) return 0;
    if (in(c, 0xFE10, 0xFE44) || c == 0xE0FC) return 2;
    return 3;
}

// Tells what a character offers as a neighbour: 1 for the Latin side, space and ASCII marks
// included, 0 for CJK, 4 for neutral. Classes 2 and 3 satisfy neither kind in matches, so a
// circled number or the arrow U+2190 does not support the character beside it.
int neighbour_class(WideChar c) {
    if (c < 0x250 || in(c, 0x2012, 0x2015) || in(c, 0x2018, 0x201F) || c == 0x2022 || in(c, 0x2032, 0x2036) ||
        c == 0x2039 || c == 0x203A)
        return 1;
    if (is_cjk_unified_ideograph(c) || is_katakana(c) || is_hiragana(c) || is_hangul_syllable_char(c)) return 0;
    if (is_circled_number(c)) return 2;
    if (is_japanese_symbol(c)) return 3;
    return 4;
}

int alnum_width_class(WideChar c) {
    if (is_latin_alnum(c)) return 0;
    return is_fullwidth_alnum(c) ? 1 : 2;
}

int comma_kind(WideChar c) {
    if (c == 0x2C) return 0;
    return c == 0xFF0C ? 1 : 2;
}

WideChar ascii_comma() { return 0x2C; }

WideChar fullwidth_comma() { return 0xFF0C; }

namespace {

// Kind k of a mark against the neighbour class n: 0 ASCII wants Latin, 1 fullwidth wants CJK,
// any wants neutral.
bool matches(int k, int n) { return n == 4 || (k == 0 && n == 1) || (k == 1 && n == 0); }

}  // namespace

bool check_special_char_consistency(const WideString& text, std::ostream* report) {
    // A single character has no neighbour to agree with, so it passes, as does an empty text.
    if (text.size() <= 1) return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int k = glyph_class(text[i]);
        if (k == 3) continue;
        // One agreeing neighbour is enough, and the previous one is asked first: in U+4E00, 'A',
        // 'B' the 'A' does not match U+4E00 but passes through 'B'.
        if (i > 0 && (k == 2 || matches(k, neighbour_class(text[i - 1])))) continue;
        const bool last = i + 1 == text.size();
        if (!last) {
            const int n = neighbour_class(text[i + 1]);
            // Class 2 gets here only as the first character, since with a predecessor it has
            // passed above; it then needs a neutral successor.
            if (k == 2 ? n == 4 : matches(k, n)) continue;
        }
        if (report != nullptr) {
            // The reported piece is the character with its neighbours, cut at the ends of the
            // text: for U+4E00, 'A', U+4E00 the failure at i = 1 gives first = 0 and end = 3.
            const std::size_t first = i > 0 ? i - 1 : i;
            const std::size_t end = last ? i + 1 : i + 2;
            *report << text_messages::kSpecialCharReport << encode_utf8(text.substr(first, end - first)) << '\n';
            report->flush();
        }
        return false;
    }
    return true;
}

}  // namespace common
