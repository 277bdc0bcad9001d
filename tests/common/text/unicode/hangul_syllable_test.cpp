/*
 * Tests the split of a Hangul syllable into initial, medial and final index, the way back, the
 * jamo of each index and the search for similar-looking syllables. The tests rest on the code
 * being 0xAC00 + (initial * 21 + medial) * 28 + final. A character that is no syllable makes the
 * HangulSyllable constructor throw, but gives an empty list in the lookalike search.
 */
#include "common/text/unicode/hangul_syllable.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/text/unicode/decomposition_table.h"
#include "support/thrown_message.h"

namespace {

using common::HangulSyllable;
using common::WideChar;

// The syllables run in the order initial, medial, final from U+AC00, one code each.
TEST(HangulSyllable, AllSyllablesSplitAndRecompose) {
    unsigned code = 0xAC00;
    int wrong = 0;
    for (int l = 0; l < 19; ++l)
        for (int v = 0; v < 21; ++v)
            for (int t = 0; t < 28; ++t, ++code) {
                const HangulSyllable h(static_cast<WideChar>(code));
                if (h.initial != l || h.medial != v || h.final != t) ++wrong;
                if (h.compose() != code) ++wrong;
                if (HangulSyllable(l, static_cast<std::int16_t>(v), static_cast<std::int16_t>(t)).compose() != code)
                    ++wrong;
            }
    // 19 * 21 * 28 = 11172 syllables, so the count from 0xAC00 stops one past the last, 0xD7A3.
    EXPECT_EQ(code, 0xD7A4u);
    EXPECT_EQ(wrong, 0);
}

TEST(HangulSyllable, EndsAndJamo) {
    const HangulSyllable last(static_cast<WideChar>(0xD7A3));
    EXPECT_EQ(last.initial, 18);
    EXPECT_EQ(last.medial, 20);
    EXPECT_EQ(last.final, 27);
    // 0xD55C lies 10588 after 0xAC00, which is 18 * 588 + 4: initial 18, medial 0, final 4.
    const HangulSyllable han(static_cast<WideChar>(0xD55C));
    EXPECT_EQ(han.initial_jamo(), 0x314E);
    EXPECT_EQ(han.medial_jamo(), 0x314F);
    EXPECT_EQ(han.final_jamo(), 0x3134);
    // Final 0 means no final consonant, so there is no jamo to give. Initials and finals are
    // numbered apart: initial 18 and final 27 share the jamo U+314E.
    EXPECT_EQ(HangulSyllable(static_cast<WideChar>(0xAC00)).final_jamo(), 0);
    EXPECT_EQ(last.final_jamo(), 0x314E);
}

// A compatibility jamo normalizes to its conjoining jamo, whose codes follow the index order.
TEST(HangulSyllable, InitialAndMedialJamoMatchTheirConjoiningForms) {
    const common::DecompositionTable table;
    for (int l = 0; l < 19; ++l)
        EXPECT_EQ(table.decompose(HangulSyllable(l, 0, 0).initial_jamo()), common::WideString(1, 0x1100 + l)) << l;
    for (int v = 0; v < 21; ++v)
        EXPECT_EQ(table.decompose(HangulSyllable(0, static_cast<std::int16_t>(v), 0).medial_jamo()),
                  common::WideString(1, 0x1161 + v))
            << v;
}

TEST(HangulSyllable, NonSyllablesAreRefused) {
    // 0xABFF and 0xD7A4 lie one before and one after the range; the message gives the code in
    // decimal.
    EXPECT_EQ(test_support::thrown_string([] { HangulSyllable(static_cast<WideChar>(0xABFF)); }),
              "error, not a hangul syllable (44031)");
    EXPECT_EQ(test_support::thrown_string([] { HangulSyllable(static_cast<WideChar>(u'a')); }),
              "error, not a hangul syllable (97)");
    EXPECT_EQ(test_support::thrown_string([] { HangulSyllable(static_cast<WideChar>(0xD7A4)); }),
              "error, not a hangul syllable (55204)");
    EXPECT_TRUE(common::hangul_lookalike_syllables(u'a').empty());
    EXPECT_TRUE(common::hangul_lookalike_syllables(0xD7A4).empty());
    // The constructor from three indexes takes values out of range without a throw, here one below
    // the first initial and one past the last medial and final; the jamo calls then answer 0.
    const HangulSyllable outside(-1, 21, 28);
    EXPECT_EQ(outside.initial_jamo(), 0);
    EXPECT_EQ(outside.medial_jamo(), 0);
    EXPECT_EQ(outside.final_jamo(), 0);
}

struct LookalikeCase {
    const char* name;
    WideChar syllable;
    std::vector<WideChar> lookalikes;
};

class HangulLookalikes : public ::testing::TestWithParam<LookalikeCase> {};

TEST_P(HangulLookalikes, OneSubstitutionEach) {
    EXPECT_EQ(common::hangul_lookalike_syllables(GetParam().syllable), GetParam().lookalikes);
}

// Works out the code without HangulSyllable, so expected values don't lean on the class under
// test: syllable(12, 0, 0) is 44032 + 7056 = 0xC790.
WideChar syllable(int l, int v, int t) { return static_cast<WideChar>(0xAC00 + (l * 21 + v) * 28 + t); }

// Lists are compared in order: changed initial first, then medial, then final. Some swaps run one
// way: initial 12 gives 14 and final 22 gives 23, but not back, while medials 0 and 4, like 1 and
// 5, give each other.
INSTANTIATE_TEST_SUITE_P(
    Syllables, HangulLookalikes,
    ::testing::Values(LookalikeCase{"JieutA", 0xC790, {0xCC28, 0xC800}}, LookalikeCase{"Ga", 0xAC00, {0xAC70}},
                      LookalikeCase{"Gi", 0xAE30, {0xAC00, 0xAC70}}, LookalikeCase{"Gu", 0xAD6C, {}},
                      LookalikeCase{"ChieuchNotBack", syllable(14, 2, 0), {}},
                      LookalikeCase{"AeAndE", syllable(3, 1, 0), {syllable(3, 5, 0)}},
                      LookalikeCase{"EAndAe", syllable(3, 5, 0), {syllable(3, 1, 0)}},
                      LookalikeCase{"EoToA", syllable(3, 4, 0), {syllable(3, 0, 0)}},
                      LookalikeCase{"EuToOAndU", syllable(2, 18, 0), {syllable(2, 8, 0), syllable(2, 13, 0)}},
                      LookalikeCase{"FinalMieumLast",
                                    syllable(12, 0, 16),
                                    {syllable(14, 0, 16), syllable(12, 4, 16), syllable(12, 0, 17)}},
                      LookalikeCase{"FinalRieulMieum", syllable(1, 2, 10), {syllable(1, 2, 11)}},
                      LookalikeCase{"FinalJieut", syllable(1, 2, 22), {syllable(1, 2, 23)}},
                      LookalikeCase{"FinalChieuchNotBack", syllable(1, 2, 23), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HangulLookalikes, RecordsDifferInOneIndex) {
    // Medial 20 has two lookalikes, so 1 + 2 + 1 records result. Each change starts from h again;
    // no record combines two.
    const HangulSyllable h(12, 20, 22);
    const std::vector<HangulSyllable> expected = {{14, 20, 22}, {12, 0, 22}, {12, 4, 22}, {12, 20, 23}};
    EXPECT_EQ(common::hangul_lookalikes(h), expected);
}

}  // namespace
