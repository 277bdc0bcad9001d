/*
 * Writes small list texts to files and checks what the three loaders leave in the two character
 * maps, and the exact texts they throw. Each text is UTF-16 in the test, is encoded to UTF-8 and
 * saved in a temporary tree, and its path goes to load_pairs, load_both or load_grouped.
 * Successful loads go into the fixture's lists_, while error cases use a separate object, because
 * a failed load can leave entries behind. A both list is loaded after a pair list, since it takes
 * away what the earlier load added.
 */
#include "common/text/unicode/simplified_vs_traditional_chinese.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text/utf8_conversion.h"
#include "support/temp_tree.h"
#include "support/thrown_message.h"

namespace {

using common::SimplifiedVsTraditionalChinese;

// 万 U+4E07 / 萬 U+842C, 与 U+4E0E / 與 U+8207, 后 U+540E / 後 U+5F8C.
class ChineseLists : public ::testing::Test {
protected:
    // The counter goes up before it is used, so a test's first file is list1.txt and its second
    // list2.txt; two lists in one test do not overwrite each other.
    boost::filesystem::path file(const std::u16string& text) {
        return tree_.file("list" + std::to_string(++files_) + ".txt", common::encode_utf8(text));
    }
    // The file is written outside the lambda, so the captured text can come only from load_pairs.
    std::string pairs_error(const std::u16string& text) {
        SimplifiedVsTraditionalChinese lists;
        const auto path = file(text);
        return test_support::thrown_string([&] { lists.load_pairs(path); });
    }

    test_support::TempTree tree_;
    int files_ = 0;
    SimplifiedVsTraditionalChinese lists_;
};

TEST_F(ChineseLists, PairsMapBothWays) {
    lists_.load_pairs(
        file(u"\uFEFF\u4E07\u21D2\u842C\n"                       // byte order mark first
             u"1\u4E0E\u21D2\u8207,2\u8208\u540E\u21D2\u5F8C\n"  // digits; two groups on a line
             u"// \u4E00\u21D2\u58F9\n"
             u"abc \u4E8C\u21D2\u8CB3\n"));  // a lowercase line is skipped
    EXPECT_TRUE(lists_.is_simplified(0x4E07));
    EXPECT_TRUE(lists_.is_traditional(0x842C));
    EXPECT_EQ(lists_.simplified_to_traditional.at(0x4E0E), 0x8208);  // the last of its list
    // Both traditional characters keep a way back although the forward map holds one value per
    // key: U+4E0E lists U+8207 and then U+8208, which gives one forward entry and two reverse
    // ones.
    EXPECT_EQ(lists_.traditional_to_simplified.at(0x8207), 0x4E0E);
    EXPECT_EQ(lists_.traditional_to_simplified.at(0x8208), 0x4E0E);
    EXPECT_EQ(lists_.simplified_to_traditional.at(0x540E), 0x5F8C);
    EXPECT_FALSE(lists_.is_simplified(0x4E00));
    EXPECT_FALSE(lists_.is_simplified(0x4E8C));
    // The keys are U+4E07, U+4E0E and U+540E; reading the two skipped lines would have made five.
    EXPECT_EQ(lists_.simplified_to_traditional.size(), 3u);
}

TEST_F(ChineseLists, ACharacterListingItselfIsRemoved) {
    lists_.load_pairs(file(u"\u4E07\u21D2\u842C,\u4E07,\u842E\n"));
    // U+842C is mapped first, then U+4E07 turns up in its own list. That drops its forward entry
    // and ends the line, but the reverse entry already made for U+842C stays.
    EXPECT_FALSE(lists_.is_simplified(0x4E07));
    EXPECT_FALSE(lists_.is_traditional(0x4E07));
    EXPECT_EQ(lists_.traditional_to_simplified.at(0x842C), 0x4E07);
    EXPECT_FALSE(lists_.is_traditional(0x842E));  // nothing more from that line
}

struct PairError {
    const char* name;
    const char16_t* text;
    const char* message;
};

class PairListErrors : public ChineseLists, public ::testing::WithParamInterface<PairError> {};

TEST_P(PairListErrors, NameTheLine) {
    // The tested text is the third line, reported as 2 because counting starts at zero and the
    // comment line counts too.
    EXPECT_EQ(pairs_error(std::u16string(u"// header\n\u4E07\u21D2\u842C\n") + GetParam().text),
              std::string("error line: 2\n") + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PairListErrors,
    ::testing::Values(PairError{"blank_inside", u"\u4E0E\u21D2\u8207 \u8208", "wrong space or tab found"},
                      PairError{"tab_first", u"\t\u4E0E\u21D2\u8207", "wrong space or tab found"},
                      PairError{"no_arrow", u"\u4E07\u842C", "expecting simplified chinese char, no => found"},
                      PairError{"latin_simplified", u"A\u21D2\u842C",
                                "expecting simplified chinese char but got something else"},
                      PairError{"latin_traditional", u"\u4E07\u21D2B", "expecting traditional char"},
                      PairError{"arrow_instead_of_traditional", u"\u4E07\u21D2\u4E0E\u21D2\u842C",
                                "not expecting simplified chinese char"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChineseLists, TheFirstLineIsLineZeroAndEarlierEntriesStay) {
    SimplifiedVsTraditionalChinese lists;
    const auto path = file(u"\u4E07\u21D2\u842C\u4E0E\n");
    EXPECT_EQ(test_support::thrown_string([&] { lists.load_pairs(path); }),
              "error line: 0\nexpecting simplified chinese char, no => found");
    // The pair was stored before U+4E0E was met without an arrow, so a throwing load is not
    // undone.
    EXPECT_TRUE(lists.is_simplified(0x4E07));
}

TEST_F(ChineseLists, TheBothListRemovesCharactersFromBothMaps) {
    lists_.load_pairs(file(u"\u4E07\u21D2\u842C\n\u540E\u21D2\u5F8C\n"));
    lists_.load_both(file(u"// both\n\u540E\u5F8C\nlowercase line\n"));
    EXPECT_TRUE(lists_.is_simplified(0x4E07));
    EXPECT_FALSE(lists_.is_simplified(0x540E));
    EXPECT_FALSE(lists_.is_traditional(0x5F8C));

    SimplifiedVsTraditionalChinese lists;
    const auto latin = file(u"\u4E07A\n");
    EXPECT_EQ(test_support::thrown_string([&] { lists.load_both(latin); }), "error line: 0\nexpecting chinese char");
    const auto blank = file(u"\n\u4E07 \u842C\n");
    EXPECT_EQ(test_support::thrown_string([&] { lists.load_both(blank); }), "error line: 1\nwrong space or tab found");
}

TEST_F(ChineseLists, GroupedListsMapEachGroupToTheCharacterBeforeIt) {
    lists_.load_grouped(file(u"\u4E0E(\u8207 \u8208)\u4E07(\u842C)\u4E00\nabc(d)\n"));
    EXPECT_EQ(lists_.simplified_to_traditional.at(0x4E0E), 0x8208);
    EXPECT_EQ(lists_.traditional_to_simplified.at(0x8207), 0x4E0E);
    EXPECT_EQ(lists_.traditional_to_simplified.at(0x842C), 0x4E07);
    // A character without a group gets an entry holding 0. The key must exist, since at() would
    // throw for a missing one.
    EXPECT_EQ(lists_.simplified_to_traditional.at(0x4E00), 0);
    EXPECT_EQ(lists_.simplified_to_traditional.at(u'c'), u'd');  // lowercase lines are read here

    SimplifiedVsTraditionalChinese lists;
    const auto open = file(u"\u4E0E((\u8207)\n");
    EXPECT_EQ(test_support::thrown_string([&] { lists.load_grouped(open); }), "error line: 0\nwrong ( found");
    const auto close = file(u"\u4E0E)\n");
    EXPECT_EQ(test_support::thrown_string([&] { lists.load_grouped(close); }), "error line: 0\nwrong ) found");
}

}  // namespace
