/*
 * Tests which characters are marked as rotated, and the notation rotated(x) for them.
 * to_rotated_char pairs a character with a flag, the string conversions write such a pair out, and
 * parse_rotated_text turns the text back into pairs.
 */
#include "common/text/unicode/rotated_char.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/thrown_message.h"

namespace {

using common::RotatedChar;
using common::WideChar;
using common::WideString;

TEST(ToRotatedChar, RotatedAsItIsAsAsciiOrUpright) {
    const WideString as_it_is =
        u"Az09\u00D7\u00C0\u00FC\u0152\u1E9E()[]_{}\u2013\u2014\u2025\u2026\u3008\u3011\u3014\u3017\u30FC";
    for (const WideChar c : as_it_is) EXPECT_EQ(common::to_rotated_char(c), (RotatedChar{c, true})) << std::hex << c;
    // Characters stand in pairs, source then result, hence the step of 2: U+FF08 becomes the ASCII
    // parenthesis with the flag set.
    const WideString ascii_of = u"\uFE59(\uFF08(\uFE5A)\uFF09)\uFF3B[\uFF3D]\uFF5B{\uFF5D}";
    for (std::size_t i = 0; i < ascii_of.size(); i += 2)
        EXPECT_EQ(common::to_rotated_char(ascii_of[i]), (RotatedChar{ascii_of[i + 1], true}))
            << std::hex << ascii_of[i];
    // Several are neighbours of codes rotated above: U+2015 follows U+2014, and U+3018 follows
    // U+3017. U+FF01 stays itself, unlike the full-width brackets, which turn into ASCII.
    const WideString upright = u"\u3042\u00DD\u3012\u3013\u3018\u2015!,\uFF01\u4E00";
    for (const WideChar c : upright) EXPECT_EQ(common::to_rotated_char(c), (RotatedChar{c, false})) << std::hex << c;
}

TEST(RotatedChar, VerticalCommasAreDrawnRotated) {
    // Two ways lead to true: the flag, or the characters U+FE10 and U+FE11 even with the flag off.
    EXPECT_TRUE((RotatedChar{0xFE11, false}).is_drawn_rotated());
    EXPECT_TRUE((RotatedChar{0xFE10, false}).is_drawn_rotated());
    EXPECT_FALSE((RotatedChar{0xFE13, false}).is_drawn_rotated());
    EXPECT_TRUE((RotatedChar{u'a', true}).is_drawn_rotated());
}

TEST(RotatedChar, NarrowAndWideNotation) {
    std::ostringstream out;
    // The narrow form is UTF-8, so U+00E9 becomes the bytes C3 A9; with the flag off the bare
    // character is written.
    out << RotatedChar{0x00E9, true} << RotatedChar{0x00E9, false};
    EXPECT_EQ(out.str(), "rotated(\xC3\xA9)\xC3\xA9");
    EXPECT_EQ(static_cast<std::string>(RotatedChar{u'x', true}), "rotated(x)");
    EXPECT_EQ(common::to_wstring(RotatedChar{u'A', true}), u"rotated(A)");
    EXPECT_EQ(common::to_wstring(RotatedChar{u'A', false}), u"A");
    EXPECT_TRUE(common::parse_rotated_text(common::to_wstring(RotatedChar{u'A', true})) ==
                (std::vector<RotatedChar>{{u'A', true}}));
}

struct ParseCase {
    const char* name;
    WideString text;
    std::vector<RotatedChar> records;
};

class ParseRotatedText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRotatedText, GivesTheRecords) {
    EXPECT_EQ(common::parse_rotated_text(GetParam().text), GetParam().records);
}

// One character is taken after the opening parenthesis before the closing one is looked for, so
// rotated()) yields a rotated parenthesis. Without the d, rotate( is no prefix and its 7
// characters come out plain.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseRotatedText,
    ::testing::Values(
        ParseCase{"Empty", u"", {}},
        ParseCase{"MiddleRotated", u"arotated(b)c", {{u'a', false}, {u'b', true}, {u'c', false}}},
        ParseCase{"RotatedClosingParenthesis", u"rotated())", {{u')', true}}},
        ParseCase{
            "PrefixOnlyIsPlain",
            u"rotate(",
            {{u'r', false}, {u'o', false}, {u't', false}, {u'a', false}, {u't', false}, {u'e', false}, {u'(', false}}},
        ParseCase{"TwoInARow", u"rotated(\u3042)rotated(1)", {{0x3042, true}, {u'1', true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseRotatedText, UnmatchedGroupThrowsTheWholeText) {
    // Once the full prefix is read there is no falling back to plain characters: a second
    // character, a missing parenthesis or the end of the text throws the whole input, including
    // the x already read.
    for (const WideString text : {u"rotated(ab)", u"xrotated(a", u"rotated("}) {
        EXPECT_EQ(test_support::thrown_u16string([&] { common::parse_rotated_text(text); }),
                  u"error : unmatched parenthesis while reading string : " + text);
    }
}

}  // namespace
