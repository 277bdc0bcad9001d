/*
 * Checks the process and platform queries: where the program lies, how UTF-8 and UTF-16 text
 * become paths, and how a shell command is run. Paths are compared by their bytes.
 */
#include "common/text/files/system_queries.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>
#include <string>

#include "support/temp_tree.h"

namespace {

namespace fs = boost::filesystem;

TEST(ExecutableDirectory, HoldsTheRunningTestProgram) {
    const fs::path program = common::executable_path();
    EXPECT_TRUE(program.is_absolute());
    // Ties the test to the name of its build target; renaming the program means changing this too.
    EXPECT_EQ(program.filename(), "test_common_text_files");
    EXPECT_EQ(common::executable_directory(), program.parent_path());
    EXPECT_TRUE(fs::is_directory(common::executable_directory()));
}

TEST(PathSeparator, IsTheSlash) { EXPECT_EQ(common::path_separator(), "/"); }

TEST(PathFromText, Utf8BytesAreKeptAndInvalidTextFails) {
    const std::string emoji = "dir/\xF0\x9F\x98\x80.txt";
    EXPECT_EQ(common::path_from_utf8(emoji).string(), emoji);
    EXPECT_EQ(common::path_from_utf8("caf\xC3\xA9").string(), "caf\xC3\xA9");
    // The lead byte C3 needs a continuation byte, which is missing at the end of the text.
    EXPECT_THROW(common::path_from_utf8("caf\xC3"), std::string);
}

TEST(PathFromText, WideTextBecomesStandardUtf8) {
    EXPECT_EQ(common::path_from_wide(u"a/caf\u00E9").string(), "a/caf\xC3\xA9");
    // In UTF-16 this character is a surrogate pair, which has to be joined into one four-byte
    // sequence.
    EXPECT_EQ(common::path_from_wide(u"\U0001F600").string(), "\xF0\x9F\x98\x80");
    // A lone surrogate has no standard form; it keeps its three bytes.
    EXPECT_EQ(common::path_from_wide(common::WideString(1, 0xD83D)).string(), "\xED\xA0\xBD");
}

TEST(RunSystemCommand, GivesTheExitStatusAndPassesUnicodeArguments) {
    test_support::TempTree tree;
    EXPECT_EQ(common::run_system_command(u"exit 7"), 7);
    const std::string folder = tree.root().string();
    // The folder's bytes are widened one by one, which is right only for an ASCII path; the quotes
    // keep the shell from splitting it.
    const common::WideString command =
        u"touch '" + std::u16string(folder.begin(), folder.end()) + u"/\u00E9\U0001F600'";
    EXPECT_EQ(common::run_system_command(command), 0);
    EXPECT_TRUE(fs::exists(tree / "\xC3\xA9\xF0\x9F\x98\x80"));
}

}  // namespace
