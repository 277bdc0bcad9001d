/*
 * Builds one lookup from presentation characters to the letters they stand for and a form number,
 * and answers both queries from it. The constructor feeds three groups of rows through add_forms;
 * after that the const queries only search the map, and both throw when the character has no
 * entry.
 */
#include "common/text/unicode/arabic_presentation_forms.h"

#include <string>

#include "common/text/text_messages.h"
#include "common/text/unicode/character_table_data.h"

namespace common {
namespace {

// Two letters, then the isolated, initial, medial and final form (0: none).
constexpr WideChar kLigatureRows[][6] = {
    {0x0644, 0x0622, 0xFEF5, 0, 0, 0xFEF6}, {0x0644, 0x0623, 0xFEF7, 0, 0, 0xFEF8},
    {0x0644, 0x0625, 0xFEF9, 0, 0, 0xFEFA}, {0x0644, 0x0627, 0xFEFB, 0, 0, 0xFEFC},
    {0x0647, 0x0654, 0xFBA4, 0, 0, 0xFBA5},
};

// Diacritic, then its isolated form.
constexpr WideChar kDiacriticRows[][5] = {
    {0x064B, 0xFE70, 0, 0, 0}, {0x064C, 0xFE72, 0, 0, 0}, {0x064D, 0xFE74, 0, 0, 0}, {0x064E, 0xFE76, 0, 0, 0},
    {0x064F, 0xFE78, 0, 0, 0}, {0x0650, 0xFE7A, 0, 0, 0}, {0x0651, 0xFE7C, 0, 0, 0}, {0x0652, 0xFE7E, 0, 0, 0},
};

}  // namespace

ArabicPresentationForms::ArabicPresentationForms() {
    for (const auto& row : character_table_data::kArabicLetterForms) add_forms(row, 1);
    for (const auto& row : kLigatureRows) add_forms(row, 2);
    for (const auto& row : kDiacriticRows) add_forms(row, 1);
}

// The form codes follow the letters in the row: with two letters, {0x0644, 0x0622, 0xFEF5, 0, 0,
// 0xFEF6} stores U+FEF5 as form 0 and U+FEF6 as form 3. Zeros are skipped, otherwise U+0000 would
// become a key.
void ArabicPresentationForms::add_forms(const WideChar* row, int letter_count) {
    const WideString letters(row, row + letter_count);
    for (int form = 0; form < 4; ++form) {
        const WideChar code = row[letter_count + form];
        if (code != 0) forms_[code] = {letters, form};
    }
}

int ArabicPresentationForms::arabic_presentation_form(WideChar c) const {
    const auto entry = forms_.find(c);
    if (entry == forms_.end()) throw text_messages::no_presentation_form(static_cast<unsigned>(c));
    return entry->second.second;
}

WideString ArabicPresentationForms::arabic_base_letter(WideChar c) const {
    const auto entry = forms_.find(c);
    if (entry == forms_.end()) throw text_messages::kNotPresentationCharacter;
    return entry->second.first;
}

}  // namespace common
