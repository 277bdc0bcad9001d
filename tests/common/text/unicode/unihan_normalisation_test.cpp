/*
 * Checks the two functions that reduce characters to a canonical form, one for a single unit and
 * one for a whole string, with data found through the registered common project. Calling them
 * before registration is an error, so one test covers that state first and the others call
 * common_resources before anything else. The single form gives one unit for one, while the string
 * form may lengthen or shorten the text.
 */
#include "common/text/unicode/unihan_normalisation.h"

#include <gtest/gtest.h>

#include <string>

#include "common_project.h"
#include "support/thrown_message.h"

namespace {

using common::WideString;

TEST(UnihanNormalisers, LoadOnceTheCommonProjectIsRegistered) {
    // The unregistered state cannot be had once another test in the same process has registered
    // the project, so the test skips instead of failing on the order of tests.
    if (unicode_fixtures::common_registered()) GTEST_SKIP() << "another test of this process registered common";
    const std::string unregistered = "The roor directory of the project common , has not been initialized";
    // The second round shows that a failed first use leaves nothing half ready: both functions
    // must fail again with the same text.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(test_support::thrown_string([] { common::unihan_z_variant_canonical_char(0x8207); }), unregistered);
        EXPECT_EQ(test_support::thrown_string([] { common::unihan_z_variant_canonical(u"\u8207"); }), unregistered);
    }
    unicode_fixtures::common_resources();
    // The same calls now succeed, so the earlier failures were not remembered.
    EXPECT_EQ(common::unihan_z_variant_canonical_char(0x8207), 0x4E0E);
    EXPECT_EQ(common::unihan_z_variant_canonical(u"\u8207"), u"\u4E0E");
}

struct CharCase {
    const char* name;
    char16_t c, canonical;
};

class CanonicalChar : public ::testing::TestWithParam<CharCase> {
protected:
    // Runs before every case, so a case also works when it is run alone through a filter.
    void SetUp() override { unicode_fixtures::common_resources(); }
};

TEST_P(CanonicalChar, FoldsThenTakesTheZVariant) {
    EXPECT_EQ(common::unihan_z_variant_canonical_char(GetParam().c), GetParam().canonical);
}

// A pair settles on its smaller code: U+8207 becomes U+4E0E, and U+4E0E stays as it is. A unit
// with nothing to fold, such as Q, comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Characters, CanonicalChar,
    ::testing::Values(CharCase{"vertical_parenthesis", 0xFE35, u'('}, CharCase{"fullwidth_letter", 0xFF41, u'a'},
                      CharCase{"bullet", 0x2022, 0x00B7}, CharCase{"extended_arabic_indic_digit", 0x06F1, 0x0661},
                      CharCase{"z_variant", 0x8207, 0x4E0E}, CharCase{"smaller_of_the_pair", 0x4E0E, 0x4E0E},
                      CharCase{"value_with_source_tag", 0x5F5C, 0x5F5C}, CharCase{"plain", u'Q', u'Q'}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    const char16_t* text;
    const char16_t* canonical;
};

class CanonicalText : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override { unicode_fixtures::common_resources(); }
};

TEST_P(CanonicalText, ExpandsAndFoldsEachCharacter) {
    EXPECT_EQ(common::unihan_z_variant_canonical(GetParam().text), WideString(GetParam().canonical));
}

// Parenthesized numbers start at U+2474 for (1), so U+2487 is 19 further on and gives (20), four
// units from one. Middle dots depend on their neighbours: a run of four becomes full stops, but
// runs of two or three become U+00B7 for each dot. A tab turns into a space, while a line feed
// disappears.
INSTANTIATE_TEST_SUITE_P(Texts, CanonicalText,
                         ::testing::Values(TextCase{"empty", u"", u""}, TextCase{"ellipsis", u"\u2026", u"..."},
                                           TextCase{"parenthesized_two", u"\u2475", u"(2)"},
                                           TextCase{"parenthesized_ten", u"\u247D", u"(10)"},
                                           TextCase{"parenthesized_nineteen", u"\u2486", u"(19)"},
                                           TextCase{"parenthesized_twenty", u"\u2487", u"(20)"},
                                           TextCase{"four_middle_dots", u"\u30FB\u30FB\u30FB\u30FB", u"...."},
                                           TextCase{"three_middle_dots", u"\u30FB\u30FB\u30FB", u"\u00B7\u00B7\u00B7"},
                                           TextCase{"two_middle_dots_then_text", u"\u30FB\u30FBa", u"\u00B7\u00B7a"},
                                           TextCase{"tab", u"a\tb", u"a b"}, TextCase{"line_feed", u"a\nb", u"ab"},
                                           TextCase{"lam_alef", u"\uFEFB", u"\u0644\u0627"},
                                           TextCase{"final_alef", u"\uFE8E", u"\u0627"},
                                           TextCase{"mixed", u"\uFF21\u8207\uFE35", u"A\u4E0E("}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnihanNormalisers, APresentationCharacterWithoutLettersIsAnError) {
    unicode_fixtures::common_resources();
    // One bad character fails the whole call, even though the letter before it is fine.
    EXPECT_EQ(test_support::thrown_c_string([] { common::unihan_z_variant_canonical(u"a\uFD3E"); }),
              std::string("error, not a presentation character"));
}

}  // namespace
