/*
 * Tests three lookup tables over 16-bit characters: Arabic presentation forms to letters and form,
 * characters to normalized strings, and ideographs to their variants. An accessor builds each
 * table on its first call and shares it as a const object; the AddEntry tests make their own,
 * since add_entry changes rows. Chosen rows are compared one by one, then loops over whole code
 * ranges hold the general rules. In the decomposition and variant tables an empty string means
 * that the character has no row, while the Arabic lookups throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/unicode/arabic_presentation_forms.h"
#include "common/text/unicode/character_variant_table.h"
#include "common/text/unicode/decomposition_table.h"
#include "support/thrown_message.h"

namespace {

using common::WideChar;
using common::WideString;

const common::ArabicPresentationForms& arabic_forms() {
    static const common::ArabicPresentationForms forms;
    return forms;
}

// Each row: presentation character, the letters it shows, its form.
struct FormCase {
    const char* name;
    WideChar presentation;
    WideString letters;
    // 0 isolated, 1 initial, 2 medial, 3 final. A ligature such as lam-alef shows two letters but
    // has one form as a whole.
    int form;
};

class ArabicPresentationFormRows : public ::testing::TestWithParam<FormCase> {};

TEST_P(ArabicPresentationFormRows, GiveLettersAndForm) {
    const auto& c = GetParam();
    EXPECT_EQ(arabic_forms().arabic_base_letter(c.presentation), c.letters);
    EXPECT_EQ(arabic_forms().arabic_presentation_form(c.presentation), c.form);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ArabicPresentationFormRows,
    ::testing::Values(FormCase{"LamInitial", 0xFEDF, u"\u0644", 1},
                      FormCase{"LamAlefIsolated", 0xFEFB, u"\u0644\u0627", 0},
                      FormCase{"LamAlefFinal", 0xFEFC, u"\u0644\u0627", 3},
                      FormCase{"LamAlefMaddaIsolated", 0xFEF5, u"\u0644\u0622", 0},
                      FormCase{"LamAlefHamzaBelowFinal", 0xFEFA, u"\u0644\u0625", 3},
                      FormCase{"HehHamzaFromTheLigatureRows", 0xFBA4, u"\u0647\u0654", 0},
                      FormCase{"HehHamzaFinal", 0xFBA5, u"\u0647\u0654", 3},
                      FormCase{"TatweelIsItself", 0x0640, u"\u0640", 0}, FormCase{"Fathatan", 0xFE70, u"\u064B", 0},
                      FormCase{"Sukun", 0xFE7E, u"\u0652", 0}, FormCase{"AlefMaksuraFinal", 0xFEF0, u"\u0649", 3},
                      FormCase{"JehIsolated", 0xFB8A, u"\u0698", 0}, FormCase{"FarsiYehMedial", 0xFBFF, u"\u06CC", 2},
                      FormCase{"KehehInitial", 0xFB90, u"\u06A9", 1}, FormCase{"GafFinal", 0xFB93, u"\u06AF", 3},
                      FormCase{"PehMedial", 0xFB59, u"\u067E", 2}, FormCase{"TchehIsolated", 0xFB7A, u"\u0686", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArabicPresentationForms, CharactersWithoutEntryThrowTheirTexts) {
    using test_support::thrown_c_string;
    using test_support::thrown_string;
    // The two lookups fail with different types, hence the two helpers: arabic_base_letter throws
    // a C string without the code, arabic_presentation_form a string ending in the code in
    // decimal, 0xFB8C being 64396.
    EXPECT_EQ(thrown_c_string([] { arabic_forms().arabic_base_letter(0xFE71); }),
              "error, not a presentation character");
    EXPECT_EQ(thrown_c_string([] { arabic_forms().arabic_base_letter(0xFB8C); }),
              "error, not a presentation character");
    EXPECT_EQ(thrown_string([] { arabic_forms().arabic_presentation_form(0xFB8C); }),
              "error, arabic character without a presentation form (64396)");
    // The database's initial and medial forms of alef maksura are left out.
    EXPECT_EQ(thrown_c_string([] { arabic_forms().arabic_base_letter(0xFBE8); }),
              "error, not a presentation character");
    EXPECT_EQ(thrown_c_string([] { arabic_forms().arabic_base_letter(0x0627); }),
              "error, not a presentation character");
}

// Presentation Forms-B lays the letters U+0621..064A (no tatweel) out in order from U+FE80: one
// code for hamza, isolated and final for the right-joining letters, then initial and medial for
// the dual-joining ones. Written here from that layout alone.
TEST(ArabicPresentationForms, LetterFormsFollowTheFormsBLayout) {
    // These letters join only to the one before them, so they have no initial or medial form. A
    // letter missing here would be taken as having four codes and would shift each later one.
    const WideString right_joining = u"\u0622\u0623\u0624\u0625\u0627\u0629\u062F\u0630\u0631\u0632\u0648\u0649";
    WideChar code = 0xFE80;
    for (WideChar letter = 0x0621; letter <= 0x064A; ++letter) {
        // U+063B..0640 have no codes in this run, so code must stand still while the letter moves
        // on.
        if (letter > 0x063A && letter < 0x0641) continue;
        const int forms = letter == 0x0621 ? 1 : right_joining.find(letter) != WideString::npos ? 2 : 4;
        // Right-joining letters use just the first two entries. Beh U+0628 starts at U+FE8F:
        // isolated FE8F, final FE90, initial FE91, medial FE92, which are forms 0, 3, 1, 2.
        const int form_of_offset[] = {0, 3, 1, 2};  // isolated, final, initial, medial
        for (int k = 0; k < forms; ++k, ++code) {
            SCOPED_TRACE(testing::Message() << std::hex << "letter " << letter << " code " << code);
            EXPECT_EQ(arabic_forms().arabic_base_letter(code), WideString(1, letter));
            EXPECT_EQ(arabic_forms().arabic_presentation_form(code), form_of_offset[k]);
        }
    }
    // Shows that the walk kept step: 1 code for hamza, 12 letters of 2 and 23 letters of 4 make
    // 117, and 0xFE80 + 117 is 0xFEF5.
    EXPECT_EQ(code, 0xFEF5);  // the lam-alef ligatures follow
}

const common::DecompositionTable& decompositions() {
    static const common::DecompositionTable table;
    return table;
}

struct DecompositionCase {
    const char* name;
    WideChar c;
    WideString expected;
};

class DecompositionRows : public ::testing::TestWithParam<DecompositionCase> {};

TEST_P(DecompositionRows, HoldTheNormalizedString) {
    EXPECT_EQ(decompositions().decompose(GetParam().c), GetParam().expected);
}

// Results are composed: U+212B gives the single U+00C5, and U+00E9 has no row because it is
// composed already. The CanonicalOnly rows stop early: U+2000 gives U+2002, not the space a full
// compatibility mapping would reach. U+242EE needs a surrogate pair, so that one character fills
// two units.
INSTANTIATE_TEST_SUITE_P(
    Rows, DecompositionRows,
    ::testing::Values(
        DecompositionCase{"LamAlefMadda", 0xFEF5, u"\u0644\u0622"},
        DecompositionCase{"AlefIsolated", 0xFE8D, u"\u0627"}, DecompositionCase{"FiLigature", 0xFB01, u"fi"},
        DecompositionCase{"SquareApaato", 0x3300, u"\u30A2\u30D1\u30FC\u30C8"},
        DecompositionCase{"DzCaron", 0x01C4, u"D\u017D"},
        DecompositionCase{"HangulStaysPrecomposed", 0x320E, u"(\uAC00)"},
        DecompositionCase{"LongestRow", 0xFDFA,
                          u"\u0635\u0644\u0649 \u0627\u0644\u0644\u0647 \u0639\u0644\u064A\u0647 "
                          u"\u0648\u0633\u0644\u0645"},
        DecompositionCase{"EnQuadCanonicalOnly", 0x2000, u"\u2002"},
        DecompositionCase{"EmQuadCanonicalOnly", 0x2001, u"\u2003"},
        DecompositionCase{"GreekOxiaCanonicalOnly", 0x1FFD, u"\u00B4"},
        DecompositionCase{"DialytikaVariaCanonicalOnly", 0x1FEE, u"\u0385"},
        DecompositionCase{"NoBreakSpace", 0x00A0, u" "}, DecompositionCase{"AngstromSign", 0x212B, u"\u00C5"},
        DecompositionCase{"CompatibilityIdeographBeyondBmp", 0xFA6C, u"\U000242EE"},
        DecompositionCase{"EAcuteHasNoRow", 0x00E9, u""}, DecompositionCase{"LetterAHasNoRow", 0x0041, u""},
        DecompositionCase{"HangulSyllableHasNoRow", 0xAC00, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecompositionTable, FullwidthFormsNormalizeToAsciiAndRowsNeverMapToThemselves) {
    // 0xFEE0 is the distance between the two blocks: 0xFF01 gives 0x21 and 0xFF5E gives 0x7E.
    for (WideChar c = 0xFF01; c <= 0xFF5E; ++c) EXPECT_EQ(decompositions().decompose(c), WideString(1, c - 0xFEE0));
    int rows = 0;
    // The counter is wider than WideChar, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const WideString mapped = decompositions().decompose(static_cast<WideChar>(c));
        if (mapped.empty()) continue;
        ++rows;
        EXPECT_NE(mapped, WideString(1, static_cast<WideChar>(c)));
        EXPECT_LE(mapped.size(), 18u);
    }
    // Without a floor on the rows, an empty table would pass the loop above without one
    // comparison.
    EXPECT_GT(rows, 2900);
}

TEST(DecompositionTable, AddEntryReplacesTheRow) {
    common::DecompositionTable table;
    // The first character is the key, the rest its new string. U+FB01 starts out as "fi", as the
    // FiLigature row shows, and A starts without a row. The empty entry has no key and must go
    // through without a throw.
    table.add_entry(u"\uFB01xy");
    table.add_entry(u"\u0041b");
    table.add_entry(u"");
    EXPECT_EQ(table.decompose(0xFB01), u"xy");
    EXPECT_EQ(table.decompose(u'A'), u"b");
}

const common::CharacterVariantTable& variants() {
    static const common::CharacterVariantTable table;
    return table;
}

TEST(CharacterVariantTable, TellingRows) {
    EXPECT_EQ(variants().variants_of(0x3006), u"\u4E44");
    EXPECT_EQ(variants().variants_of(0x30F6), u"\u4E2A\u500B\u7B87");
    EXPECT_EQ(variants().variants_of(0x4E0E), u"\u8207");
    EXPECT_NE(variants().variants_of(0x8207).find(0x4E0E), WideString::npos);
    EXPECT_EQ(variants().variants_of(0x4E07), u"\u842C");
    EXPECT_EQ(variants().variants_of(0x9F9C), u"\u4E80\u9F9F");
    EXPECT_EQ(variants().variants_of(0x9F99), u"\u7ADC\u9F8D\u9F92");
    EXPECT_EQ(variants().variants_of(u'A'), u"");
}

// Over every key: within U+3006..9FA5 (ideographs but for the two kana marks), at most ten
// variants in ascending order, none the key itself, each listing the key back.
TEST(CharacterVariantTable, RelationIsSymmetricAndBounded) {
    int keys = 0;
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const WideChar key = static_cast<WideChar>(c);
        const WideString row = variants().variants_of(key);
        if (row.empty()) continue;
        ++keys;
        SCOPED_TRACE(testing::Message() << std::hex << "key " << c);
        EXPECT_TRUE((c >= 0x4E00 && c <= 0x9FA5) || c == 0x3006 || c == 0x30F6);
        EXPECT_LE(row.size(), 10u);
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_NE(row[i], key);
            if (i > 0) {
                // Strict order also rules out a variant listed twice.
                EXPECT_LT(row[i - 1], row[i]);
            }
            EXPECT_NE(variants().variants_of(row[i]).find(key), WideString::npos);
        }
    }
    EXPECT_GT(keys, 5000);
}

TEST(CharacterVariantTable, AddEntryReplacesTheRow) {
    common::CharacterVariantTable table;
    // The length is given because the literal holds a null, at which WideString would otherwise
    // stop reading. The row ends at that null too: U+4E0F is kept, U+4E10 is dropped, and the
    // built-in variant U+8207 is gone.
    table.add_entry(WideString(u"\u4E0E\u4E0F\0\u4E10", 4));
    EXPECT_EQ(table.variants_of(0x4E0E), u"\u4E0F");
}

}  // namespace
