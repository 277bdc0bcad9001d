// The upward walks of file_search.h over an explicit start and stop folder, so that a walk
// can be confined to a tree (the tests use their own trees). Not part of the public interface.
//
// A walk visits start and its ancestors in turn and ends after stop (when stop is one of them)
// or after the top of the tree (when stop is empty or not on the way).
#pragma once

#include <boost/filesystem/path.hpp>
#include <string>

namespace common {
namespace file_search_internal {

boost::filesystem::path get_compile_dir(const boost::filesystem::path& start, const boost::filesystem::path& stop);
boost::filesystem::path find_project_root(const std::string& name, const boost::filesystem::path& start,
                                          const boost::filesystem::path& stop);
boost::filesystem::path search_file_upwards(const boost::filesystem::path& file, const boost::filesystem::path& start,
                                            const boost::filesystem::path& stop);
boost::filesystem::path root_of_common(const boost::filesystem::path& start, const boost::filesystem::path& stop);

}  // namespace file_search_internal
}  // namespace common
