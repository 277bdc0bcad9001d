/*
 * Loads small kanji files into a JapaneseCharacterList and asks which characters were taken, then
 * makes a load fail.
 */
#include "common/text/unicode/japanese_character_list.h"

#include <gtest/gtest.h>

#include "support/temp_tree.h"
#include "support/thrown_message.h"

namespace {

TEST(JapaneseCharacterList, TakesTheKanjiOfKeptLines) {
    const test_support::TempTree tree;
    common::JapaneseCharacterList list;
    list.load(tree.file("kanji.txt",
                        "\xEF\xBB\xBF\xE4\xB8\x80\n"                          // 一, after the byte order mark
                        "// \xE4\xBA\x8C\n"                                   // 二 in a comment
                        "\xE6\x97\xA5 \xE6\x9C\xAC  \t\n"                     // 日 本, blanks around
                        "\xE3\x81\xB2\xE3\x82\x89\xE3\x81\x8C\xE3\x81\xAA\n"  // ひらがな
                        "\xE3\x90\x80 A\n"));                                 // U+3400 and a Latin letter
    for (const char16_t c : {u'\u4E00', u'\u65E5', u'\u672C'}) EXPECT_TRUE(list.contains(c)) << int(c);
    // U+4E8C stands only in a comment line, hiragana and Latin letters are no kanji, and U+3400 is
    // left out although it is an ideograph.
    for (const char16_t c : {u'\u4E8C', u'\u3072', u'\u3400', u'A', u' '}) EXPECT_FALSE(list.contains(c)) << int(c);
}

TEST(JapaneseCharacterList, AMissingFileIsTheDevicesError) {
    const test_support::TempTree tree;
    common::JapaneseCharacterList list;
    // load passes the failure on as a thrown string with the full path, so a missing file can't be
    // mistaken for an empty list.
    EXPECT_EQ(test_support::thrown_string([&] { list.load(tree / "kanji.txt"); }),
              "creation of easy_file_sink failed for file: " + (tree / "kanji.txt").string());
}

}  // namespace
