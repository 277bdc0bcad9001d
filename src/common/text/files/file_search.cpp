/*
 * Finds folders and files by testing candidate paths for existence. The upward searches share one
 * loop, walk_up, and differ in the test they hand it; that test stores its hit in a captured
 * variable, and a walk without a hit becomes a throw. The public forms run the same walks with an
 * empty stop, mostly from the executable's folder. The search through a folder list stands apart
 * and climbs nowhere.
 */
#include "common/text/files/file_search.h"

#include <boost/filesystem/operations.hpp>

#include "common/text/files/file_search_internal.h"
#include "common/text/files/system_queries.h"
#include "common/text/text_messages.h"

namespace common {

namespace fs = boost::filesystem;

namespace file_search_internal {
namespace {

// Calls visit(folder) for start and each ancestor until visit returns true (the result is then
// in found), stop was visited, or the top was passed.
template <typename Visit>
bool walk_up(const fs::path& start, const fs::path& stop, Visit visit) {
    // The parent of the root folder is the empty path, which ends the loop. A relative start such
    // as "x/y" ends after "x" and does not go on into the working folder. An empty start visits
    // nothing, so the search fails at once.
    for (fs::path folder = start; !folder.empty(); folder = folder.parent_path()) {
        if (visit(folder)) return true;
        // Tested after the visit, so stop itself is searched: from /a/b/c with stop /a the walk
        // tries /a/b/c, /a/b and /a. Paths are compared by their elements, not on disk, so stop
        // must be spelled as the walk spells it.
        if (!stop.empty() && folder == stop) break;
    }
    return false;
}

}  // namespace

fs::path get_compile_dir(const fs::path& start, const fs::path& stop) {
    fs::path found;
    const bool ok = walk_up(start, stop, [&](const fs::path& folder) {
        if (!fs::exists(folder / "bin") && !fs::exists(folder / "lib") && !fs::exists(folder / "additional_resources"))
            return false;
        found = folder;
        return true;
    });
    if (!ok) throw text_messages::kCompileDirectoryNotFound;
    return found;
}

fs::path find_project_root(const std::string& name, const fs::path& start, const fs::path& stop) {
    fs::path found;
    const bool ok = walk_up(start, stop, [&](const fs::path& folder) {
        // The order matters within one folder, but a nearer folder wins over any farther one. For
        // the name "common" in /w the candidates are /w/loomwork/common, then /w/common if the
        // marker is there, then /w/rootfs/common.
        if (fs::exists(folder / "loomwork" / name)) {
            found = folder / "loomwork" / name;
        } else if (fs::exists(folder / "loomwork.root")) {
            // The marker alone decides here: the walk ends with a path that may not exist, and
            // outer folders are not tried.
            found = folder / name;
        } else if (fs::exists(folder / "rootfs" / name)) {
            found = folder / "rootfs" / name;
        } else {
            return false;
        }
        return true;
    });
    if (!ok) throw text_messages::project_root_not_found(name);
    return found;
}

fs::path search_file_upwards(const fs::path& file, const fs::path& start, const fs::path& stop) {
    fs::path found;
    const bool ok = walk_up(start, stop, [&](const fs::path& folder) {
        if (!fs::exists(folder / file)) return false;
        found = folder / file;
        return true;
    });
    if (!ok) throw text_messages::file_not_found_upwards(file.string(), start.string());
    return found;
}

fs::path root_of_common(const fs::path& start, const fs::path& stop) {
    try {
        return search_file_upwards("loomwork.root", start, stop);
    } catch (...) {
        // Replaces whatever was thrown, including a filesystem error from an existence test, so
        // callers have one type to catch.
        throw text_messages::kCommonRootNotFound;
    }
}

}  // namespace file_search_internal

fs::path get_compile_dir() { return file_search_internal::get_compile_dir(executable_directory(), fs::path()); }

fs::path find_project_root(const std::string& name) {
    return file_search_internal::find_project_root(name, executable_directory(), fs::path());
}

fs::path root_of_common() { return file_search_internal::root_of_common(executable_directory(), fs::path()); }

fs::path search_file_upwards(const fs::path& file, const fs::path& start) {
    return file_search_internal::search_file_upwards(file, start, fs::path());
}

fs::path search_file_in_search_path(const fs::path& file, const std::vector<fs::path>& folders,
                                    const char* alternative_extension) {
    fs::path alternative;
    if (alternative_extension != nullptr) {
        alternative = file;
        alternative.replace_extension(alternative_extension);
    }
    const bool has_alternative = alternative_extension != nullptr;
    if (file.is_absolute()) {
        if (fs::exists(file)) return file;
        if (has_alternative && fs::exists(alternative)) return alternative;
    } else {
        for (const fs::path& folder : folders) {
            // The base is the remembered initial folder, so a later change of working folder does
            // not move relative entries.
            const fs::path base = fs::absolute(folder, fs::initial_path());
            if (fs::exists(base / file)) return base / file;
            // Tested inside the loop, so an alternative in an early folder beats the file itself
            // in a later one. For a.txt with "bin" and folders F, G the order is F/a.txt, F/a.bin,
            // G/a.txt, G/a.bin.
            if (has_alternative && fs::exists(base / alternative)) return base / alternative;
        }
    }
    std::vector<std::string> searched;
    for (const fs::path& folder : folders) searched.push_back(folder.string());
    const std::string alternative_name = alternative.string();
    throw text_messages::file_not_in_search_path(file.string(), searched,
                                                 has_alternative ? &alternative_name : nullptr);
}

}  // namespace common
