// Characters mapped to their compatibility normalization (NFKC of the Basic Multilingual
// Plane; four spaces and accents keep their canonical form). The glyph choice tries these
// characters one by one when a font lacks an Arabic character. Built from static rows; only read
// after construction, so one instance may be read from any number of threads.
#pragma once

#include "api/ovelin_export.h"
#include "common/text/unicode/character_string_map.h"
#include "common/text/wide_string.h"

namespace common {

class OVELIN_API DecompositionTable {
public:
    DecompositionTable();

    // The characters c normalizes to; empty when it has no row (it normalizes to itself).
    WideString decompose(WideChar c) const;
    // Sets the entry of row[0] to the rest of the row up to its first 0 unit; an empty row
    // changes nothing.
    void add_entry(const WideString& row);

private:
    CharacterStringMap decompositions_;
};

}  // namespace common
