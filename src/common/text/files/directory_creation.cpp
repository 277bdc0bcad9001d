#include "common/text/files/directory_creation.h"

#include <boost/filesystem/operations.hpp>
#include <string>

#include "platform/mutex.h"

namespace common {

namespace fs = boost::filesystem;

namespace {

platform::Mutex& creation_mutex() {
    static platform::Mutex mutex;
    return mutex;
}

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

void create_directories_recursively(const fs::path& folder) {
    if (folder.empty() || fs::exists(folder)) return;
    const fs::path parent = folder.parent_path();
    if (parent == folder) throw "could not create: " + quoted(folder) + " root does not exist";
    if (!fs::exists(parent)) {
        try {
            create_directories_recursively(parent);
        } catch (const std::string& failure) {
            throw "while creating: " + quoted(folder) + "\n" + failure;
        }
    }
    const platform::MutexLock lock(creation_mutex());
    if (fs::exists(folder)) return;
    try {
        fs::create_directory(folder);
    } catch (const fs::filesystem_error& error) {
        throw "error while creating directory " + folder.string() + "\n" + error.what();
    }
}

fs::path uniquify_filename(const fs::path& path) {
    if (!fs::exists(path)) return path;
    const fs::path parent = path.parent_path();
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    for (int n = 1; n <= 9999; ++n) {
        const fs::path candidate = parent / (stem + "." + std::to_string(n) + extension);
        if (!fs::exists(candidate)) return candidate;
    }
    throw "could not uniquify " + path.string() + " too many files already";
}

}  // namespace common
