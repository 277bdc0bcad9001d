// The line reader of the toolkit's resource files (the Unihan variants and the kanji and
// Chinese character lists): the file is opened through the read-only file device and read up to
// each newline byte, the UTF-8 byte order mark removed from the first line. Not part of the
// public interface.
#pragma once

#include <boost/filesystem/path.hpp>
#include <boost/iostreams/stream.hpp>
#include <istream>
#include <string>

#include "common/text/files/easy_file_source.h"

namespace common {

// Calls on_line(line, number) for each line of the file, numbered from 0. Throws the file
// device's std::string "creation of easy_file_sink failed for file: <absolute path>" when the
// file cannot be opened, and whatever on_line throws.
template <typename OnLine>
void for_each_resource_line(const boost::filesystem::path& path, OnLine on_line) {
    boost::iostreams::stream<easy_file_source<char>> in(path, std::ios_base::in);
    std::string line;
    for (int number = 0; std::getline(in, line); ++number) {
        if (number == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        on_line(line, number);
    }
}

}  // namespace common
