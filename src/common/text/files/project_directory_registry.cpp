/*
 * Keeps project folders in two separate name tables and builds resource and test paths from them.
 * Registration writes to both tables; the root, resource and test data lookups read the first, the
 * test results lookup the second. Each table has its own mutex, held for a single map access and
 * not during the file system queries.
 */
#include "common/text/files/project_directory_registry.h"

#include <boost/filesystem/operations.hpp>

#include "common/text/text_messages.h"

namespace common {

namespace fs = boost::filesystem;

bool ProjectDirectoryRegistry::add(const std::string& name, const fs::path& folder) {
    const platform::MutexLock lock(mutex_);
    // emplace leaves a present entry alone, and its second value tells whether the name was new.
    return folders_.emplace(name, folder).second;
}

fs::path ProjectDirectoryRegistry::folder_of(const std::string& name) const {
    const platform::MutexLock lock(mutex_);
    const auto entry = folders_.find(name);
    if (entry == folders_.end()) throw text_messages::project_not_registered(name);
    // The path is copied out while the lock is still held, so the caller holds no reference into
    // the map.
    return entry->second;
}

ProjectDirectoryRegistry& project_root_registry() {
    static ProjectDirectoryRegistry registry;
    return registry;
}

ProjectDirectoryRegistry& project_results_registry() {
    static ProjectDirectoryRegistry registry;
    return registry;
}

void register_project(const std::string& name, const fs::path& root, const fs::path& results_root) {
    project_root_registry().add(name, root);
    // Each table decides for itself: a name known to one keeps its folder there and can still be
    // entered in the other.
    project_results_registry().add(name, results_root.empty() ? root : results_root);
}

fs::path root_directory(const std::string& name) { return project_root_registry().folder_of(name); }

fs::path resource_directory(const std::string& name) {
    const fs::path root = project_root_registry().folder_of(name);
    const fs::path own = root / (name + "_resources");
    // The project's own folder wins over the shared one: for "common" that is
    // root/common_resources before root/resources.
    if (fs::exists(own)) return own;
    const fs::path shared = root / "resources";
    if (fs::exists(shared)) return shared;
    throw text_messages::resource_directory_not_found(name, root.string());
}

fs::path test_data_directory(const std::string& name) { return project_root_registry().folder_of(name) / "test_datas"; }

fs::path test_results_directory(const std::string& name) {
    return project_results_registry().folder_of(name) / "test_results";
}

}  // namespace common
