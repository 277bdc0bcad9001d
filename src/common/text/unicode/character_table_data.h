// The static rows of the character tables, generated from the Unicode Character Database into
// common/text/unicode/generated/ by scripts/generate_unicode_tables.py. Read by the table
// classes (ArabicPresentationForms, DecompositionTable, CharacterVariantTable) and the Arabic
// shaping. Not part of the public interface.
//
// A row is a zero-terminated, zero-padded run of 16-bit units whose first unit is its key.
#pragma once

#include <cstddef>

#include "common/text/wide_string.h"

namespace common {
namespace character_table_data {

// Letter, isolated, initial, medial, final form; 0 where the letter has no such form. In the
// order U+0621..U+063A, U+0640, U+0641..U+064A, U+06C0, U+06CC, U+06A9, U+067E, U+0686, U+0698,
// U+06AF.
constexpr std::size_t kArabicLetterRowCount = 44;
extern const WideChar kArabicLetterForms[kArabicLetterRowCount][5];

// Character, then its compatibility normalization.
constexpr std::size_t kDecompositionRowWidth = 20;
extern const WideChar kDecompositionRows[][kDecompositionRowWidth];
extern const std::size_t kDecompositionRowCount;

// CJK character, then up to ten variant characters; keys ascending.
constexpr std::size_t kVariantRowWidth = 12;
extern const WideChar kVariantRows[][kVariantRowWidth];
extern const std::size_t kVariantRowCount;

}  // namespace character_table_data
}  // namespace common
