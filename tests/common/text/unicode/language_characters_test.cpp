/*
 * Tests which characters count as Japanese, Korean, simplified or traditional Chinese text, and
 * how the lists behind these answers are loaded. instance() makes each list object once per
 * process from files found in the given folders; a failed load is not kept, and after a good one
 * the folders are ignored. The fixture hands the tests the small lists of common_resources(), so
 * verdicts on ideographs hold for those few entries, not for the languages at large.
 */
#include "common/text/unicode/language_characters.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text/unicode/japanese_character_list.h"
#include "common/text/unicode/simplified_vs_traditional_chinese.h"
#include "common_project.h"
#include "support/temp_tree.h"
#include "support/thrown_message.h"

namespace {

namespace fs = boost::filesystem;
using common::SearchPath;

const std::string kSearchFailure = "error while searching for file in search path \nFile = ";

// The shared lists are made by the first call of the process that loads them: these two tests
// see a failed first call only in a process of their own, as ctest runs each test.
TEST(SharedCharacterLists, AFailedLoadIsRetriedByTheNextCall) {
    const test_support::TempTree empty;
    const SearchPath nowhere{empty.root()};
    // Two rounds, since a stored failure or a half-made list would show up on the second call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string message =
            test_support::thrown_string([&] { common::JapaneseCharacterList::instance(nowhere); });
        // 31 is the length of the file name; whatever follows it in the message is not compared.
        EXPECT_EQ(message.substr(0, kSearchFailure.size() + 31), kSearchFailure + "japanese_kanji_from_rosetta.txt");
    }
    const auto list = common::JapaneseCharacterList::instance({unicode_fixtures::common_resources()});
    EXPECT_TRUE(list->contains(0x65E5));
    EXPECT_EQ(common::JapaneseCharacterList::instance(nowhere), list);  // loaded: the folders no longer count
}

TEST(SharedCharacterLists, TheChineseListsNeedBothFiles) {
    const test_support::TempTree partial;
    partial.file("simplified_to_tradtional.txt", unicode_fixtures::pair_list_text());
    const std::string message =
        test_support::thrown_string([&] { common::SimplifiedVsTraditionalChinese::instance({partial.root()}); });
    // The pair list is present, so the search must fail on the second file; 34 is the length of
    // its name.
    EXPECT_EQ(message.substr(0, kSearchFailure.size() + 34), kSearchFailure + "both_simplified_and_tradtional.txt");

    // A list with a format error fails the call too, and again on the next.
    partial.file("both_simplified_and_tradtional.txt", "\xE4\xB8\x87 A\n");
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(test_support::thrown_string(
                      [&] { common::SimplifiedVsTraditionalChinese::instance({partial.root()}); }),
                  "error line: 0\nwrong space or tab found");

    const auto lists = common::SimplifiedVsTraditionalChinese::instance({unicode_fixtures::common_resources()});
    EXPECT_TRUE(lists->is_simplified(0x4E07));
    EXPECT_FALSE(lists->is_simplified(0x540E));  // in the both list
    // This folder still holds the broken list, yet the loaded object comes back.
    EXPECT_EQ(common::SimplifiedVsTraditionalChinese::instance({partial.root()}), lists);
}

class LanguageCharacters : public ::testing::Test {
protected:
    // The call to common_resources() writes the files and registers the project on first use,
    // before the test body runs. ChineseByTheCommonResources passes no folder and relies on that
    // registration.
    const SearchPath lists_{unicode_fixtures::common_resources()};
    const SearchPath nowhere_{fs::path("/nonexistent-folder-of-lists")};
};

TEST_F(LanguageCharacters, JapaneseText) {
    EXPECT_TRUE(common::is_japanese_kanji(0x65E5, lists_));
    EXPECT_FALSE(common::is_japanese_kanji(0x4E07, lists_));
    for (const char16_t c : {u'A', u'\u3072', u'\u30AB', u'\u2460', u'\u65E5', u'\u672C'})
        EXPECT_TRUE(common::is_japanese_text_char(c, lists_)) << int(c);
    for (const char16_t c : {u'\u4E07', u'\uD55C', u'\u0644'})
        EXPECT_FALSE(common::is_japanese_text_char(c, lists_)) << int(c);
}

TEST_F(LanguageCharacters, ChineseText) {
    EXPECT_TRUE(common::is_simplified_chinese_text_char(0x4E07, lists_));
    EXPECT_FALSE(common::is_simplified_chinese_text_char(0x842C, lists_));
    // The pair list makes U+5F8C the traditional side of U+540E, but the both list cancels the
    // pair, so simplified and traditional text may each hold it.
    EXPECT_TRUE(common::is_simplified_chinese_text_char(0x5F8C, lists_));  // both at once
    EXPECT_TRUE(common::is_traditional_chinese_text_char(0x842C, lists_));
    EXPECT_FALSE(common::is_traditional_chinese_text_char(0x4E07, lists_));
    EXPECT_TRUE(common::is_traditional_chinese_text_char(0x540E, lists_));
    EXPECT_FALSE(common::is_simplified_chinese_text_char(0x3072, lists_));
}

TEST_F(LanguageCharacters, SomeCharactersNeedNoList) {
    // Answered before any list is looked for: the folders hold none.
    EXPECT_FALSE(common::is_simplified_chinese_text_char(0x5024, nowhere_));
    EXPECT_FALSE(common::is_simplified_chinese_text_char(0x9AD9, nowhere_));
    EXPECT_TRUE(common::is_simplified_chinese_text_char(u'A', nowhere_));
    EXPECT_FALSE(common::is_traditional_chinese_text_char(0x518C, nowhere_));
    EXPECT_TRUE(common::is_traditional_chinese_text_char(u',', nowhere_));
    EXPECT_TRUE(common::is_japanese_text_char(0x30AB, nowhere_));
}

struct LanguageCase {
    const char* name;
    char16_t c;
    // 1 is Latin, 37 Japanese, 55 Korean, 56 simplified and 57 traditional Chinese. The unknown
    // code 2 gives false for the letter and the kanji alike.
    int code;
    bool expected;
};

// Takes lists_ from the fixture and the parameter from WithParamInterface; TestWithParam would
// bring in a second ::testing::Test base.
class LanguageCode : public LanguageCharacters, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageCode, ChoosesTheLanguagesTest) {
    EXPECT_EQ(common::is_language_char(GetParam().c, GetParam().code, lists_), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, LanguageCode,
    ::testing::Values(
        LanguageCase{"latin_letter", u'A', 1, true}, LanguageCase{"latin_kanji", 0x65E5, 1, false},
        LanguageCase{"unknown_code_letter", u'A', 2, false}, LanguageCase{"unknown_code_kanji", 0x65E5, 2, false},
        LanguageCase{"japanese_kanji", 0x65E5, 37, true}, LanguageCase{"japanese_other_ideograph", 0x4E07, 37, false},
        LanguageCase{"korean_syllable", 0xD55C, 55, true}, LanguageCase{"korean_kana", 0x3072, 55, false},
        LanguageCase{"simplified", 0x4E07, 56, true}, LanguageCase{"simplified_of_traditional", 0x842C, 56, false},
        LanguageCase{"traditional", 0x842C, 57, true}, LanguageCase{"traditional_of_simplified", 0x4E07, 57, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageCharacters, ChineseByTheCommonResources) {
    EXPECT_TRUE(common::is_simplified_chinese(0x4E07));
    EXPECT_FALSE(common::is_simplified_chinese(0x842C));
    EXPECT_TRUE(common::is_traditional_chinese(0x842C));
    EXPECT_FALSE(common::is_traditional_chinese(0x540E));
    // U+65E5 and U+540E are ideographs, yet count as non-CJK here: by the lists they are neither
    // simplified nor traditional.
    for (const char16_t c : {u'A', u'\u65E5', u'\u540E'}) EXPECT_TRUE(common::is_non_cjk_char(c)) << int(c);
    for (const char16_t c : {u'\u3072', u'\u30AB', u'\uAC00', u'\u4E07', u'\u842C'})
        EXPECT_FALSE(common::is_non_cjk_char(c)) << int(c);
}

}  // namespace
