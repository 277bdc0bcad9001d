// The lines of the kanji and Chinese character lists as their readers take them: trailing white
// space removed, empty lines and "//" comments skipped (and, for the Chinese lists, lines
// starting with a lowercase ASCII letter), the rest decoded from UTF-8. Not part of the public
// interface.
#pragma once

#include <boost/algorithm/string/trim.hpp>
#include <boost/filesystem/path.hpp>
#include <string>

#include "common/text/unicode/resource_lines.h"
#include "common/text/utf8_conversion.h"

namespace common {

// Calls on_line(wide line, number) for each kept line; numbers count every line from 0.
template <typename OnLine>
void for_each_list_line(const boost::filesystem::path& path, bool skip_lowercase, OnLine on_line) {
    for_each_resource_line(path, [&](std::string& line, int number) {
        boost::algorithm::trim_right(line);
        if (line.empty() || line.compare(0, 2, "//") == 0) return;
        if (skip_lowercase && line[0] >= 'a' && line[0] <= 'z') return;
        on_line(decode_utf8(line), number);
    });
}

}  // namespace common
