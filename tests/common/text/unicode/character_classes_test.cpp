/*
 * Compares each character predicate with a set written as text over all 65536 code units, so a row
 * states what is outside the set as well as what is inside. The helper members expands the text
 * into a lookup table, and the parameterized test gathers the units where predicate and table
 * disagree. Further tests pin the functions that return a class number, where the order of
 * overlapping rules decides, and the check of punctuation against its neighbours, including the
 * report it writes.
 */
#include "common/text/unicode/character_classes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using common::WideChar;
using common::WideString;

// The members of a set written as "0030-0039 00C0 ..." (inclusive ranges and single codes).
std::vector<bool> members(const std::string& ranges) {
    // One entry for each 16-bit code unit, so a unit can be used directly as the index.
    std::vector<bool> in(0x10000, false);
    std::istringstream items(ranges);
    for (std::string item; items >> item;) {
        unsigned low = 0, high = 0;
        // The count of values read tells the two notations apart: "0030-0039" yields 2, while
        // "3007" yields 1 and becomes a range of one.
        if (std::sscanf(item.c_str(), "%x-%x", &low, &high) != 2) high = low;
        // Both ends are included, and the codes must not exceed FFFF, the last index. Overlaps are
        // harmless because an entry is just set again, which lets the sets below be joined freely.
        for (unsigned c = low; c <= high; ++c) in[c] = true;
    }
    return in;
}

struct PredicateCase {
    const char* name;
    // A plain function pointer, so a predicate must take one WideChar and have exactly this
    // signature to fit in the table.
    bool (*predicate)(WideChar);
    // The complete set in the notation of members; a unit left out is expected to give false.
    const char* ranges;
};

class CharacterPredicates : public ::testing::TestWithParam<PredicateCase> {};

// Every code unit, so both ends of each range and the units just outside them are held.
TEST_P(CharacterPredicates, TrueExactlyOnTheirRanges) {
    const auto& c = GetParam();
    const std::vector<bool> expected = members(c.ranges);
    // Mismatches are collected instead of checked one by one, so that a wrong range gives one
    // failure and not thousands.
    std::vector<unsigned> wrong;
    // The counter is wider than a code unit; a 16-bit one would wrap from FFFF to 0 and the loop
    // would not end.
    for (unsigned u = 0; u <= 0xFFFF; ++u)
        if (c.predicate(static_cast<WideChar>(u)) != expected[u]) wrong.push_back(u);
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, first U+" << std::hex << wrong.front();
}

// The ASCII marks: U+0021..007E less the digits and letters.
#define ASCII_MARKS "0021-002F 003A-0040 005B-0060 007B-007E"
// Zero to nine in order. Their codes are scattered, so they are listed singly. The sets are macros
// because adjacent string literals can then be joined at compile time.
#define KANJI_DIGITS "3007 4E00 4E8C 4E09 56DB 4E94 516D 4E03 516B 4E5D"
// The hiragana part has U+3061, but the katakana part has no U+30C1, so one script's list cannot
// be derived from the other by adding 0x60.
#define SMALL_KANA \
    "3041 3043 3045 3047 3049 3061 3063 3083 3085 3087 308E 30A1 30A3 30A5 30A7 30A9 30C3 30E3 30E5 30E7 30EE"
// Each entry is the one at the same place in the small list plus one, such as 3041 and 3042; the
// two lists must stay in step.
#define LARGE_KANA \
    "3042 3044 3046 3048 304A 3062 3064 3084 3086 3088 308F 30A2 30A4 30A6 30A8 30AA 30C4 30E4 30E6 30E8 30EF"
// U+00DD, U+00DE and U+00FD to U+00FF are left out on purpose of the check: the predicate must
// refuse them.
#define LATIN_ALNUM "0030-0039 0041-005A 0061-007A 00C0-00DC 00DF-00FC 0152 0153 1E9E"
// The space at the start of the second literal is needed: without it 007E and 2014 would merge
// into one number.
#define TEXT_PUNCTUATION ASCII_MARKS " 2014 2015 2018 2019 201C 201D 2026 203B 3001 3002 3005 3007-3012 3014-3017 3036"
#define BASIC_TEXT "0020-007E 00A2 00A3 00A5 00A7 00A9 00AB 00AE 00B0 00B5 00B7 00BB 2022 20AC 2122"

// Several rows are built from others. Kana is the union of the hiragana and katakana rows, and
// Numeral joins the ASCII digits, the circled numbers and the kanji digits, so a change to one of
// those predicates may need both rows edited. Control leaves out U+007F. The ideographs of
// KoreanText have seven single holes: 518C, 543F, 5897, 5C80, 5DFF, 60A6 and 9AD9.
INSTANTIATE_TEST_SUITE_P(
    Sets, CharacterPredicates,
    ::testing::Values(
        PredicateCase{"LatinRange", common::is_latin_range, "0000-024F"},
        PredicateCase{"LatinAlnum", common::is_latin_alnum, LATIN_ALNUM},
        PredicateCase{"AsciiDigit", common::is_ascii_digit, "0030-0039"},
        PredicateCase{"FullwidthAlnum", common::is_fullwidth_alnum, "FF10-FF19 FF21-FF3A FF41-FF5A"},
        PredicateCase{"BasicText", common::is_basic_text_char, BASIC_TEXT},
        PredicateCase{"Control", common::is_control_char, "0000-001F 0080-009F"},
        PredicateCase{"Narrow", common::is_narrow_char,
                      "0027-0029 002C 002E 003A 003B 0049 005B 005D 0066 0069 006A 006C 007B-007D 00CC-00CF 00EC-00EF"},
        PredicateCase{"OpeningOrWord", common::is_opening_or_word_char,
                      "0250-FFFF " LATIN_ALNUM " 0022 0027 0028 003C 005B 007B"},
        PredicateCase{"ClosingOrWord", common::is_closing_or_word_char,
                      "0250-FFFF " LATIN_ALNUM " 0022 0027 0029 003E 005D 007D"},
        PredicateCase{"LatinOrArabicLetter", common::is_latin_or_arabic_letter,
                      "0027 002D 0041-005A 0061-007A 00C0-00DC 00DF-00FC 0152 0153 0621-064B FE70 FE80-FEFC"},
        PredicateCase{"TextPunctuation", common::is_text_punctuation, TEXT_PUNCTUATION},
        PredicateCase{"Punctuation", common::is_punctuation_char,
                      ASCII_MARKS " 060C 061B 061F 2010-206F 3000-303F 30FB FF01-FF0F FF1A-FF20 FF3B-FF40 FF5B-FF5E"},
        PredicateCase{"GeneralPunctuation", common::is_general_punctuation, "2010-206F"},
        PredicateCase{"Bullet", common::is_bullet_symbol,
                      "002A 007E 2022 21D2 25A0 25A1 25BA 25C4 2666 2713 2756 2794"},
        PredicateCase{"HorizontalStroke", common::is_horizontal_stroke_char, "002D 005F 2015 30FC 4E00"},
        PredicateCase{"Currency", common::is_currency_symbol, "20A0-20BA"},
        PredicateCase{"CircledNumber", common::is_circled_number, "2460-2473"},
        PredicateCase{"Numeral", common::is_numeral_char, "0030-0039 2460-2473 " KANJI_DIGITS},
        PredicateCase{"KanjiDigit", common::is_kanji_digit, KANJI_DIGITS},
        PredicateCase{"JapaneseSymbol", common::is_japanese_symbol,
                      "2103 2190-2193 21D2 21D4 25A0 25A1 25B2 25B3 25BC 25BD 25C6 25C7 25CE 25CF"},
        PredicateCase{"Greek", common::is_greek_letter, "0386 0388-038A 038C 038E-03CE 03D0 03D5 03F8-03FA"},
        PredicateCase{
            "Cyrillic", common::is_cyrillic_letter,
            "0401-044F 0451-045C 045E 045F 0490-0493 0496 0497 049A-049D 04A2-04B3 04B8-04BB 04D8 04D9 04E8 04E9"},
        PredicateCase{"Hebrew", common::is_hebrew_letter, "05D0-05EA 05F0-05F2"},
        PredicateCase{"ThaiChar", common::is_thai_char, "0E01-0E3A 0E3F-0E4C 0E4E-0E5B"},
        PredicateCase{"ThaiLetter", common::is_thai_letter, "0E01-0E3A 0E40-0E44 0E47-0E4C 0E4E 0E50-0E59"},
        PredicateCase{"ThaiSymbol", common::is_thai_symbol, "0E3F 0E45 0E46 0E4F 0E5A 0E5B"},
        PredicateCase{"Hiragana", common::is_hiragana, "3041-3093 309C 309E 30FC 30FD"},
        PredicateCase{"Katakana", common::is_katakana, "30A1-30F6 30FB-30FD 31F0-31FF 32D0-32FE FF65-FF9F"},
        PredicateCase{"Kana", common::is_kana,
                      "3041-3093 309C 309E 30FC 30FD 30A1-30F6 30FB-30FD 31F0-31FF 32D0-32FE FF65-FF9F"},
        PredicateCase{"SmallKana", common::is_small_kana, SMALL_KANA},
        PredicateCase{"LargeKana", common::is_large_kana, LARGE_KANA},
        PredicateCase{"KanaKanjiLookalike", common::is_kana_kanji_lookalike,
                      "25A1 30AA 30AB 30B1 30ED 30F5 30F6 529B 53E3 624D"},
        PredicateCase{"HasKanaLookalike", common::has_kana_lookalike,
                      SMALL_KANA " " LARGE_KANA " 25A1 30AA 30AB 30B1 30ED 30F5 30F6 529B 53E3 624D"},
        PredicateCase{"CjkUnified", common::is_cjk_unified_ideograph, "4E00-9FFF"},
        PredicateCase{"CommonCjk", common::is_common_cjk_ideograph, "4E00-9FAF"},
        PredicateCase{"CjkIdeograph", common::is_cjk_ideograph, "3400-4DBF 4E00-9FFF"},
        PredicateCase{"KoreanText", common::is_korean_text_char,
                      BASIC_TEXT " " TEXT_PUNCTUATION " AC00-D7A3 4E00-518B 518D-543E 5440-5896 5898-5C7F 5C81-5DFE "
                                 "5E00-60A5 60A7-9AD8 9ADA-9FFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// The multiplication and division signs lie inside the ranges C0-DC and DF-FC and are taken along
// with the letters, while U+00DD and U+00FF lie just past the ends.
TEST(CharacterPredicates, LatinAlnumTakesTimesAndDivideNotYAcute) {
    EXPECT_TRUE(common::is_latin_alnum(0x00D7));
    EXPECT_TRUE(common::is_latin_alnum(0x00F7));
    EXPECT_FALSE(common::is_latin_alnum(0x00DD));
    EXPECT_FALSE(common::is_latin_alnum(0x00FF));
}

TEST(TextPredicates, EveryCharacterAndTrueWhenEmpty) {
    EXPECT_TRUE(common::is_latin_word(u""));
    EXPECT_TRUE(common::is_latin_word(u"Stra\u00DFe\u0153\u1E9E"));
    // Digits end a word here, although is_latin_alnum accepts them.
    EXPECT_FALSE(common::is_latin_word(u"ab1"));
    EXPECT_FALSE(common::is_latin_word(u"\u00DF\u00DFx\u00DE"));  // U+00DE is not a word letter
    EXPECT_TRUE(common::is_digit_text(u""));
    EXPECT_TRUE(common::is_digit_text(u"0123456789"));
    // A fullwidth three is no digit for this predicate, which takes just the ASCII ones.
    EXPECT_FALSE(common::is_digit_text(u"12\uFF13"));
    EXPECT_TRUE(common::is_latin_range_text(u"a\u024F"));
    EXPECT_FALSE(common::is_latin_range_text(u"a\u0250"));
}

struct ScriptCase {
    WideChar c;
    // The class as a plain number, so renumbering the classes makes these rows fail.
    int script;
};

class ScriptClasses : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptClasses, FirstRuleThatApplies) {
    EXPECT_EQ(static_cast<int>(common::character_script_class(GetParam().c)), GetParam().script);
}

// Some characters fit two rules. U+060C lies in the Arabic range and U+30FB is accepted by
// is_katakana, yet both give 10, so punctuation is decided before the script. U+D7A4, one past the
// last Hangul syllable, falls to 0, as do the space and the fullwidth A, which no script claims.
INSTANTIATE_TEST_SUITE_P(Characters, ScriptClasses,
                         ::testing::Values(ScriptCase{0x0020, 0}, ScriptCase{0x002C, 10}, ScriptCase{0x0061, 5},
                                           ScriptCase{0x00C0, 5}, ScriptCase{0x0627, 1}, ScriptCase{0x060C, 10},
                                           ScriptCase{0x08FF, 1}, ScriptCase{0xFEFF, 1}, ScriptCase{0x0E01, 6},
                                           ScriptCase{0x03A9, 7}, ScriptCase{0x0416, 8}, ScriptCase{0x05D0, 9},
                                           ScriptCase{0xAC00, 4}, ScriptCase{0xD7A3, 4}, ScriptCase{0x30A2, 3},
                                           ScriptCase{0x30FB, 10}, ScriptCase{0x4E00, 2}, ScriptCase{0x3400, 2},
                                           ScriptCase{0x0250, 0}, ScriptCase{0xFF21, 0}, ScriptCase{0x3001, 10},
                                           ScriptCase{0xD7A4, 0}),
                         [](const auto& info) {
    // Names the test after its code, such as U0627. Four hex digits, the U and the ending null
    // need six bytes.
    char name[16];
    std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(info.param.c));
    return std::string(name);
});

// Visible ASCII gives 0, the fullwidth range FF01-FF5E gives 1, vertical forms give 2 and the rest
// 3. U+3003 and U+301E count with the fullwidth ones, but U+3001 does not, and the space is no
// visible ASCII.
TEST(GlyphClass, AsciiFullwidthVerticalOther) {
    EXPECT_EQ(common::glyph_class(0x3001), 3);
    EXPECT_EQ(common::glyph_class(0x3003), 1);
    EXPECT_EQ(common::glyph_class(0x301E), 1);
    EXPECT_EQ(common::glyph_class(0xFF01), 1);
    EXPECT_EQ(common::glyph_class(0xFF5E), 1);
    EXPECT_EQ(common::glyph_class(0xFF5F), 3);
    EXPECT_EQ(common::glyph_class(0x0021), 0);
    EXPECT_EQ(common::glyph_class(0x007E), 0);
    EXPECT_EQ(common::glyph_class(0x0020), 3);
    EXPECT_EQ(common::glyph_class(0xFE10), 2);
    EXPECT_EQ(common::glyph_class(0xFE44), 2);
    EXPECT_EQ(common::glyph_class(0xFE45), 3);
    // A private use code that counts as a vertical form although it lies far from the FE10-FE44
    // block.
    EXPECT_EQ(common::glyph_class(0xE0FC), 2);
}

TEST(NeighbourClass, LatinCjkCircledJapaneseNeutral) {
    EXPECT_EQ(common::neighbour_class(0x024F), 1);
    EXPECT_EQ(common::neighbour_class(0x2012), 1);
    EXPECT_EQ(common::neighbour_class(0x203A), 1);
    // Lies between U+2012 and U+203A, which both count as Latin, yet is neutral, so the Latin
    // context does not take general punctuation as one range.
    EXPECT_EQ(common::neighbour_class(0x2016), 4);
    EXPECT_EQ(common::neighbour_class(0x4E00), 0);
    EXPECT_EQ(common::neighbour_class(0x3042), 0);
    EXPECT_EQ(common::neighbour_class(0xD7A3), 0);
    EXPECT_EQ(common::neighbour_class(0x3400), 4);  // extension A is not in the CJK context
    EXPECT_EQ(common::neighbour_class(0x2460), 2);
    EXPECT_EQ(common::neighbour_class(0x2103), 3);
    EXPECT_EQ(common::neighbour_class(0x3001), 4);
}

TEST(CharacterKinds, WidthAndCommaKinds) {
    EXPECT_EQ(common::alnum_width_class(u'a'), 0);
    EXPECT_EQ(common::alnum_width_class(0xFF41), 1);
    // A comma is neither an ASCII nor a fullwidth letter or digit, which gives 2.
    EXPECT_EQ(common::alnum_width_class(u','), 2);
    EXPECT_EQ(common::comma_kind(common::ascii_comma()), 0);
    EXPECT_EQ(common::comma_kind(common::fullwidth_comma()), 1);
    // The ideographic comma is neither of the two kinds that have their own number.
    EXPECT_EQ(common::comma_kind(0x3001), 2);
    EXPECT_EQ(common::ascii_comma(), u',');
    EXPECT_EQ(common::fullwidth_comma(), 0xFF0C);
}

// Each row: the text, whether its special characters agree with their neighbours, the report.
struct ConsistencyCase {
    const char* name;
    WideString text;
    bool consistent;
    // Just the excerpt, in UTF-8; the test adds the fixed sentence and the newline. It stays empty
    // for a consistent text.
    std::string report;
};

class SpecialCharConsistency : public ::testing::TestWithParam<ConsistencyCase> {};

TEST_P(SpecialCharConsistency, ChecksNeighboursAndReportsTheFirstFault) {
    const auto& c = GetParam();
    std::ostringstream report;
    EXPECT_EQ(common::check_special_char_consistency(c.text, &report), c.consistent);
    // A consistent text must leave the stream untouched. The excerpt is the faulty mark with at
    // most one character on each side: for two kana and a comma it is the last kana and the comma.
    EXPECT_EQ(report.str(),
              c.report.empty() ? "" : "found an error while checking for special charconsistency : " + c.report + "\n");
    // The report is optional; without a stream the verdict must be the same.
    EXPECT_EQ(common::check_special_char_consistency(c.text, nullptr), c.consistent);
}

// One agreeing or neutral neighbour is enough: a comma between kana and a Latin letter passes, as
// does one after U+3001, and a lone comma has nothing to contradict it. A vertical mark fails at
// the start of the text but passes after a letter. With two faults just the first is reported.
// Some expected strings are split in two because a hex escape would otherwise swallow the
// following a or b as a further digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, SpecialCharConsistency,
    ::testing::Values(ConsistencyCase{"CommaAmongLatin", u"A,B", true, ""},
                      ConsistencyCase{"AsciiCommaAmongKana", u"\u3042,\u3042", false, "\xE3\x81\x82,\xE3\x81\x82"},
                      ConsistencyCase{"LoneComma", u",", true, ""}, ConsistencyCase{"Empty", u"", true, ""},
                      ConsistencyCase{"CommaFirstBeforeKana", u",\u3042", false, ",\xE3\x81\x82"},
                      ConsistencyCase{"FullwidthCommaAmongKana", u"\u3042\uFF0C\u3042", true, ""},
                      ConsistencyCase{"FullwidthCommaAmongLatin", u"a\uFF0Cb", false,
                                      "a\xEF\xBC\x8C"
                                      "b"},
                      ConsistencyCase{"VerticalMarkFirst", u"\uFE10a", false,
                                      "\xEF\xB8\x90"
                                      "a"},
                      ConsistencyCase{"VerticalMarkAfterLetter", u"a\uFE10", true, ""},
                      ConsistencyCase{"CommaLastAfterKana", u"\u3042\u3042,", false, "\xE3\x81\x82,"},
                      ConsistencyCase{"RightNeighbourRescues", u"\u3042,a", true, ""},
                      ConsistencyCase{"NeutralNeighbour", u"\u3001,\u3042", true, ""},
                      ConsistencyCase{"FirstFaultOnly", u"\u3042.\u3042.\u3042", false, "\xE3\x81\x82.\xE3\x81\x82"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
