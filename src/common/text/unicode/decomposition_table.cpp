/*
 * Copies a static block of equally wide rows into a character map at construction, so a later
 * lookup is one map query; a row added afterwards takes the same set_row path.
 */
#include "common/text/unicode/decomposition_table.h"

#include "common/text/unicode/character_table_data.h"

namespace common {

DecompositionTable::DecompositionTable() {
    using namespace character_table_data;
    decompositions_.reserve(kDecompositionRowCount);
    for (std::size_t i = 0; i < kDecompositionRowCount; ++i)
        decompositions_.set_row(kDecompositionRows[i], kDecompositionRowWidth);
}

WideString DecompositionTable::decompose(WideChar c) const { return decompositions_.find(c); }

void DecompositionTable::add_entry(const WideString& row) { decompositions_.set_row(row.data(), row.size()); }

}  // namespace common
