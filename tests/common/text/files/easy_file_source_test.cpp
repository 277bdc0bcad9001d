/*
 * Reads files through easy_file_source, both directly and wrapped in a Boost.Iostreams stream, and
 * checks opening, end of input and the sharing of one open file between copies. Failures come as
 * two thrown types: a C string for a refused mode and a std::string for a file that can't be
 * opened. The tests catch exactly these, so a change of type fails them.
 */
#include "common/text/files/easy_file_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>
#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/stream.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace {

namespace fs = boost::filesystem;
using common::easy_file_source;
using test_support::TempTree;
using FileStream = boost::iostreams::stream<easy_file_source<char>>;

// Opening happens in the stream's constructor, so an unreadable path throws from here before a
// line is read. A last line without a newline still counts as a line.
std::vector<std::string> lines_of(const fs::path& path) {
    FileStream in(path, std::ios_base::in);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(EasyFileSource, ReadsLinesThroughAStream) {
    TempTree tree;
    // The line is longer than the stream's default buffer, so it has to be put together from
    // several reads.
    const std::string long_line(10000, 'x');
    tree.file("list.txt", "\xE4\xB8\x80\none\n" + long_line + "\nlast");
    EXPECT_EQ(lines_of(tree / "list.txt"), (std::vector<std::string>{"\xE4\xB8\x80", "one", long_line, "last"}));
}

TEST(EasyFileSource, WriteModeIsRefusedAndNothingOpened) {
    TempTree tree;
    const fs::path path = tree / "new.txt";
    std::string message;
    try {
        easy_file_source<char> device(path, std::ios_base::in | std::ios_base::out);
    } catch (const char* text) {
        message = text;
    }
    EXPECT_EQ(message, "ifstream can not be used to write files, please use ofstream instead.");
    EXPECT_FALSE(fs::exists(path));
}

// Gives the text thrown on opening, or a fixed phrase when opening succeeds, so that an unexpected
// success shows up as a plain mismatch.
std::string open_failure(const fs::path& path) {
    try {
        easy_file_source<char> device(path, std::ios_base::in);
    } catch (const std::string& text) {
        return text;
    }
    return "no failure";
}

// A folder opens on Linux; the device still refuses it, as it refuses a missing file.
TEST(EasyFileSource, MissingFileOrFolderFailsWithTheAbsolutePath) {
    TempTree tree;
    tree.folder("folder");
    EXPECT_EQ(open_failure(tree / "missing.txt"),
              "creation of easy_file_sink failed for file: " + (tree / "missing.txt").string());
    EXPECT_EQ(open_failure(tree / "folder"),
              "creation of easy_file_sink failed for file: " + (tree / "folder").string());
    EXPECT_EQ(open_failure("missing-of-ovelin.txt"),
              "creation of easy_file_sink failed for file: " + (fs::initial_path() / "missing-of-ovelin.txt").string());
}

TEST(EasyFileSource, RelativePathAgainstTheInitialWorkingFolder) {
    TempTree tree;
    tree.file("data/a.txt", "from data\n");
    tree.file("elsewhere/data/a.txt", "from elsewhere\n");
    // Boost records the initial path at its first call, so it has to be asked for before the
    // working folder changes.
    const fs::path initial = fs::initial_path();
    const fs::path relative = fs::relative(tree / "data/a.txt", initial);
    ASSERT_EQ(::chdir((tree / "elsewhere").c_str()), 0);
    std::vector<std::string> lines;
    // A failure to open is swallowed here so that the working folder is restored below; the empty
    // list then fails the last comparison.
    try {
        lines = lines_of(relative);
    } catch (const std::string&) {}
    ASSERT_EQ(::chdir(initial.c_str()), 0);
    EXPECT_EQ(lines, std::vector<std::string>{"from data"});
}

TEST(EasyFileSource, EmptyFileEndsAtTheFirstRead) {
    TempTree tree;
    easy_file_source<char> device(tree.file("empty.txt"), std::ios_base::in);
    char buffer[16];
    // The device reports the end as -1, not 0, which is what the Boost stream layer expects of a
    // source.
    EXPECT_EQ(device.read(buffer, sizeof buffer), -1);
    FileStream in(tree / "empty.txt", std::ios_base::in);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

// The end of the file is the stream layer's end of input: a copy of the whole device stops.
TEST(EasyFileSource, CopyingTheWholeDeviceEnds) {
    TempTree tree;
    easy_file_source<char> device(tree.file("a.txt", "abc\ndef"), std::ios_base::in | std::ios_base::binary);
    std::ostringstream out;
    boost::iostreams::copy(device, out);
    EXPECT_EQ(out.str(), "abc\ndef");
}

TEST(EasyFileSource, CopiesShareTheOpenFile) {
    TempTree tree;
    const fs::path path = tree.file("a.txt", "abcdef");
    auto* first = new easy_file_source<char>(path, std::ios_base::in);
    easy_file_source<char> second(*first);
    char buffer[3];
    // This read moves the shared position to 3, so the copy goes on with "def" instead of starting
    // again at "abc".
    ASSERT_EQ(first->read(buffer, 3), 3);
    delete first;
    fs::remove(path);  // the shared handle still reads the file
    ASSERT_EQ(second.read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "def");
    EXPECT_EQ(second.read(buffer, 3), -1);
}

TEST(EasyFileSource, FailedReopenLeavesNoFileToRead) {
    TempTree tree;
    easy_file_source<char> device(tree.file("a.txt", "abc"), std::ios_base::in);
    // The failed open must also give up the earlier file: a read that still returned "abc" would
    // hide the error.
    EXPECT_THROW(device.open(tree / "missing.txt", std::ios_base::in), std::string);
    char buffer[4];
    EXPECT_EQ(device.read(buffer, 4), -1);
}

}  // namespace
