/*
 * Exercises recursive folder creation and the search for an unused filename against temporary
 * trees on the real file system. Tests build the starting files through TempTree, call the
 * function, then look at the disk, at the returned path or at the whole text of the thrown string.
 */
#include "common/text/files/directory_creation.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_tree.h"
#include "support/thrown_message.h"

namespace {

namespace fs = boost::filesystem;
using test_support::TempTree;
using test_support::thrown_string;

TEST(CreateDirectories, EmptyOrExistingPathIsLeftAlone) {
    TempTree tree;
    // The file inside the existing folder shows that the folder is neither emptied nor made anew.
    tree.file("a/keep.txt", "x");
    EXPECT_NO_THROW(common::create_directories_recursively(fs::path()));
    EXPECT_NO_THROW(common::create_directories_recursively(tree / "a"));
    EXPECT_TRUE(fs::exists(tree / "a/keep.txt"));
}

TEST(CreateDirectories, MakesEveryMissingFolder) {
    TempTree tree;
    tree.folder("a");
    common::create_directories_recursively(tree / "a/b/c");
    EXPECT_TRUE(fs::is_directory(tree / "a/b"));
    EXPECT_TRUE(fs::is_directory(tree / "a/b/c"));
}

// A regular file stands where a folder must be made: its first child cannot be created.
TEST(CreateDirectories, FailureNamesEveryFolderOutermostFirst) {
    TempTree tree;
    const fs::path blocker = tree.file("blocker");
    // Three levels are missing below a regular file, so creation first fails at x. The levels y
    // and z, which wait for it, each put their own line in front of the error text.
    const fs::path target = blocker / "x/y/z";
    const std::string message = thrown_string([&] { common::create_directories_recursively(target); });
    const std::string expected_head = "while creating: \"" + target.string() + "\"\n" + "while creating: \"" +
                                      (blocker / "x/y").string() + "\"\n" + "error while creating directory " +
                                      (blocker / "x").string() + "\n";
    ASSERT_EQ(message.substr(0, expected_head.size()), expected_head);
    EXPECT_GT(message.size(), expected_head.size());  // the system's description follows
}

TEST(UniquifyFilename, FreePathUnchanged) {
    TempTree tree;
    EXPECT_EQ(common::uniquify_filename(tree / "report.txt"), tree / "report.txt");
}

TEST(UniquifyFilename, FirstFreeNumberBeforeTheExtension) {
    TempTree tree;
    tree.file("report.txt");
    tree.file("report.1.txt");
    // Number 3 is taken and 2 is not, so the search has to stop at the gap instead of counting on
    // from the highest number.
    tree.file("report.3.txt");
    tree.file("notes");
    EXPECT_EQ(common::uniquify_filename(tree / "report.txt"), tree / "report.2.txt");
    EXPECT_EQ(common::uniquify_filename(tree / "notes"), tree / "notes.1");
    // The number goes before the last extension; an existing number in the name is kept, not
    // raised.
    EXPECT_EQ(common::uniquify_filename(tree / "report.1.txt"), tree / "report.1.1.txt");
}

TEST(UniquifyFilename, GivesUpAfter9999) {
    TempTree tree;
    tree.file("r.txt");
    for (int n = 1; n <= 9999; ++n) tree.file("r." + std::to_string(n) + ".txt");
    EXPECT_EQ(thrown_string([&] { common::uniquify_filename(tree / "r.txt"); }),
              "could not uniquify " + (tree / "r.txt").string() + " too many files already");
}

}  // namespace
