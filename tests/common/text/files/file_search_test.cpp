/*
 * Checks the searches that walk from a start folder up to a stop folder, and the search through a
 * list of folders. Each test lays out a small tree and compares the path found or the thrown text.
 * The upward walks take the stop folder as an argument, which keeps them inside the temporary
 * tree, out of reach of real folders above it. Some failures are thrown as C strings and others as
 * std::string, hence the two helpers that catch them.
 */
#include "common/text/files/file_search.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/text/files/file_search_internal.h"
#include "support/temp_tree.h"
#include "support/thrown_message.h"

namespace {

namespace fs = boost::filesystem;
namespace walk = common::file_search_internal;
using test_support::TempTree;
using test_support::thrown_c_string;
using test_support::thrown_string;

TEST(CompileDir, NearestFolderHoldingBinLibOrResources) {
    TempTree tree;
    tree.folder("p/b/bin");
    tree.folder("p/b/lib");
    tree.folder("p/additional_resources");
    // The executable's own folder p/b/bin holds none of the three; its parent holds bin.
    EXPECT_EQ(walk::get_compile_dir(tree / "p/b/bin", tree.root()), tree / "p/b");
    // The start folder p/x was never made: the walk works on the path and goes on to the parent.
    EXPECT_EQ(walk::get_compile_dir(tree / "p/x", tree.root()), tree / "p");
}

TEST(CompileDir, WalkEndsAtTheStopFolder) {
    TempTree tree;
    tree.folder("bin");  // above the stop folder: not reached
    tree.folder("p/b");
    EXPECT_EQ(thrown_c_string([&] { walk::get_compile_dir(tree / "p/b", tree / "p"); }),
              "error in get_compile_dir, directory not found");
    // The stop folder is itself examined before the walk gives up, so its bin is found here.
    EXPECT_EQ(walk::get_compile_dir(tree / "p/b", tree.root()), tree.root());
}

// Each row: folders and files made in the tree, the start folder, the expected root (empty:
// none found).
struct RootCase {
    const char* name;
    std::vector<const char*> folders;
    std::vector<const char*> files;
    const char* start;
    const char* expected;
};

// Carries the table of trees below; a case is one RootCase run through the single test body.
class ProjectRoot : public ::testing::TestWithParam<RootCase> {};

TEST_P(ProjectRoot, FollowsMarkerAndFolderPrecedence) {
    const auto& c = GetParam();
    TempTree tree;
    for (const char* f : c.folders) tree.folder(f);
    for (const char* f : c.files) tree.file(f);
    // The start folder is made last and may exist already, as when a case's files lie in it.
    tree.folder(c.start);
    // The empty string marks a case that must fail, since the tree's own root is never an expected
    // answer.
    if (*c.expected != '\0') {
        EXPECT_EQ(walk::find_project_root("common", tree / c.start, tree.root()), tree / c.expected);
    } else {
        EXPECT_EQ(thrown_string([&] { walk::find_project_root("common", tree / c.start, tree.root()); }),
                  "error, could not find root of common");
    }
}

// Within one folder the order is loomwork/common, then the file loomwork.root, then rootfs/common;
// any of them in a nearer folder beats all of them further up. A marker gives the project's name
// appended to its folder, whether or not that exists: p/loomwork.root gives p/common. In
// NearMarkerBeatsFarLoomworkFolder the walk starts at p/b, finds the marker there and returns
// p/b/common without reaching p/loomwork/common.
INSTANTIATE_TEST_SUITE_P(
    Trees, ProjectRoot,
    ::testing::Values(
        RootCase{"MarkerWithoutTheProjectFolder", {}, {"p/loomwork.root"}, "p/b/bin", "p/common"},
        RootCase{"LoomworkFolderBeforeMarkerInOneFolder",
                 {"p/loomwork/common"},
                 {"p/loomwork.root"},
                 "p",
                 "p/loomwork/common"},
        RootCase{"MarkerBeforeRootfsInOneFolder", {"p/rootfs/common"}, {"p/loomwork.root"}, "p", "p/common"},
        RootCase{"RootfsFolder", {"p/rootfs/common"}, {}, "p/b", "p/rootfs/common"},
        RootCase{"NearMarkerBeatsFarLoomworkFolder", {"p/loomwork/common"}, {"p/b/loomwork.root"}, "p/b", "p/b/common"},
        RootCase{"NearRootfsBeatsFarMarker", {"p/b/rootfs/common"}, {"p/loomwork.root"}, "p/b", "p/b/rootfs/common"},
        RootCase{"LoomworkFileIsNotAMarker", {}, {"p/loomwork"}, "p/b", ""},
        RootCase{"OtherProjectOnly", {"p/loomwork/voxtrel", "p/rootfs/voxtrel"}, {}, "p/b", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterised tests are registered as Trees/ProjectRoot, so this plain test may use the bare
// suite name without a clash of fixture classes.
TEST(ProjectRoot, NameIsPartOfTheFailureText) {
    TempTree tree;
    EXPECT_EQ(thrown_string([&] { walk::find_project_root("Voxtrel", tree.root(), tree.root()); }),
              "error, could not find root of Voxtrel");
}

TEST(SearchFileUpwards, StartFolderFirstThenNearestAncestor) {
    TempTree tree;
    tree.file("a/f.txt");
    tree.file("a/b/c/f.txt");
    tree.folder("a/b/c/d");
    EXPECT_EQ(walk::search_file_upwards("f.txt", tree / "a/b/c", tree.root()), tree / "a/b/c/f.txt");
    EXPECT_EQ(walk::search_file_upwards("f.txt", tree / "a/b/c/d", tree.root()), tree / "a/b/c/f.txt");
    // Files below the start folder don't count: a/b/c/f.txt is passed over and the walk goes up to
    // a.
    EXPECT_EQ(walk::search_file_upwards("f.txt", tree / "a/b", tree.root()), tree / "a/f.txt");
}

TEST(SearchFileUpwards, MissingFileNamesFileAndStart) {
    TempTree tree;
    // The file lies one level above the stop folder a, so a walk that went too far would find it
    // and throw nothing.
    tree.file("f.txt");
    tree.folder("a/b");
    const fs::path start = tree / "a/b";
    EXPECT_EQ(thrown_string([&] { walk::search_file_upwards("f.txt", start, tree / "a"); }),
              "error in search_file_upwards : file not found \nFile = f.txt search path = " + start.string());
}

TEST(RootOfCommon, IsTheMarkerFileItself) {
    TempTree tree;
    tree.file("p/loomwork.root");
    tree.folder("p/b/bin");
    EXPECT_EQ(walk::root_of_common(tree / "p/b/bin", tree.root()), tree / "p/loomwork.root");
    // With the stop at p/b the marker in p is out of reach. This failure is a C string, unlike the
    // std::string with the same wording from find_project_root.
    EXPECT_EQ(thrown_c_string([&] { walk::root_of_common(tree / "p/b/bin", tree / "p/b"); }),
              "error, could not find root of common");
}

TEST(SearchFileInSearchPath, FoldersInOrderFileBeforeAlternative) {
    TempTree tree;
    tree.file("one/a.txt");
    tree.file("two/a.dat");
    tree.file("two/a.txt");
    const std::vector<fs::path> folders{tree / "one", tree / "two"};
    EXPECT_EQ(common::search_file_in_search_path("a.dat", folders, nullptr), tree / "two/a.dat");
    // one/a.txt is an alternative in an earlier folder: it wins over two/a.dat.
    EXPECT_EQ(common::search_file_in_search_path("a.dat", folders, "txt"), tree / "one/a.txt");
    // The iterator form takes the folders in reverse here, so two comes first and its a.dat is
    // preferred to its a.txt. The alternative extension may be given with or without the dot.
    EXPECT_EQ(common::search_file_in_search_path("a.dat", folders.rbegin(), folders.rend(), ".txt"),
              tree / "two/a.dat");
}

TEST(SearchFileInSearchPath, AbsoluteFileIgnoresTheFolders) {
    TempTree tree;
    tree.file("one/a.dat");
    tree.file("x/a.txt");
    const std::vector<fs::path> folders{tree / "one"};
    // The absolute x/a.dat is missing, so its alternative beside it is taken, although one/a.dat
    // exists in the list.
    EXPECT_EQ(common::search_file_in_search_path(tree / "x/a.dat", folders, "txt"), tree / "x/a.txt");
    // Even though the folders are not searched for an absolute file, they still appear in the
    // failure text.
    EXPECT_EQ(thrown_string([&] { common::search_file_in_search_path(tree / "x/a.dat", folders, nullptr); }),
              "error while searching for file in search path \nFile = " + (tree / "x/a.dat").string() +
                  " search path = " + (tree / "one").string() + " ");
}

TEST(SearchFileInSearchPath, FailureListsFoldersAsGivenAndTheAlternative) {
    TempTree tree;
    const std::vector<fs::path> none;
    // Each folder in the text is followed by a space, so an empty list leaves nothing after the
    // equals sign.
    EXPECT_EQ(thrown_string([&] { common::search_file_in_search_path("a.dat", none, nullptr); }),
              "error while searching for file in search path \nFile = a.dat search path = ");
    const std::vector<fs::path> folders{"nowhere/x", tree.root()};
    EXPECT_EQ(thrown_string([&] { common::search_file_in_search_path("a.dat", folders, "txt"); }),
              "error while searching for file in search path \nFile = a.dat search path = nowhere/x " +
                  tree.root().string() + " \nnote that the filename a.txt was also searched.");
}

// A relative folder is taken against the working folder the process started in, not the
// current one.
TEST(SearchFileInSearchPath, RelativeFolderAgainstTheInitialWorkingFolder) {
    TempTree tree;
    tree.file("data/a.dat");
    const fs::path initial = fs::initial_path();
    const fs::path relative = fs::relative(tree / "data", initial);
    // An absolute path would be found from any working folder and the test would prove nothing.
    ASSERT_TRUE(relative.is_relative());
    const fs::path elsewhere = tree.folder("elsewhere");
    ASSERT_EQ(::chdir(elsewhere.c_str()), 0);
    fs::path found;
    std::string failure;
    // The thrown text is kept instead of leaving the test at once, because the working folder
    // belongs to the whole process and must be put back for later tests.
    try {
        found = common::search_file_in_search_path("a.dat", std::vector<fs::path>{relative}, nullptr);
    } catch (const std::string& message) {
        failure = message;
    }
    ASSERT_EQ(::chdir(initial.c_str()), 0);
    EXPECT_EQ(failure, "");
    // The result may be spelled with parent steps from the relative path, so the files are
    // compared, not the path texts.
    EXPECT_TRUE(fs::equivalent(found, tree / "data/a.dat"));
}

}  // namespace
