// Characters set rotated by a quarter turn in vertical text (Latin letters and digits,
// brackets, dashes), and their plain-text notation, in which a rotated character c is written
// "rotated(" c ")". For callers outside the library: nothing in it uses them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

struct OVELIN_API RotatedChar {
    WideChar character = 0;
    bool rotated = false;

    // rotated, or one of the vertical comma, ideographic comma and full stop U+FE10..FE12.
    bool is_drawn_rotated() const;
    // The text operator<< writes.
    explicit operator std::string() const;
};

static_assert(sizeof(RotatedChar) == 4, "RotatedChar: a 16-bit character, then the flag");

OVELIN_API bool operator==(const RotatedChar& a, const RotatedChar& b);

// Latin letters and digits, ASCII and CJK brackets, dashes, ellipses and the prolonged sound mark
// are rotated as they are; fullwidth and small brackets are rotated as their ASCII forms; every
// other character is kept upright.
OVELIN_API RotatedChar to_rotated_char(WideChar c);

// Writes "rotated(" UTF-8 ")" for a rotated character, the UTF-8 alone otherwise.
OVELIN_API std::ostream& operator<<(std::ostream& out, const RotatedChar& r);
// The same notation in wide text.
OVELIN_API WideString to_wstring(const RotatedChar& r);

// The records of a text in that notation. Throws WideString "error : unmatched parenthesis while
// reading string : " followed by the text when a "rotated(" is not followed by one character
// and ")".
OVELIN_API std::vector<RotatedChar> parse_rotated_text(const WideString& text);

}  // namespace common
