/*
 * Converts in both directions through two single-character functions, decode_utf8_char and
 * encode_utf8_char, which the string functions call in a loop. Decoding moves forward by the
 * number of bytes consumed and takes zero as failure; callers turn that into an exception or, in
 * utf8_code_point_at, into a try one byte earlier. Encoding appends unit by unit, then scans the
 * whole target string, including what it held before.
 */
#include "common/text/utf8_conversion.h"

#include <algorithm>
#include <iostream>

#include "common/text/text_messages.h"

namespace common {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Appends the bytes of each unit up to their terminating zero, so a unit 0 appends nothing.
void append_units(const WideString& text, std::string& out) {
    char buffer[4];
    for (const WideChar unit : text) out += encode_utf8_char(unit, buffer);
}

// Lead and continuation bytes in order, no sequence open at the end; overlong forms and
// surrogates are not looked at. The text ends at its first zero byte.
bool has_utf8_structure(const std::string& text) {
    // Continuation bytes still owed to the open sequence: E4 B8 8E takes it through 2, 1, 0.
    int pending = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Stopping here keeps pending as it is, so a zero byte inside a sequence, as in E4 00,
        // still gives false.
        if (byte == 0) break;
        // Tested before the lead-byte ranges, so that an ASCII or lead byte inside an open
        // sequence fails instead of starting a new one.
        if (pending > 0) {
            if (!is_continuation(byte)) return false;
            --pending;
        } else if (byte < 0x80) {
            continue;
        } else if (byte >= 0xC0 && byte <= 0xDF) {
            pending = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            pending = 2;
        } else if (byte >= 0xF0 && byte <= 0xF7) {
            pending = 3;
        } else {
            return false;
        }
    }
    return pending == 0;
}

// One narrow report: the input as UTF-8, its units, then the bytes of the output.
void report_malformed_output(const WideString& text, const std::string& out) {
    std::string input;
    append_units(text, input);
    std::ostream& os = std::cout;
    os << text_messages::kEncodeReportHeading << input << std::endl;
    for (const WideChar unit : text) os << static_cast<unsigned>(unit) << std::endl;
    os << text_messages::kEncodeReportSeparator << std::endl;
    // The inner cast keeps bytes from 0x80 up positive where char is signed: E4 prints as 228, not
    // as a huge number.
    for (const char c : out) os << static_cast<unsigned>(static_cast<unsigned char>(c)) << std::endl;
}

}  // namespace

// E4 B8 8E gives 0x4000 | 0xE00 | 0x0E = U+4E0E. On a return of 0 the unit is not written.
int decode_utf8_char(const char* bytes, WideChar& unit, std::size_t available) {
    if (available == 0) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (b[0] < 0x80) {
        unit = b[0];
        return 1;
    }
    if ((b[0] & 0xE0) == 0xC0) {
        if (available < 2 || !is_continuation(b[1])) return 0;
        const unsigned value = ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
        // Rejects overlong forms: C1 BF would give 0x7F, which belongs in one byte.
        if (value < 0x80) return 0;
        unit = static_cast<WideChar>(value);
        return 2;
    }
    if ((b[0] & 0xF0) == 0xE0) {
        if (available < 3 || !is_continuation(b[1]) || !is_continuation(b[2])) return 0;
        const unsigned value = ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
        // The same rule for three bytes: E0 9F BF would give 0x7FF, which fits in two.
        if (value < 0x800) return 0;
        unit = static_cast<WideChar>(value);
        return 3;
    }
    if ((b[0] & 0xF8) == 0xF0) {
        unit = 0xFFFD;
        return 4;
    }
    return 0;
}

void decode_utf8(const std::string& text, WideString& out) {
    std::size_t position = 0;
    // A four-byte lead near the end can carry position past size(), so the loop has to compare
    // with < and not with !=.
    while (position < text.size()) {
        WideChar unit = 0;
        const std::size_t remaining = std::min<std::size_t>(text.size() - position, 4);
        const int consumed = decode_utf8_char(text.data() + position, unit, remaining);
        if (consumed == 0) throw std::string(text_messages::kMalformedUtf8);
        out += unit;
        position += static_cast<std::size_t>(consumed);
    }
}

WideString decode_utf8(const std::string& text) {
    WideString out;
    decode_utf8(text, out);
    return out;
}

// The inverse of decode_utf8_char: U+4E0E becomes E4 B8 8E, six bits to each continuation byte.
// Three bytes and the zero fill the buffer exactly.
char* encode_utf8_char(WideChar unit, char (&buffer)[4]) {
    const unsigned u = unit;
    if (u < 0x80) {
        buffer[0] = static_cast<char>(u);
        buffer[1] = 0;
    } else if (u < 0x800) {
        buffer[0] = static_cast<char>(0xC0 | (u >> 6));
        buffer[1] = static_cast<char>(0x80 | (u & 0x3F));
        buffer[2] = 0;
    } else {
        buffer[0] = static_cast<char>(0xE0 | (u >> 12));
        buffer[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        buffer[2] = static_cast<char>(0x80 | (u & 0x3F));
        buffer[3] = 0;
    }
    return buffer;
}

// The check starts at the beginning of out each time, so appending many short texts to one growing
// string costs quadratic time.
void encode_utf8(const WideString& text, std::string& out) {
    append_units(text, out);
    if (!has_utf8_structure(out)) report_malformed_output(text, out);
}

std::string encode_utf8(const WideString& text) {
    std::string out;
    encode_utf8(text, out);
    return out;
}

std::string encode_utf8(WideChar unit) { return encode_utf8(WideString(1, unit)); }

WideChar utf8_to_code_point(const char* begin, const char* end) {
    // Both throws here are caught as const char*, unlike the std::string of decode_utf8, so a
    // handler for one misses the other.
    if (begin == end) throw text_messages::kEmptyUtf8Character;
    WideChar unit = 0;
    if (decode_utf8_char(begin, unit, static_cast<std::size_t>(end - begin)) == 0)
        throw text_messages::kMalformedUtf8Character;
    return unit;
}

WideChar utf8_code_point_at(const std::string& text, std::size_t index) {
    // In E4 B8 8E, index 2 fails at 8E and B8, then succeeds at E4. Three steps back also reach
    // the lead of a four-byte sequence. The test back <= index keeps the unsigned subtraction from
    // wrapping.
    for (std::size_t back = 0; back <= 3 && back <= index; ++back) {
        const std::size_t position = index - back;
        if (position >= text.size()) continue;
        WideChar unit = 0;
        if (decode_utf8_char(text.data() + position, unit, text.size() - position) != 0) return unit;
    }
    // A zero byte in the text also decodes to 0, so the result alone does not tell the two cases
    // apart.
    return 0;
}

}  // namespace common
