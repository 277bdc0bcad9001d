/*
 * Loads the static variant rows into a character-to-string map on construction, then answers
 * look-ups from it and lets callers add rows.
 */
#include "common/text/unicode/character_variant_table.h"

#include "common/text/unicode/character_table_data.h"

namespace common {

CharacterVariantTable::CharacterVariantTable() {
    using namespace character_table_data;
    variants_.reserve(kVariantRowCount);
    for (std::size_t i = 0; i < kVariantRowCount; ++i) variants_.set_row(kVariantRows[i], kVariantRowWidth);
}

WideString CharacterVariantTable::variants_of(WideChar c) const { return variants_.find(c); }

// Replaces the variants of row[0]; a one-character row leaves it none.
void CharacterVariantTable::add_entry(const WideString& row) { variants_.set_row(row.data(), row.size()); }

}  // namespace common
