// A read-only file device for boost::iostreams::stream: the toolkit's resource files (Unihan
// variants, kanji and Chinese character lists) are read line by line through
// boost::iostreams::stream<common::easy_file_source<char>>. Copies of a device share one open
// file, closed when the last copy goes; they are not to be read from several threads at once.
#pragma once

#include <boost/filesystem/path.hpp>
#include <boost/iostreams/categories.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdio>
#include <ios>

#include "api/ovelin_export.h"

namespace common {

// Owns one C file handle (null when no file is open) and closes it on destruction.
struct OVELIN_API FileAutoClose {
    FileAutoClose() = default;
    explicit FileAutoClose(std::FILE* handle) : file(handle) {}
    FileAutoClose(const FileAutoClose&) = delete;
    FileAutoClose& operator=(const FileAutoClose&) = delete;
    ~FileAutoClose();

    std::FILE* file = nullptr;
};

// Opens a regular file for reading with the C runtime's mode text ("r" or "rb"), other readers
// and writers not locked out. Null when the file cannot be opened or is not a regular file
// (a folder, a device).
OVELIN_API std::FILE* open_file(const boost::filesystem::path& path, const char* mode);

template <typename Ch>
class easy_file_source;

template <>
class OVELIN_API easy_file_source<char> {
public:
    using char_type = char;
    using category = boost::iostreams::source_tag;

    // Opens as open() does.
    easy_file_source(const boost::filesystem::path& path, std::ios_base::openmode mode);

    // Replaces the device's file by the given one, made absolute against the initial working
    // folder; std::ios_base::binary selects "rb", else "r". Throws const char* "ifstream can not
    // be used to write files, please use ofstream instead." for a mode with std::ios_base::out
    // (the device keeps its file); std::string "creation of easy_file_sink failed for file: "
    // followed by the absolute path when the file cannot be opened (the device then has none).
    void open(const boost::filesystem::path& path, std::ios_base::openmode mode);

    // Up to count bytes into buffer; the number read, or -1 at the end of the file (also for a
    // read error and for a device without a file).
    std::streamsize read(char* buffer, std::streamsize count);

private:
    boost::shared_ptr<FileAutoClose> file_;
};

}  // namespace common
