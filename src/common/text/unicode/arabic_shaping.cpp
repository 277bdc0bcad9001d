/*
 * Converts Arabic text between plain letters and contextual presentation forms, and offers the
 * character tests that go with it. Shaping goes letter by letter: to_arabic_presentation_forms
 * finds the neighbours, arabic_contextual_form turns them into joins, and a table indexed by
 * letter gives the character to draw. In that table a medial form marks a letter that joins on
 * both sides, and an entry in the ligature columns marks a letter that merges with a preceding
 * lam. The way back looks characters up in ArabicPresentationForms.
 */
#include "common/text/unicode/arabic_shaping.h"

#include <array>
#include <string>

#include "common/text/text_messages.h"
#include "common/text/unicode/arabic_presentation_forms.h"
#include "common/text/unicode/character_table_data.h"
#include "common/text/utf8_conversion.h"

namespace common {
namespace {

constexpr WideChar kFirstLetter = 0x0621;
constexpr WideChar kLastLetter = 0x06CF;
constexpr WideChar kHamza = 0x0621;
constexpr WideChar kLam = 0x0644;
constexpr WideChar kTatweel = 0x0640;
constexpr WideChar kZeroWidthJoiner = 0x200D;
constexpr WideChar kZeroWidthNonJoiner = 0x200C;
// Marks a letter already drawn by the ligature of the lam before it; to_arabic_presentation_forms
// leaves it out of the result.
constexpr WideChar kAbsorbed = 0xFFFF;

// One row a letter of U+0621..06CF: isolated, initial, medial, final form, U+FFFF, the isolated
// and the final lam-alef ligature ending in this letter, U+FFFF. 0 where there is none.
using ContextualRow = std::array<WideChar, 8>;
using ContextualForms = std::array<ContextualRow, kLastLetter - kFirstLetter + 1>;

bool has_contextual_forms(WideChar letter) {
    return (letter >= 0x0621 && letter <= 0x063A) || (letter >= 0x0641 && letter <= 0x064A) || letter == 0x067E ||
           letter == 0x0686 || letter == 0x0698 || letter == 0x06A9 || letter == 0x06AF || letter == 0x06CC;
}

ContextualForms build_contextual_forms() {
    ContextualForms table{};
    for (ContextualRow& row : table) row[4] = row[7] = 0xFFFF;
    for (const auto& letter_row : character_table_data::kArabicLetterForms) {
        if (!has_contextual_forms(letter_row[0])) continue;
        ContextualRow& row = table[letter_row[0] - kFirstLetter];
        for (int form = 0; form < 4; ++form) row[form] = letter_row[1 + form];
    }
    // With itself as all four forms, the tatweel joins on both sides and comes out unchanged.
    for (int form = 0; form < 4; ++form) table[kTatweel - kFirstLetter][form] = kTatweel;
    const WideChar ligatures[][3] = {{0x0622, 0xFEF5, 0xFEF6},
                                     {0x0623, 0xFEF7, 0xFEF8},
                                     {0x0625, 0xFEF9, 0xFEFA},
                                     {0x0627, 0xFEFB, 0xFEFC}};
    for (const auto& ligature : ligatures) {
        table[ligature[0] - kFirstLetter][5] = ligature[1];
        table[ligature[0] - kFirstLetter][6] = ligature[2];
    }
    return table;
}

const ContextualRow* contextual_row(WideChar c) {
    static const ContextualForms table = build_contextual_forms();
    if (c < kFirstLetter || c > kLastLetter) return nullptr;
    return &table[c - kFirstLetter];
}

bool is_dual_joining(WideChar c) {
    const ContextualRow* row = contextual_row(c);
    return row != nullptr && (*row)[2] != 0;
}

}  // namespace

bool is_arabic_char(WideChar c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool is_arabic_text(const WideString& text) {
    for (const WideChar c : text)
        if (!is_arabic_char(c)) return false;
    return true;
}

bool is_arabic_presentation_form(WideChar c) { return (c >= 0xFB50 && c <= 0xFDFD) || (c >= 0xFE70 && c <= 0xFEFC); }

bool is_arabic_punctuation(WideChar c) { return c == 0x060C || c == 0x061B || c == 0x061F; }

bool is_arabic_indic_digit(WideChar c) { return c >= 0x0660 && c <= 0x0669; }

bool is_extended_arabic_indic_digit(WideChar c) { return c >= 0x06F0 && c <= 0x06F9; }

bool is_arabic_diacritic(WideChar c) {
    // The isolated forms sit on even offsets from U+FE70; the odd code points between them are not
    // accepted.
    return (c >= 0x064B && c <= 0x0652) || (c >= 0xFE70 && c <= 0xFE7E && (c - 0xFE70) % 2 == 0);
}

void check_arabic_diacritic(WideChar c) {
    if ((c >= 0xFE70 && c <= 0xFEDF) || (c >= 0x064B && c <= 0x0652)) return;
    throw text_messages::unsupported_arabic_diacritic(encode_utf8(c));
}

bool has_arabic_forms(WideChar c) { return is_dual_joining(c); }

bool arabic_letters_join(WideChar a, WideChar b) {
    const ContextualRow* row = contextual_row(b);
    return is_dual_joining(a) && row != nullptr && ((*row)[2] != 0 || (*row)[3] != 0);
}

int arabic_joining_form(bool joins_next, bool joins_previous) {
    if (joins_next) return joins_previous ? 2 : 1;
    return joins_previous ? 3 : 0;
}

WideChar arabic_contextual_form(WideChar prev, WideChar next, WideChar c) {
    const ContextualRow* row = contextual_row(c);
    if (row == nullptr) return c;
    const bool joins_previous = is_dual_joining(prev) || prev == kZeroWidthJoiner;
    const ContextualRow* next_row = contextual_row(next);
    // The ligature is stored in the alef's row but chosen while standing on the lam: lam before
    // U+0627 gives U+FEFB, or U+FEFC when the previous letter joins. This must come before the
    // general rule, which would give the lam a form of its own.
    if (c == kLam && next_row != nullptr && (*next_row)[5] != 0) return (*next_row)[joins_previous ? 6 : 5];
    if (prev == kLam && (*row)[5] != 0) return kAbsorbed;
    // Hamza lies inside the table's range but takes no join from the letter before it, so it is
    // excluded by name.
    const bool joins_next = (next_row != nullptr && next != kHamza && is_dual_joining(c)) || next == kZeroWidthJoiner;
    // A letter that cannot take the join asked of it keeps the joins it can: forced to the next
    // character it stays as it is towards it, and without any form it stays the letter itself.
    for (const int form :
         {arabic_joining_form(joins_next, joins_previous), arabic_joining_form(false, joins_previous), 0})
        if ((*row)[form] != 0) return (*row)[form];
    return c;
}

WideString to_arabic_presentation_forms(const WideString& text) {
    WideString result;
    result.reserve(text.size());
    WideChar prev = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const WideChar c = text[i];
        if (is_arabic_diacritic(c)) {
            // U+064B..0652 map onto every second code point from U+FE70: U+0650 is 5 places on,
            // giving U+FE70 + 10 = U+FE7A. prev stays untouched, so a mark does not break the join
            // between its letters.
            result += c >= 0xFE70 ? c : static_cast<WideChar>(0xFE70 + 2 * (c - 0x064B));
            continue;
        }
        if (is_arabic_indic_digit(c) || is_extended_arabic_indic_digit(c)) {
            result += c;
            continue;
        }
        // Looks past diacritics for the next neighbour: lam, U+064E, U+0627 at the start of a text
        // gives U+FEFB, U+FE76, because the lam still sees the alef, which is then dropped.
        std::size_t n = i + 1;
        while (n < text.size() && is_arabic_diacritic(text[n])) ++n;
        const WideChar next = n < text.size() ? text[n] : 0;
        const WideChar form = arabic_contextual_form(prev, next, c);
        if (form != kAbsorbed && form != kZeroWidthJoiner && form != kZeroWidthNonJoiner) result += form;
        // The input character is kept, not its form, since the table and the lam test work on
        // plain letters. A dropped joiner is kept as well and so still acts on the letter after
        // it.
        prev = c;
    }
    return result;
}

WideString from_arabic_presentation_forms(const WideString& text, bool reverse) {
    static const ArabicPresentationForms forms;
    WideString result;
    result.reserve(text.size());
    for (const WideChar c : text) {
        if (!is_arabic_presentation_form(c)) {
            result += c;
            continue;
        }
        const WideString letters = forms.arabic_base_letter(c);
        // Reversed, U+FEFB gives U+0627, U+0644 instead of U+0644, U+0627.
        if (reverse) result.append(letters.rbegin(), letters.rend());
        else result += letters;
    }
    return result;
}

void localized_number(int language_code, int value, WideString& out) {
    out.clear();
    // The offset is added to the ASCII digit, not to its numeric value: '0' is 0x30, and 0x30 +
    // 0x0630 = 0x0660. With code 58 the value -12 becomes '-', U+0661, U+0662.
    const int offset = language_code == 58 ? 0x0630 : language_code == 78 ? 0x06C0 : 0;
    for (const char c : std::to_string(value)) out += static_cast<WideChar>(c >= '0' && c <= '9' ? c + offset : c);
}

}  // namespace common
