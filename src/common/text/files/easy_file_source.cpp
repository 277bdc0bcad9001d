/*
 * Gives a Boost.Iostreams source its bytes from a C file handle. Opening builds a fresh owner,
 * fills it and hands it to the device, and reading draws on that handle. The owner's destructor
 * closes the file.
 */
#include "common/text/files/easy_file_source.h"

#include <sys/stat.h>

#include <boost/filesystem/operations.hpp>
#include <boost/make_shared.hpp>
#include <string>

#include "common/text/text_messages.h"

namespace common {

namespace fs = boost::filesystem;

FileAutoClose::~FileAutoClose() {
    if (file != nullptr) std::fclose(file);
}

std::FILE* open_file(const fs::path& path, const char* mode) {
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr) return nullptr;
    struct stat info;
    // The check asks the opened handle, not the path, so it describes the very file that will be
    // read; fopen with "r" can succeed on a folder.
    if (::fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

easy_file_source<char>::easy_file_source(const fs::path& path, std::ios_base::openmode mode) { open(path, mode); }

void easy_file_source<char>::open(const fs::path& path, std::ios_base::openmode mode) {
    if (mode & std::ios_base::out) throw text_messages::kSourceOpenedForWriting;
    const char* mode_text = (mode & std::ios_base::binary) ? "rb" : "r";
    const fs::path absolute = fs::absolute(path, fs::initial_path());
    const auto opened = boost::make_shared<FileAutoClose>();
    opened->file = open_file(absolute, mode_text);
    // Stored before the check, so a failure leaves the device without a file. Copies made earlier
    // keep the old one.
    file_ = opened;
    if (file_->file == nullptr) throw text_messages::file_not_opened(absolute.string());
}

std::streamsize easy_file_source<char>::read(char* buffer, std::streamsize count) {
    if (count <= 0) return 0;
    if (!file_ || file_->file == nullptr) return -1;
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(count), file_->file);
    // A short read is returned as it is: with 10 bytes left and count 4096, this call gives 10 and
    // the next -1.
    return got == 0 ? -1 : static_cast<std::streamsize>(got);
}

}  // namespace common
