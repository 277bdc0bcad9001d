// Arabic text: character tests, the contextual form of a letter from its neighbours with the
// lam-alef ligatures, whole strings into presentation forms and back, and numbers in
// Arabic-Indic digits. The glyph choice asks is_arabic_presentation_form; the text normaliser
// replaces presentation forms as from_arabic_presentation_forms does. Pure functions; the one
// shared table is built once, thread-safely, on first use.
#pragma once

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

OVELIN_API bool is_arabic_char(WideChar c);              // U+0600..06FF, 0750..077F, 08A0..08FF, FB50..FDFF, FE70..FEFF
OVELIN_API bool is_arabic_text(const WideString& text);  // every character; true when empty
OVELIN_API bool is_arabic_presentation_form(WideChar c);     // U+FB50..FDFD, FE70..FEFC
OVELIN_API bool is_arabic_punctuation(WideChar c);           // U+060C, 061B, 061F
OVELIN_API bool is_arabic_indic_digit(WideChar c);           // U+0660..0669
OVELIN_API bool is_extended_arabic_indic_digit(WideChar c);  // U+06F0..06F9
// The eight diacritics U+064B..0652 and their isolated forms U+FE70, FE72, ..., FE7E.
OVELIN_API bool is_arabic_diacritic(WideChar c);
// Returns for U+064B..0652 and U+FE70..FEDF; otherwise throws std::string "trying to convert to
// presentation from B an arabic diacritic that is not supported " followed by c in UTF-8.
OVELIN_API void check_arabic_diacritic(WideChar c);
// The letter has all four contextual forms (it joins on both sides); the tatweel counts.
OVELIN_API bool has_arabic_forms(WideChar c);
// a joins b: a has all four forms and b is a letter of U+0621..06CF with a medial or final form.
OVELIN_API bool arabic_letters_join(WideChar a, WideChar b);
// The form index for the joins: 2 medial (both), 1 initial (next only), 3 final (previous only),
// 0 isolated.
OVELIN_API int arabic_joining_form(bool joins_next, bool joins_previous);

// The presentation form of c between prev and next (0 for none): c itself outside
// U+0621..06CF; for lam before an alef the isolated or final lam-alef ligature; U+FFFF for an
// alef after lam (drawn by the ligature); else the letter's form for its joins, a zero width
// joiner on either side forcing the join. When the letter has no such form, the form without
// the join to the next character, and without forms at all, the letter itself.
OVELIN_API WideChar arabic_contextual_form(WideChar prev, WideChar next, WideChar c);

// Each letter as its contextual presentation form (lam-alef pairs as one ligature), diacritics
// as their isolated forms without breaking the joins, digits as they are; zero width joiners and
// non-joiners are dropped but count as neighbours.
OVELIN_API WideString to_arabic_presentation_forms(const WideString& text);
// Each presentation form as its letters (a ligature's two letters swapped when reverse), other
// characters as they are. Throws the const char* of ArabicPresentationForms::arabic_base_letter
// for a character of the presentation ranges that has no entry.
OVELIN_API WideString from_arabic_presentation_forms(const WideString& text, bool reverse);

// out = value in decimal, its digits as U+0660..0669 for language code 58 and U+06F0..06F9 for
// 78, ASCII for any other code; a minus sign stays "-".
OVELIN_API void localized_number(int language_code, int value, WideString& out);

}  // namespace common
