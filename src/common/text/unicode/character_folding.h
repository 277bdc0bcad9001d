// Character-to-character maps: horizontal punctuation into its vertical presentation forms and
// back, fullwidth, look-alike and accented characters folded onto simple ones, kana swapped
// with their look-alikes, bullets and dashes unified. The glyph choice uses the vertical forms
// for vertical text; the text normalisers chain from_vertical_form, fold_to_ascii and
// fold_bullets. A character a map does not list comes back unchanged. Pure, constant-time or
// logarithmic.
#pragma once

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

// Vertical presentation forms (U+FE17..FE48, the bracket pieces U+23B4..23E1 and the
// private-use U+E0FC, vertical prolonged sound mark) to their horizontal characters: the
// brackets to their fullwidth forms.
OVELIN_API WideChar from_vertical_form(WideChar c);
// Brackets, dashes, ellipses and CJK brackets to their vertical presentation forms.
OVELIN_API WideChar to_vertical_form(WideChar c);
// U+FE17..FE48 outside the combining half marks U+FE20..FE29.
OVELIN_API bool is_vertical_presentation_form(WideChar c);
// c is one that to_vertical_form changes, or U+30FC (whose vertical form is U+E0FC).
OVELIN_API bool has_vertical_form(WideChar c);

// Fullwidth ASCII (U+FF01..FF5E) to ASCII, curly quotes to straight ones, the ideographic space
// to a space.
OVELIN_API WideChar fold_to_ascii(WideChar c);
// Fullwidth digits and Latin letters to ASCII.
OVELIN_API WideChar fold_fullwidth_alnum(WideChar c);
// ASCII U+0021..007E to fullwidth.
OVELIN_API WideChar to_fullwidth(WideChar c);

// Cyrillic letters drawn like Latin ones to those Latin letters.
OVELIN_API WideChar fold_cyrillic_lookalikes(WideChar c);
// Each character through fold_cyrillic_lookalikes; Г, П and Ф (which it keeps) to the Greek Γ, Π, Φ.
OVELIN_API WideString fold_cyrillic_lookalikes_text(const WideString& text);
// Greek letters drawn like Latin ones to those Latin letters.
OVELIN_API WideChar fold_greek_lookalikes(WideChar c);
OVELIN_API WideString fold_greek_lookalikes_text(const WideString& text);
// Latin letters with diacritics to the bare letter (a fixed list; Æ, Ø, Đ, Ł and the like stay).
OVELIN_API WideChar strip_latin_diacritics(WideChar c);
// Small kana to large and back, and the kana drawn like ideographs (カ and ヵ, ケ and ヶ, ロ and 口,
// 力 to ヵ, 才 to オ).
OVELIN_API WideChar swap_kana_lookalike(WideChar c);
// Bullets, stars, dashes, quotes and tildes unified; Arabic-Indic digits to the extended
// Arabic-Indic ones for language code 78, the other way for any other code.
OVELIN_API WideChar fold_bullets(WideChar c, int language_code);

}  // namespace common
