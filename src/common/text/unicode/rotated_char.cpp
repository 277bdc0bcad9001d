/*
 * Turns characters into records of a 16-bit unit and a rotation flag, and converts records to and
 * from a text notation. The stream operator writes that notation as UTF-8, and the string
 * conversion goes through it; to_wstring and the parser work on 16-bit units instead.
 */
#include "common/text/unicode/rotated_char.h"

#include <boost/lexical_cast.hpp>

#include "common/text/text_messages.h"
#include "common/text/unicode/character_classes.h"
#include "common/text/utf8_conversion.h"

namespace common {
namespace {

const WideString kOpening = u"rotated(";

bool rotated_as_it_is(WideChar c) {
    switch (c) {
        case 0x0028:
        case 0x0029:
        case 0x005B:
        case 0x005D:
        case 0x005F:
        case 0x007B:
        case 0x007D:
        case 0x2013:
        case 0x2014:
        case 0x2025:
        case 0x2026:
        case 0x30FC: return true;
        // The two ranges leave out U+3012 and U+3013, which lie between the CJK brackets but are
        // symbols, not brackets.
        default: return is_latin_alnum(c) || (c >= 0x3008 && c <= 0x3011) || (c >= 0x3014 && c <= 0x3017);
    }
}

WideChar ascii_bracket_of(WideChar c) {
    switch (c) {
        case 0xFE59:
        case 0xFF08: return 0x0028;
        case 0xFE5A:
        case 0xFF09: return 0x0029;
        case 0xFF3B: return 0x005B;
        case 0xFF3D: return 0x005D;
        case 0xFF5B: return 0x007B;
        case 0xFF5D: return 0x007D;
        // 0 tells to_rotated_char that c has no ASCII bracket form.
        default: return 0;
    }
}

}  // namespace

// The three vertical forms count although their flag is clear: to_rotated_char returns them with
// rotated false.
bool RotatedChar::is_drawn_rotated() const { return rotated || (character >= 0xFE10 && character <= 0xFE12); }

bool operator==(const RotatedChar& a, const RotatedChar& b) {
    return a.character == b.character && a.rotated == b.rotated;
}

RotatedChar::operator std::string() const { return boost::lexical_cast<std::string>(*this); }

RotatedChar to_rotated_char(WideChar c) {
    if (rotated_as_it_is(c)) return {c, true};
    const WideChar bracket = ascii_bracket_of(c);
    if (bracket != 0) return {bracket, true};
    return {c, false};
}

std::ostream& operator<<(std::ostream& out, const RotatedChar& r) {
    if (r.rotated) out << "rotated(";
    out << encode_utf8(r.character);
    if (r.rotated) out << ")";
    return out;
}

WideString to_wstring(const RotatedChar& r) {
    if (!r.rotated) return WideString(1, r.character);
    return kOpening + r.character + u")";
}

std::vector<RotatedChar> parse_rotated_text(const WideString& text) {
    std::vector<RotatedChar> result;
    std::size_t p = 0;
    while (p < text.size()) {
        // compare shortens the range at the end of the text, so a cut-off "rotated" there does not
        // match and is read as upright characters.
        if (text.compare(p, kOpening.size(), kOpening) == 0) {
            const std::size_t at = p + kOpening.size();
            // The length is tested before text[at + 1] is read. For "rotated(A)" at p = 0, at is 8
            // and p moves on to 10. The enclosed character may itself be a parenthesis:
            // "rotated())" gives a rotated ")".
            if (at + 1 >= text.size() || text[at + 1] != u')') throw text_messages::unmatched_parenthesis(text);
            result.push_back({text[at], true});
            p = at + 2;
        } else {
            result.push_back({text[p], false});
            ++p;
        }
    }
    return result;
}

}  // namespace common
