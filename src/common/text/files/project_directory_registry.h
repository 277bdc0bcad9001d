// Project names mapped to folders, so that code can ask for the resource folder of a project
// (the project common, or Voxtrel for the fonts) without knowing where it lies. Two process-wide
// registries: project roots, and the folders under which test results are written. Nothing in
// the library registers a project; the code using the toolkit does, before asking.
//
// Every registration and lookup holds the registry's mutex, so threads may register and look up
// at once. An entry, once made, is never replaced or removed.
#pragma once

#include <boost/filesystem/path.hpp>
#include <string>
#include <unordered_map>

#include "api/ovelin_export.h"
#include "platform/mutex.h"

namespace common {

class OVELIN_API ProjectDirectoryRegistry {
public:
    // Enters name with its folder unless the name is present; true when it was entered.
    bool add(const std::string& name, const boost::filesystem::path& folder);
    // The folder of name. Throws std::string "The roor directory of the project <name> , has not
    // been initialized" when the name was never entered.
    boost::filesystem::path folder_of(const std::string& name) const;

private:
    mutable platform::Mutex mutex_;
    std::unordered_map<std::string, boost::filesystem::path> folders_;
};

// The process-wide registries, built on first use.
OVELIN_API ProjectDirectoryRegistry& project_root_registry();
OVELIN_API ProjectDirectoryRegistry& project_results_registry();

// Enters the project's root, and its results root (the root itself when results_root is empty);
// a name already present keeps its first folders.
OVELIN_API void register_project(const std::string& name, const boost::filesystem::path& root,
                                 const boost::filesystem::path& results_root);

// The lookups throw the registration failure of folder_of for an unregistered name.
OVELIN_API boost::filesystem::path root_directory(const std::string& name);
// root/(name + "_resources") when it exists, else root/"resources" when it exists. Otherwise
// throws std::string "The resource directory of the project <name> was not found in location <root>".
OVELIN_API boost::filesystem::path resource_directory(const std::string& name);
// root/"test_datas", existing or not.
OVELIN_API boost::filesystem::path test_data_directory(const std::string& name);
// results root/"test_results", existing or not.
OVELIN_API boost::filesystem::path test_results_directory(const std::string& name);

}  // namespace common
