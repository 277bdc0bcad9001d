// The character and string types of the text toolkit, for UTF-8 conversion, folder search,
// the Unicode tables and the font code alike.
//
// A character is one 16-bit UTF-16 code unit (WideChar, char16_t) and text is a string of them
// (WideString, std::u16string). Lengths, indices and table keys count 16-bit units, and a
// surrogate unit is a character of its own: nothing combines a pair, so characters beyond
// U+FFFF lie outside every table, map and predicate. wchar_t is not used, since it is 32 bits
// wide on Linux. Failures reported as wide message texts are thrown as WideString values.
#pragma once

#include <string>

namespace common {

using WideChar = char16_t;
using WideString = std::u16string;

}  // namespace common
