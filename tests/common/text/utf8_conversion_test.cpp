/*
 * Checks conversion between UTF-8 bytes and 16-bit units in both directions, for whole strings and
 * for single characters, and the lookup of a character by byte index. Units are converted one by
 * one: a surrogate half takes three bytes and decodes back to itself, while a four-byte sequence
 * decodes to U+FFFD. Tables of cases cover the limits of each length, and a loop compares the
 * encoder with iconv. Failures take different forms: decode_utf8 throws a std::string,
 * utf8_to_code_point throws plain text, and encode_utf8 prints a report and returns.
 */
#include "common/text/utf8_conversion.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/thrown_message.h"

namespace {

using common::WideChar;
using common::WideString;

// Appends one value at a time, so zero bytes are kept; building the string from a literal alone
// would stop at the first zero.
std::string bytes(std::initializer_list<unsigned> values) {
    std::string s;
    for (const unsigned v : values) s += static_cast<char>(v);
    return s;
}

// Each row: name, UTF-8 bytes, the units they decode to, or failure.
struct DecodeCase {
    const char* name;
    // Holds its own length because a row may contain zero bytes, as F7 00 00 00 does.
    std::string utf8;
    // Not compared when fails is true.
    WideString units;
    bool fails;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesTheUnitsOrTheFailureText) {
    const auto& c = GetParam();
    if (!c.fails) {
        EXPECT_EQ(common::decode_utf8(c.utf8), c.units);
        return;
    }
    try {
        common::decode_utf8(c.utf8);
        // This records a failure without throwing, so the handler below does not catch it. An
        // exception of another type leaves the test and is reported by the framework.
        ADD_FAILURE() << "no failure";
    } catch (const std::string& message) {
        EXPECT_EQ(message, "The string you want to decode does not fit with utf8 norm");
    }
}

// Three bytes give 4, 6 and 6 bits: E2 82 AC is 0x2000 + 0x80 + 0x2C = 0x20AC. Forms longer than
// needed are refused: C1 BF would be 0x7F, which fits one byte, and E0 9F BF would be 0x7FF, which
// fits two, so E0 A0 80 for 0x800 is the lowest three-byte form. A four-byte lead gives one U+FFFD
// and uses up four bytes, or what is left of the text, without checking them.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decode,
    ::testing::Values(DecodeCase{"Empty", "", u"", false}, DecodeCase{"Ascii", "abc", u"abc", false},
                      DecodeCase{"TwoBytes", bytes({0xC3, 0xA9}), u"\u00E9", false},
                      DecodeCase{"LargestTwoBytes", bytes({0xDF, 0xBF}), u"\u07FF", false},
                      DecodeCase{"ThreeBytes", bytes({0xE2, 0x82, 0xAC}), u"\u20AC", false},
                      DecodeCase{"SmallestThreeBytes", bytes({0xE0, 0xA0, 0x80}), u"\u0800", false},
                      DecodeCase{"LargestThreeBytes", bytes({0xEF, 0xBF, 0xBF}), u"\uFFFF", false},
                      DecodeCase{"SurrogateAsItIs", bytes({0xED, 0xA0, 0x80}), WideString(1, 0xD800), false},
                      DecodeCase{"FourBytesBecomeReplacement", bytes({0xF0, 0x9F, 0x98, 0x80, 0x61}), u"\uFFFDa",
                                 false},
                      DecodeCase{"FourByteLeadCutShort", bytes({0x61, 0xF0}), u"a\uFFFD", false},
                      DecodeCase{"FourByteLeadNotChecked", bytes({0xF7, 0x00, 0x00, 0x00}), u"\uFFFD", false},
                      DecodeCase{"OverlongTwoBytes", bytes({0xC0, 0x80}), u"", true},
                      DecodeCase{"OverlongTwoBytesBelow80", bytes({0xC1, 0xBF}), u"", true},
                      DecodeCase{"OverlongThreeBytes", bytes({0xE0, 0x80, 0x80}), u"", true},
                      DecodeCase{"OverlongThreeBytesBelow800", bytes({0xE0, 0x9F, 0xBF}), u"", true},
                      DecodeCase{"TwoByteCutShort", bytes({0x61, 0xC3}), u"", true},
                      DecodeCase{"ThreeByteCutShort", bytes({0xE2, 0x82}), u"", true},
                      DecodeCase{"WrongContinuation", bytes({0xC3, 0x41}), u"", true},
                      DecodeCase{"WrongThirdByte", bytes({0xE2, 0x82, 0xC0}), u"", true},
                      DecodeCase{"StrayContinuation", bytes({0x80}), u"", true},
                      DecodeCase{"LeadF8", bytes({0xF8, 0x80, 0x80, 0x80, 0x80}), u"", true},
                      DecodeCase{"LeadFF", bytes({0xFF}), u"", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Decode, UnitsBeforeAFailureStayAppended) {
    WideString out = u"x";
    // This form appends to out: a and U+00E9 are added before the stray 0x80 throws, and b is not
    // reached. A caller that catches the error must expect partial output.
    EXPECT_THROW(common::decode_utf8(bytes({0x61, 0xC3, 0xA9, 0x80, 0x62}), out), std::string);
    EXPECT_EQ(out, u"xa\u00E9");
}

// The buffers hold exactly the bytes said available, so a read past them is an
// AddressSanitizer failure.
TEST(Utf8DecodeChar, ReadsNoByteBeyondTheAvailableOnes) {
    const auto one = std::make_unique<char[]>(1);
    WideChar unit = 0;
    one[0] = static_cast<char>(0xF0);
    // The result is the length announced by the lead byte, 4, though one byte was available, so a
    // caller that advances by it must check against its own end.
    EXPECT_EQ(common::decode_utf8_char(one.get(), unit, 1), 4);
    EXPECT_EQ(unit, 0xFFFD);
    one[0] = static_cast<char>(0xC3);
    EXPECT_EQ(common::decode_utf8_char(one.get(), unit, 1), 0);
    one[0] = static_cast<char>(0xE2);
    EXPECT_EQ(common::decode_utf8_char(one.get(), unit, 1), 0);
    // With nothing available the result is 0, and the lead byte still in the buffer must not be
    // used.
    EXPECT_EQ(common::decode_utf8_char(one.get(), unit, 0), 0);
}

struct EncodeCase {
    const char* name;
    WideString units;
    std::string utf8;
};

class Utf8Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8Encode, GivesTheBytes) { EXPECT_EQ(common::encode_utf8(GetParam().units), GetParam().utf8); }

// A zero unit adds no byte, so zeros are lost in encoding; the row for it passes the length 3
// because the literal would otherwise end at the zero. U+1F600 is the pair D83D DE00, and each
// half is encoded separately: D83D gives ED A0 BD and DE00 gives ED B8 80.
INSTANTIATE_TEST_SUITE_P(
    Units, Utf8Encode,
    ::testing::Values(EncodeCase{"Empty", u"", ""}, EncodeCase{"UnitZeroAppendsNothing", WideString(1, 0), ""},
                      EncodeCase{"ZeroInsideText", WideString(u"a\0b", 3), "ab"}, EncodeCase{"Ascii", u"a~", "a~"},
                      EncodeCase{"TwoBytes", u"\u00E9", bytes({0xC3, 0xA9})},
                      EncodeCase{"ThreeBytes", u"\u20AC", bytes({0xE2, 0x82, 0xAC})},
                      EncodeCase{"SurrogatePairUnitByUnit", u"\U0001F600", bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
                      EncodeCase{"LargestUnit", u"\uFFFF", bytes({0xEF, 0xBF, 0xBF})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Encode, OneCharacterForms) {
    EXPECT_EQ(common::encode_utf8(WideChar{0}), "");
    EXPECT_EQ(common::encode_utf8(WideChar{0x20AC}), bytes({0xE2, 0x82, 0xAC}));
    // Filled with ones so that the zero found at index 2 must have been written by the call. Four
    // bytes hold the longest result, three bytes and the terminator.
    char buffer[4] = {1, 1, 1, 1};
    EXPECT_STREQ(common::encode_utf8_char(0x00E9, buffer), bytes({0xC3, 0xA9}).c_str());
    EXPECT_EQ(buffer[2], 0);
}

TEST(Utf8Encode, SurrogatePairsComeBackAsTheirTwoUnits) {
    // Six units, encoded as 1 + 4 * 3 + 1 = 14 bytes. They survive the way back because no
    // four-byte sequence is written, which the decoder would turn into U+FFFD.
    const WideString pair = u"a\U0001F600\U00010000b";
    EXPECT_EQ(common::decode_utf8(common::encode_utf8(pair)), pair);
}

// Every unit but 0 against the C library's UTF-16 to UTF-8 converter (which refuses lone
// surrogates), and every unit back through the decoder.
TEST(Utf8Encode, EveryUnitAgreesWithTheCLibraryAndRoundTrips) {
    // Naming the byte order keeps iconv from looking for a mark and matches the input below, low
    // byte first.
    iconv_t converter = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    // Counted instead of asserted for each unit, so a broken encoder gives one number and not
    // thousands of messages.
    int mismatches = 0;
    // Starts at 1 because unit 0 encodes to nothing and cannot come back. The counter is wider
    // than a unit; a 16-bit one would wrap after 0xFFFF and the loop would not end.
    for (unsigned u = 1; u <= 0xFFFF; ++u) {
        const std::string ours = common::encode_utf8(static_cast<WideChar>(u));
        if (common::decode_utf8(ours) != WideString(1, static_cast<WideChar>(u))) ++mismatches;
        // Surrogates have passed the round trip above by now and skip just the comparison.
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
        char out[8] = {};
        // iconv moves both pointers and lowers both counts, so they are set up afresh for each
        // unit.
        char* in_ptr = in;
        char* out_ptr = out;
        std::size_t in_left = 2, out_left = sizeof out;
        ASSERT_NE(iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<std::size_t>(-1));
        // out_ptr now stands just behind the last byte written, which gives the length of the
        // result.
        if (ours != std::string(out, out_ptr)) ++mismatches;
    }
    iconv_close(converter);
    EXPECT_EQ(mismatches, 0);
}

TEST(Utf8Encode, MalformedOutputIsReportedOnceOnStandardOutputAndKept) {
    // The trailing C3 is a lead byte without its continuation. The appended text is well formed,
    // but the check covers the whole output, where C3 is followed by another C3.
    std::string out = bytes({0x7A, 0xC3});
    ::testing::internal::CaptureStdout();
    EXPECT_NO_THROW(common::encode_utf8(u"\u00E9a", out));
    const std::string report = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, bytes({0x7A, 0xC3, 0xC3, 0xA9, 0x61}));
    // The report has the encoded text, its units in decimal (233 is 0xE9), a ruler, and then every
    // byte of the output, including the two that were there before. Bytes are printed as unsigned
    // values, 195 and not -61.
    EXPECT_EQ(report, "error in encode_utf8 with text: " + bytes({0xC3, 0xA9, 0x61}) +
                          "\n233\n97\n----------\n122\n195\n195\n169\n97\n");
}

TEST(Utf8Encode, WellFormedOutputIsNotReported) {
    // The output ends as E2 82 AC 00 FF and the new b. Checking stops at the zero, so neither FF
    // nor the byte just appended is looked at.
    std::string out = bytes({0xE2, 0x82, 0xAC});
    out += '\0';
    out += static_cast<char>(0xFF);  // past the first zero byte: not checked
    ::testing::internal::CaptureStdout();
    common::encode_utf8(u"b", out);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(Utf8ToCodePoint, FirstCharacterOnly) {
    const std::string abc = "abc";
    EXPECT_EQ(common::utf8_to_code_point(abc.data(), abc.data() + 3), u'a');
    // The FF after the euro sign would be invalid, but decoding ends with the first character.
    const std::string euro = bytes({0xE2, 0x82, 0xAC, 0xFF});
    EXPECT_EQ(common::utf8_to_code_point(euro.data(), euro.data() + 4), 0x20AC);
}

std::string code_point_failure(const std::string& text) {
    return test_support::thrown_c_string([&] { common::utf8_to_code_point(text.data(), text.data() + text.size()); });
}

TEST(Utf8ToCodePoint, EmptyOrInvalidThrowsPlainText) {
    EXPECT_EQ(code_point_failure(""), "trying to converting a string from utf-8 to raw unicode - but string is empty");
    // A stray continuation byte and a sequence cut short share one text; empty input has its own.
    EXPECT_EQ(code_point_failure(bytes({0x80, 0x61})),
              "trying to converting a string from utf-8 to raw unicode - but string is not proper utf-8");
    EXPECT_EQ(code_point_failure(bytes({0xE2, 0x82})),
              "trying to converting a string from utf-8 to raw unicode - but string is not proper utf-8");
}

struct CodePointAtCase {
    const char* name;
    std::string text;
    // Counts bytes, not characters, and may point into the middle of a sequence.
    std::size_t index;
    WideChar expected;
};

class Utf8CodePointAt : public ::testing::TestWithParam<CodePointAtCase> {};

TEST_P(Utf8CodePointAt, FindsTheCharacterHoldingTheByte) {
    const auto& c = GetParam();
    EXPECT_EQ(common::utf8_code_point_at(c.text, c.index), c.expected);
}

// From a continuation byte the search goes back to the lead: index 3 in F0 9F 98 80 reaches F0
// three bytes earlier. In the row with a letter four bytes back the result is 0, the value for
// nothing found. An index equal to the length gives the last character, while one far beyond the
// end gives 0.
INSTANTIATE_TEST_SUITE_P(
    Indices, Utf8CodePointAt,
    ::testing::Values(CodePointAtCase{"FirstOfAscii", "abc", 0, u'a'},
                      CodePointAtCase{"LastByteOfEuro", bytes({0xE2, 0x82, 0xAC}), 2, 0x20AC},
                      CodePointAtCase{"MiddleByteOfEuro", bytes({0x61, 0xE2, 0x82, 0xAC}), 2, 0x20AC},
                      CodePointAtCase{"SecondByteOfEAcute", bytes({0xC3, 0xA9}), 1, 0x00E9},
                      CodePointAtCase{"OnlyContinuationBytes", bytes({0x80, 0x80, 0x80, 0x80, 0x80}), 4, 0},
                      CodePointAtCase{"FourBytesBack", bytes({0x61, 0x80, 0x80, 0x80, 0x80}), 4, 0},
                      CodePointAtCase{"InsideFourByteSequence", bytes({0xF0, 0x9F, 0x98, 0x80}), 3, 0xFFFD},
                      CodePointAtCase{"IndexAtTheEnd", "ab", 2, u'b'},
                      CodePointAtCase{"IndexFarPastTheEnd", "ab", 40, 0}, CodePointAtCase{"EmptyText", "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
