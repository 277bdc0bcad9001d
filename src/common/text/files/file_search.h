// Finding the toolkit's folders and resource files relative to the host program: the build
// folder, a project's root (marked by the file "loomwork.root"), a file in a folder or its
// ancestors, and a file in a list of folders. The font search and the character-list readers
// look their files up here; every upward walk starts at executable_directory()
// (system_queries.h) or at a given folder and ends at the top of the tree.
//
// A path exists when a status query reports neither an error nor a missing path (files and
// folders alike); a query that fails otherwise throws boost::filesystem::filesystem_error.
#pragma once

#include <boost/filesystem/path.hpp>
#include <string>
#include <vector>

#include "api/ovelin_export.h"

namespace common {

// The nearest folder, from the executable's folder upwards, that holds "bin", "lib" or
// "additional_resources". Throws const char* "error in get_compile_dir, directory not found".
OVELIN_API boost::filesystem::path get_compile_dir();

// The root of the project named name: walking up from the executable's folder, the first of
// folder/"loomwork"/name (when it exists), folder/name (when folder holds "loomwork.root",
// whether or not folder/name exists), folder/"rootfs"/name (when it exists).
// Throws std::string "error, could not find root of " + name.
OVELIN_API boost::filesystem::path find_project_root(const std::string& name);

// The full path of the nearest "loomwork.root" above the executable (the marker file, not its
// folder). Any failure on the way is thrown as const char* "error, could not find root of common".
OVELIN_API boost::filesystem::path root_of_common();

// start/file, or the same file in the nearest ancestor of start that holds it. Throws
// std::string "error in search_file_upwards : file not found \nFile = <file> search path = <start>".
OVELIN_API boost::filesystem::path search_file_upwards(const boost::filesystem::path& file,
                                                       const boost::filesystem::path& start);

// An absolute file is the result when it exists (else its alternative); a relative one is
// looked for in each folder in order, made absolute against the initial working folder, and in
// each folder the file before its alternative. The alternative, used only when
// alternative_extension is not null, is the file with its extension replaced (a leading full
// stop of the given extension optional). Throws std::string "error while searching for file in
// search path \nFile = <file> search path = <each folder as given, then a blank>", followed,
// with an alternative, by "\nnote that the filename <alternative> was also searched.".
OVELIN_API boost::filesystem::path search_file_in_search_path(const boost::filesystem::path& file,
                                                              const std::vector<boost::filesystem::path>& folders,
                                                              const char* alternative_extension);

template <typename FolderIterator>
boost::filesystem::path search_file_in_search_path(const boost::filesystem::path& file, FolderIterator begin,
                                                   FolderIterator end, const char* alternative_extension) {
    return search_file_in_search_path(file, std::vector<boost::filesystem::path>(begin, end), alternative_extension);
}

}  // namespace common
