#include "common/text/unicode/unihan_z_variant_table.h"

#include <algorithm>

#include "common/text/unicode/resource_lines.h"
#include "common/text/utf8_conversion.h"

namespace common {
namespace {

int hex_digit(WideChar c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The hexadecimal number at the start of [begin, end), read up to the first unit that is no
// digit; false without a digit. Values beyond 0x10FFFF are held at 0x110000.
bool read_hex(WideString::const_iterator begin, WideString::const_iterator end, unsigned& value) {
    value = 0;
    auto p = begin;
    for (; p != end && hex_digit(*p) >= 0; ++p)
        value = std::min(value * 16 + static_cast<unsigned>(hex_digit(*p)), 0x110000u);
    return p != begin;
}

}  // namespace

UnihanZVariantTable::UnihanZVariantTable(const boost::filesystem::path& path) { load(path); }

void UnihanZVariantTable::load(const boost::filesystem::path& path) {
    for_each_resource_line(path, [this](const std::string& line, int) {
        if (line.empty() || line[0] == '#') return;
        parse_line(decode_utf8(line));
    });
}

void UnihanZVariantTable::parse_line(const WideString& line) {
    if (line.size() < 2 || line[0] != u'U' || line[1] != u'+') return;
    const std::size_t first_tab = line.find(u'\t', 2);
    unsigned code = 0;
    if (!read_hex(line.begin() + 2, first_tab == WideString::npos ? line.end() : line.begin() + first_tab, code))
        return;
    if (first_tab == WideString::npos) return;
    const std::size_t second_tab = line.find(u'\t', first_tab + 1);
    if (line.compare(first_tab + 1, second_tab == WideString::npos ? WideString::npos : second_tab - first_tab - 1,
                     u"kZVariant") != 0)
        return;
    // The value starts after the TAB, the U and the plus sign.
    if (second_tab == WideString::npos || second_tab + 3 > line.size()) return;
    unsigned value = 0;
    if (!read_hex(line.begin() + static_cast<std::ptrdiff_t>(second_tab + 3), line.end(), value)) return;
    if (code <= 0xFFFF && value <= 0xFFFF) variants_[static_cast<WideChar>(code)] = static_cast<WideChar>(value);
}

WideChar UnihanZVariantTable::z_variant(WideChar c) const {
    const auto found = variants_.find(c);
    return found != variants_.end() ? found->second : c;
}

WideChar UnihanZVariantTable::canonical(WideChar c) const { return std::min(c, z_variant(c)); }

}  // namespace common
