// CJK characters mapped to the characters that are variant forms of them (traditional,
// simplified and same-character variants, and the kana marks written for ideographs). The font
// holder owns one, to refuse a font that draws a character and one of its variants alike.
// Built from static rows; only read after construction, so one instance may be read from any
// number of threads.
#pragma once

#include "api/ovelin_export.h"
#include "common/text/unicode/character_string_map.h"
#include "common/text/wide_string.h"

namespace common {

class OVELIN_API CharacterVariantTable {
public:
    CharacterVariantTable();

    // The variants of c in ascending order; empty when it has none. Symmetric: each variant
    // lists c among its own.
    WideString variants_of(WideChar c) const;
    // Sets the entry of row[0] to the rest of the row up to its first 0 unit; an empty row
    // changes nothing.
    void add_entry(const WideString& row);

private:
    CharacterStringMap variants_;
};

}  // namespace common
