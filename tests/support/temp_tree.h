// A folder tree of a test's own under the system's temporary folder, removed with everything
// in it when the object goes: the folder searches and file operations are tested inside it,
// never against the machine's own folders.
#pragma once

#include <boost/filesystem.hpp>
#include <fstream>
#include <string>

namespace test_support {

class TempTree {
public:
    TempTree()
        : root_(boost::filesystem::canonical(boost::filesystem::temp_directory_path()) /
                boost::filesystem::unique_path("ovelin-%%%%-%%%%-%%%%")) {
        boost::filesystem::create_directories(root_);
    }
    ~TempTree() {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const boost::filesystem::path& root() const { return root_; }
    boost::filesystem::path operator/(const boost::filesystem::path& relative) const { return root_ / relative; }

    // Creates the folder (with its ancestors) below the root; returns its full path.
    boost::filesystem::path folder(const boost::filesystem::path& relative) const {
        boost::filesystem::create_directories(root_ / relative);
        return root_ / relative;
    }
    // Writes a file below the root, creating its folder; returns its full path.
    boost::filesystem::path file(const boost::filesystem::path& relative, const std::string& content = "") const {
        const auto path = root_ / relative;
        boost::filesystem::create_directories(path.parent_path());
        std::ofstream(path.string(), std::ios::binary) << content;
        return path;
    }

private:
    boost::filesystem::path root_;
};

}  // namespace test_support
