// Arabic presentation-form characters mapped to the letters they show and to their contextual
// form. The glyph choice turns a presentation form into its base letter and a font feature with
// it; the reverse shaping (from_arabic_presentation_forms) and the text normaliser replace
// presentation forms by letters. Built from static rows; only read after construction, so one
// instance may be read from any number of threads.
#pragma once

#include <unordered_map>
#include <utility>

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

class OVELIN_API ArabicPresentationForms {
public:
    // Registers the letter rows, then the lam-alef and heh-hamza ligatures, then the isolated
    // diacritics; a later row replaces an earlier entry of the same character.
    ArabicPresentationForms();

    // The form of a presentation character: 0 isolated, 1 initial, 2 medial, 3 final. Throws
    // std::string "error, arabic character without a presentation form (<decimal code>)" for
    // any other character.
    int arabic_presentation_form(WideChar c) const;
    // The one or two letters a presentation character shows. Throws const char* "error, not a
    // presentation character" for any other character.
    WideString arabic_base_letter(WideChar c) const;

private:
    void add_forms(const WideChar* row, int letter_count);

    std::unordered_map<WideChar, std::pair<WideString, int>> forms_;
};

}  // namespace common
