// Precomposed Hangul syllables (U+AC00..D7A3) split into their initial consonant, vowel and
// optional final consonant and composed back by the Unicode arithmetic, each part named by its
// compatibility jamo, and the syllables that look like a given one because one jamo is easily
// taken for another. For callers outside the library: nothing in it uses them.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

struct OVELIN_API HangulSyllable {
    // initial 0..18, medial 0..20, final 0..27 (0: none), in the Unicode composition order.
    HangulSyllable(std::int32_t initial, std::int16_t medial, std::int16_t final);
    // The indices of a precomposed syllable. Throws std::string "error, not a hangul syllable
    // (<decimal code>)" for a character outside U+AC00..D7A3.
    explicit HangulSyllable(WideChar syllable);

    // 0xAC00 + (initial * 21 + medial) * 28 + final, modulo 65536.
    WideChar compose() const;
    // Compatibility jamo (U+3131..3163) of each part; 0 for no final consonant and for an index
    // outside its range.
    WideChar initial_jamo() const;
    WideChar medial_jamo() const;
    WideChar final_jamo() const;

    std::int32_t initial;
    std::int32_t medial;
    std::int32_t final;
};

static_assert(sizeof(HangulSyllable) == 12, "HangulSyllable: three 32-bit indices");

OVELIN_API bool operator==(const HangulSyllable& a, const HangulSyllable& b);

// One record for each index that is easily misread, in the order initial, medial, final:
// ㅈ as ㅊ; ㅏ as ㅓ, ㅐ as ㅔ and back, ㅡ as ㅗ and ㅜ, ㅣ as ㅏ and ㅓ; ㄻ as ㄼ, ㅁ as ㅂ, ㅈ as ㅊ.
OVELIN_API std::vector<HangulSyllable> hangul_lookalikes(const HangulSyllable& h);
// The look-alikes of a syllable, composed; empty for a character that is not a syllable.
OVELIN_API std::vector<WideChar> hangul_lookalike_syllables(WideChar syllable);

}  // namespace common
