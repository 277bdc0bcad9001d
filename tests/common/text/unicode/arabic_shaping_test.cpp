/*
 * Pins how Arabic letters turn into presentation forms and back, first for one character with its
 * two neighbours, then for whole texts. Two tables drive parameterized tests, one test per row,
 * while plain tests cover the reverse direction, the range predicates and the digits of a
 * localized number. A seeded random round trip ties shaping and its inverse together, so a change
 * to one side must be matched in the other.
 */
#include "common/text/unicode/arabic_shaping.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/thrown_message.h"

namespace {

using common::WideChar;
using common::WideString;

// ZERO WIDTH JOINER. As a neighbour it makes a letter take a joining form although no letter
// stands there.
constexpr WideChar kZwj = 0x200D;

// Each row: previous, next, the character, its contextual form.
struct ContextCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    // A prev or next of 0 means there is no neighbour on that side. An expected value of 0xFFFF
    // marks a character that was absorbed and has no glyph of its own.
    WideChar prev, next, c, expected;
};

class ArabicContextualForm : public ::testing::TestWithParam<ContextCase> {};

TEST_P(ArabicContextualForm, FromTheNeighbours) {
    const auto& c = GetParam();
    EXPECT_EQ(common::arabic_contextual_form(c.prev, c.next, c.c), c.expected);
}

// Beh shows the four forms: U+FE8F isolated, FE90 final, FE91 initial, FE92 medial. Alef does not
// join forward, so a beh after it starts anew with FE91, and alef itself stays final even between
// two behs. Lam before an alef yields the ligature for both letters, and the alef, seeing lam
// before it, yields 0xFFFF so that the pair is not drawn twice.
INSTANTIATE_TEST_SUITE_P(Neighbours, ArabicContextualForm,
                         ::testing::Values(ContextCase{"BehInitial", 0, 0x0628, 0x0628, 0xFE91},
                                           ContextCase{"BehMedial", 0x0628, 0x0628, 0x0628, 0xFE92},
                                           ContextCase{"BehFinal", 0x0628, 0, 0x0628, 0xFE90},
                                           ContextCase{"BehIsolated", 0, 0, 0x0628, 0xFE8F},
                                           ContextCase{"AfterAlefInitial", 0x0627, 0x0628, 0x0628, 0xFE91},
                                           ContextCase{"ZwjBeforeForcesFinal", kZwj, 0, 0x0628, 0xFE90},
                                           ContextCase{"ZwjAfterForcesInitial", 0, kZwj, 0x0628, 0xFE91},
                                           ContextCase{"HamzaNextNeverJoins", 0, 0x0621, 0x0628, 0xFE8F},
                                           ContextCase{"AlefFinalAfterBeh", 0x0628, 0x0628, 0x0627, 0xFE8E},
                                           ContextCase{"LamAlefIsolated", 0, 0x0627, 0x0644, 0xFEFB},
                                           ContextCase{"LamAlefFinal", 0x0628, 0x0627, 0x0644, 0xFEFC},
                                           ContextCase{"LamAlefFinalAfterZwj", kZwj, 0x0623, 0x0644, 0xFEF8},
                                           ContextCase{"LamAlefHamzaBelow", 0, 0x0625, 0x0644, 0xFEF9},
                                           ContextCase{"LamAlefMaddaFinal", 0x0644, 0x0622, 0x0644, 0xFEF6},
                                           ContextCase{"AlefAfterLamAbsorbed", 0x0644, 0, 0x0627, 0xFFFF},
                                           ContextCase{"LamBeforeOtherLetter", 0, 0x0628, 0x0644, 0xFEDF},
                                           ContextCase{"TatweelIsItself", 0x0628, 0x0628, 0x0640, 0x0640},
                                           ContextCase{"OutsideTheLettersUnchanged", 0x0628, 0x0628, u'a', u'a'},
                                           ContextCase{"DigitUnchanged", 0, 0, 0x0661, 0x0661},
                                           // A letter without forms keeps itself instead of U+0000.
                                           ContextCase{"AlefWaslaKept", 0x0628, 0x0628, 0x0671, 0x0671},
                                           ContextCase{"TtehKept", 0, 0, 0x0679, 0x0679},
                                           ContextCase{"HehYehAboveKept", 0x0628, 0, 0x06C0, 0x06C0},
                                           // A letter that cannot join forward stays final or isolated under a ZWJ.
                                           ContextCase{"AlefBeforeZwjIsolated", 0, kZwj, 0x0627, 0xFE8D},
                                           ContextCase{"AlefBetweenBehAndZwjFinal", 0x0628, kZwj, 0x0627, 0xFE8E},
                                           ContextCase{"HamzaAfterBehIsolated", 0x0628, 0, 0x0621, 0xFE80}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
    const char* name;
    // The lengths may differ: a lam-alef pair shrinks to one unit, and the joiner and non-joiner
    // are dropped.
    WideString text, expected;
};

class ToArabicPresentationForms : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ToArabicPresentationForms, ShapesTheText) {
    EXPECT_EQ(common::to_arabic_presentation_forms(GetParam().text), GetParam().expected);
}

// Word traces a whole text: kaf starts (FEDB), teh is medial (FE98), alef ends the group (FE8E),
// and beh is isolated (FE8F) because alef does not join forward. Diacritics and digits between two
// behs leave the join intact, whereas U+200C breaks it and then disappears. In BehLamAlef the
// ligature is the final one, FEFC, since beh joins it from the right.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToArabicPresentationForms,
    ::testing::Values(ShapeCase{"Empty", u"", u""}, ShapeCase{"LamAlefLigature", u"\u0644\u0627", u"\uFEFB"},
                      ShapeCase{"BehLamAlef", u"\u0628\u0644\u0627", u"\uFE91\uFEFC"},
                      ShapeCase{"DiacriticKeepsTheJoin", u"\u0628\u064E\u0628", u"\uFE91\uFE76\uFE90"},
                      ShapeCase{"TrailingDiacritics", u"\u0628\u064E", u"\uFE8F\uFE76"},
                      ShapeCase{"IsolatedDiacriticKept", u"\u0628\uFE76\u0628", u"\uFE91\uFE76\uFE90"},
                      ShapeCase{"ZwjDroppedButJoins", u"\u0628\u200D", u"\uFE91"},
                      ShapeCase{"ZwnjDroppedAndBreaksTheJoin", u"\u0628\u200C\u0628", u"\uFE8F\uFE8F"},
                      ShapeCase{"DigitsPass", u"\u0661\u06F1", u"\u0661\u06F1"},
                      ShapeCase{"DigitBetweenLetters", u"\u0628\u0661\u0628", u"\uFE91\u0661\uFE90"},
                      ShapeCase{"Word", u"\u0643\u062A\u0627\u0628", u"\uFEDB\uFE98\uFE8E\uFE8F"},
                      ShapeCase{"LatinPasses", u"ab", u"ab"},
                      ShapeCase{"LetterWithoutFormsKept", u"\u0628\u0671", u"\uFE91\u0671"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FromArabicPresentationForms, LettersBackInOrderOrReversed) {
    EXPECT_EQ(common::from_arabic_presentation_forms(u"\uFEFB", false), u"\u0644\u0627");
    // The flag swaps the two letters a ligature expands to: lam then alef becomes alef then lam.
    EXPECT_EQ(common::from_arabic_presentation_forms(u"\uFEFB", true), u"\u0627\u0644");
    EXPECT_EQ(common::from_arabic_presentation_forms(u"A\uFE91\uFE76", false), u"A\u0628\u064E");
    // A presentation code without a letter to return to throws instead of passing through, unlike
    // the plain A above.
    EXPECT_EQ(test_support::thrown_c_string([] { common::from_arabic_presentation_forms(u"\uFB8C", false); }),
              "error, not a presentation character");
}

// Letters with forms and lam-alef pairs come back from their presentation forms. (A diacritic
// between lam and alef would come back after the pair.)
TEST(ArabicShaping, RandomTextsRoundTrip) {
    // Lam stands three times among the 27 entries to make lam-alef pairs more frequent. Diacritics
    // and joiners are left out because they can move or vanish in shaping, which would break the
    // equality.
    const WideString letters =
        u"\u0621\u0622\u0623\u0624\u0625\u0626\u0627\u0628\u0629\u062A\u062F\u0631\u0633"
        u"\u0644\u0644\u0644\u0645\u0647\u0648\u0649\u064A\u067E\u0686\u0698\u06A9\u06AF"
        u"\u06CC";
    // The fixed seed and the plain remainder give the same 500 texts on every platform; a standard
    // distribution could differ between libraries.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        WideString text;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) text += letters[random() % letters.size()];
        // Names the failing round, which the fixed seed makes repeatable.
        SCOPED_TRACE(::testing::Message() << "round " << round);
        // The false flag keeps lam before alef, the order in which the text was built.
        EXPECT_EQ(common::from_arabic_presentation_forms(common::to_arabic_presentation_forms(text), false), text);
    }
}

// Pairs the last unit inside a range with the first one outside. U+FEFF shows that the predicates
// differ: it counts as an Arabic character, yet the presentation forms already stop before U+FEFD.
TEST(ArabicPredicates, RangeEnds) {
    EXPECT_TRUE(common::is_arabic_char(0x0600));
    EXPECT_TRUE(common::is_arabic_char(0x077F));
    EXPECT_FALSE(common::is_arabic_char(0x0780));
    EXPECT_TRUE(common::is_arabic_char(0x08A0));
    EXPECT_FALSE(common::is_arabic_char(0x089F));
    EXPECT_TRUE(common::is_arabic_char(0xFB50));
    EXPECT_FALSE(common::is_arabic_char(0xFE00));
    EXPECT_TRUE(common::is_arabic_char(0xFEFF));
    // Empty text holds no character that fails, so it counts as Arabic.
    EXPECT_TRUE(common::is_arabic_text(u""));
    EXPECT_FALSE(common::is_arabic_text(u"\u0628a"));
    EXPECT_TRUE(common::is_arabic_presentation_form(0xFDFD));
    EXPECT_FALSE(common::is_arabic_presentation_form(0xFDFE));
    EXPECT_TRUE(common::is_arabic_presentation_form(0xFE70));
    EXPECT_FALSE(common::is_arabic_presentation_form(0xFEFD));
    EXPECT_FALSE(common::is_arabic_presentation_form(0xFB4F));
    EXPECT_TRUE(common::is_arabic_punctuation(0x061B));
    EXPECT_FALSE(common::is_arabic_punctuation(0x061C));
    EXPECT_TRUE(common::is_arabic_indic_digit(0x0669));
    EXPECT_FALSE(common::is_arabic_indic_digit(0x066A));
    EXPECT_TRUE(common::is_extended_arabic_indic_digit(0x06F0));
    EXPECT_FALSE(common::is_extended_arabic_indic_digit(0x06FA));
}

TEST(ArabicPredicates, DiacriticsAndJoining) {
    for (WideChar c = 0x0640; c <= 0x0660; ++c)
        EXPECT_EQ(common::is_arabic_diacritic(c), c >= 0x064B && c <= 0x0652) << std::hex << c;
    // In this block just the even codes are diacritics, so U+FE76 passes and U+FE77 does not.
    for (WideChar c = 0xFE6F; c <= 0xFE80; ++c)
        EXPECT_EQ(common::is_arabic_diacritic(c), c >= 0xFE70 && c <= 0xFE7E && c % 2 == 0) << std::hex << c;
    // The letters that join on both sides, plus tatweel. The predicate must be true for exactly
    // these, so alef gives false although it has an isolated and a final form.
    const WideString dual =
        u"\u0626\u0628\u062A\u062B\u062C\u062D\u062E\u0633\u0634\u0635\u0636\u0637\u0638\u0639"
        u"\u063A\u0640\u0641\u0642\u0643\u0644\u0645\u0646\u0647\u064A\u067E\u0686\u06A9\u06AF"
        u"\u06CC";
    for (WideChar c = 0x0600; c <= 0x06FF; ++c)
        EXPECT_EQ(common::has_arabic_forms(c), dual.find(c) != WideString::npos) << std::hex << c;
    EXPECT_TRUE(common::arabic_letters_join(0x0628, 0x0627));
    // The order of the arguments matters: beh joins a following alef, but alef does not join a
    // following beh.
    EXPECT_FALSE(common::arabic_letters_join(0x0627, 0x0628));
    EXPECT_FALSE(common::arabic_letters_join(0x0628, 0x0671));
    EXPECT_FALSE(common::arabic_letters_join(0x0628, 0x0621));
    // Both flags give 2 and the second alone gives 3, so the results are not bits that can be
    // combined.
    EXPECT_EQ(common::arabic_joining_form(true, true), 2);
    EXPECT_EQ(common::arabic_joining_form(true, false), 1);
    EXPECT_EQ(common::arabic_joining_form(false, true), 3);
    EXPECT_EQ(common::arabic_joining_form(false, false), 0);
}

TEST(ArabicDiacritics, CheckRefusesUnsupportedOnes) {
    EXPECT_NO_THROW(common::check_arabic_diacritic(0x064E));
    EXPECT_NO_THROW(common::check_arabic_diacritic(0xFE76));
    // U+FEDF is accepted too, although it is the initial form of lam and no diacritic.
    EXPECT_NO_THROW(common::check_arabic_diacritic(0xFEDF));
    // The message ends with the refused character in UTF-8; U+0653 is D9 93.
    EXPECT_EQ(test_support::thrown_string([] { common::check_arabic_diacritic(0x0653); }),
              "trying to convert to presentation from B an arabic diacritic that is not supported \xD9\x93");
}

TEST(LocalizedNumber, DigitsOfTheLanguage) {
    // The old content shows that the result replaces the string instead of being appended.
    WideString out = u"old";
    common::localized_number(58, 2024, out);
    EXPECT_EQ(out, u"\u0662\u0660\u0662\u0664");
    common::localized_number(78, 2024, out);
    EXPECT_EQ(out, u"\u06F2\u06F0\u06F2\u06F4");
    common::localized_number(1, 2024, out);
    EXPECT_EQ(out, u"2024");
    // The sign stays an ASCII minus in front, and just the digits 3, 0, 5 are translated.
    common::localized_number(58, -305, out);
    EXPECT_EQ(out, u"-\u0663\u0660\u0665");
    // Zero still yields one digit, not an empty string.
    common::localized_number(78, 0, out);
    EXPECT_EQ(out, u"\u06F0");
}

}  // namespace
