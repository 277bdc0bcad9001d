// Conversion between UTF-8 byte strings and wide text (16-bit units, common/text/wide_string.h).
//
// Resource files, font keys and file names meet the toolkit's wide text here. Only sequences of
// one to three bytes are converted: a four-byte sequence decodes to U+FFFD, and the encoder
// writes each surrogate unit as a three-byte sequence of its own, so text beyond U+FFFF comes
// back from an encode and a decode as its pair of surrogate units. No state; safe from any thread.
#pragma once

#include <cstddef>
#include <string>

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

// Decodes the character that starts at bytes, of which available are readable. Returns the
// bytes consumed, 1 to 3, with the unit written; 0 for an invalid sequence (a continuation or
// 0xF8..0xFF lead byte, a missing continuation byte, a sequence cut short, an overlong form, or
// nothing available). A four-byte lead byte gives U+FFFD and 4 without reading further bytes,
// however few are available. Surrogate values D800..DFFF decode as they are.
OVELIN_API int decode_utf8_char(const char* bytes, WideChar& unit, std::size_t available);

// Appends the decoded text to out. Throws std::string("The string you want to decode does not fit
// with utf8 norm") at the first invalid sequence; the units decoded before it stay appended.
OVELIN_API void decode_utf8(const std::string& text, WideString& out);
OVELIN_API WideString decode_utf8(const std::string& text);

// Writes the one to three bytes of the unit and a terminating zero byte; returns buffer.
OVELIN_API char* encode_utf8_char(WideChar unit, char (&buffer)[4]);

// Appends the encoding of every unit (a unit 0 appends nothing), then checks that out, up to
// its first zero byte, has the structure of UTF-8. A failed check (out held malformed bytes
// before the call) does not throw: a report goes to standard output and out stays as built.
OVELIN_API void encode_utf8(const WideString& text, std::string& out);
OVELIN_API std::string encode_utf8(const WideString& text);
// The encoding of one unit; empty for the unit 0.
OVELIN_API std::string encode_utf8(WideChar unit);

// The unit of the first character of [begin, end); later bytes are ignored.
// Throws const char*: "trying to converting a string from utf-8 to raw unicode - but string is
// empty" for an empty range, "... - but string is not proper utf-8" for an invalid first character.
OVELIN_API WideChar utf8_to_code_point(const char* begin, const char* end);

// The unit of the character that holds the byte at index: decoding is tried at index, then at
// index - 1, - 2 and - 3 (never before the text, nor at or past its end); the first success
// wins, and 0 means none succeeded.
OVELIN_API WideChar utf8_code_point_at(const std::string& text, std::size_t index);

}  // namespace common
