/*
 * Creates a folder after its missing ancestors, topmost first, and finds an unused file name by
 * numbering; failures are thrown as values built by text_messages.
 */
#include "common/text/files/directory_creation.h"

#include <boost/filesystem/operations.hpp>
#include <string>

#include "common/text/text_messages.h"
#include "platform/mutex.h"

namespace common {

namespace fs = boost::filesystem;

namespace {

platform::Mutex& creation_mutex() {
    static platform::Mutex mutex;
    return mutex;
}

}  // namespace

void create_directories_recursively(const fs::path& folder) {
    if (folder.empty() || fs::exists(folder)) return;
    const fs::path parent = folder.parent_path();
    if (parent == folder) throw text_messages::creation_root_missing(folder.string());
    // For a one-part relative path the parent is empty, and the recursive call returns at once.
    if (!fs::exists(parent)) {
        try {
            create_directories_recursively(parent);
        } catch (const std::string& failure) {
            throw text_messages::creation_failed_below(folder.string(), failure);
        }
    }
    // Taken only after the recursion has returned, so a thread never locks the mutex twice.
    const platform::MutexLock lock(creation_mutex());
    // Another thread may have created the folder since the first test.
    if (fs::exists(folder)) return;
    try {
        fs::create_directory(folder);
    } catch (const fs::filesystem_error& error) {
        throw text_messages::directory_not_created(folder.string(), error.what());
    }
}

fs::path uniquify_filename(const fs::path& path) {
    if (!fs::exists(path)) return path;
    const fs::path parent = path.parent_path();
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    for (int n = 1; n <= 9999; ++n) {
        // The number goes before the last extension only: a/b.tar.gz gives a/b.tar.1.gz first.
        const fs::path candidate = parent / (stem + "." + std::to_string(n) + extension);
        if (!fs::exists(candidate)) return candidate;
    }
    throw text_messages::too_many_files(path.string());
}

}  // namespace common
