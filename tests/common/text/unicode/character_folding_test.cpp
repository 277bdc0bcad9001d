/*
 * Checks the maps from one character to another against tables that list just the units expected
 * to change; wrong_units then demands that every other unit comes back as it went in. The tables
 * are parsed from compact text by pairs and stripped_pairs, or computed where a fixed offset links
 * source and target. Maps that depend on a language are wrapped in lambdas so that they go through
 * the same comparison. The remaining tests cover whole strings and combinations of maps.
 */
#include "common/text/unicode/character_folding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace {

using common::WideChar;
using common::WideString;
using CharMap = std::map<unsigned, unsigned>;

// Every code unit through the map against the expected pairs: listed ones to their target,
// all others unchanged.
template <typename Map>
int wrong_units(Map map, const CharMap& expected) {
    // Just the number of mismatches is returned, so a failure tells how many units are wrong but
    // not which.
    int wrong = 0;
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        const auto entry = expected.find(u);
        // A unit missing from the table must map to itself, so forgetting a pair counts as an
        // error just like a wrong target.
        const unsigned want = entry == expected.end() ? u : entry->second;
        if (map(static_cast<WideChar>(u)) != want) ++wrong;
    }
    return wrong;
}

// Pairs written as "FE17>3016 FE18>3017 ...".
CharMap pairs(const std::string& text) {
    CharMap map;
    std::istringstream items(text);
    for (std::string item; items >> item;) {
        unsigned from = 0, to = 0;
        // Each item needs both codes, because a missing target would be stored as 0.
        std::sscanf(item.c_str(), "%x>%x", &from, &to);
        // A source listed twice keeps its last target.
        map[from] = to;
    }
    return map;
}

// Some targets have two sources, such as FF3B from both FE47 and 23B4, so this table cannot simply
// be inverted to get the next one.
const CharMap kFromVertical = pairs(
    "FE17>3016 FE18>3017 FE19>2026 FE30>2025 FE31>2014 FE32>2013 FE33>005F FE35>FF08 FE36>FF09 FE37>FF5B "
    "FE38>FF5D FE39>3014 FE3A>3015 FE3B>3010 FE3C>3011 FE3D>300A FE3E>300B FE3F>3008 FE40>3009 FE41>300C "
    "FE42>300D FE43>300E FE44>300F FE47>FF3B FE48>FF3D E0FC>30FC 23B4>FF3B 23B5>FF3D 23DC>FF08 23DD>FF09 "
    "23DE>FF5B 23DF>FF5D 23E0>3014 23E1>3015");

// ASCII, fullwidth and small brackets share one vertical form: 0028, FF08 and FE59 all go to FE35.
const CharMap kToVertical = pairs(
    "0028>FE35 FF08>FE35 FE59>FE35 0029>FE36 FF09>FE36 FE5A>FE36 007B>FE37 FF5B>FE37 007D>FE38 FF5D>FE38 "
    "005B>FE47 FF3B>FE47 005D>FE48 FF3D>FE48 005F>FE33 2013>FE32 2014>FE31 2025>FE30 2026>FE19 3008>FE3F "
    "3009>FE40 300A>FE3D 300B>FE3E 300C>FE41 300D>FE42 300E>FE43 300F>FE44 3010>FE3B 3011>FE3C 3014>FE39 "
    "3015>FE3A 3016>FE17 3017>FE18");

// Letters are matched by shape and not by sound: U+0420 becomes P and U+0421 becomes C. U+041A is
// absent and must stay as it is, and both U+04BA and U+04BB become the small h.
const CharMap kCyrillic = pairs(
    "0401>00CB 0405>0053 0406>0049 0407>00CF 0408>004A 0410>0041 0412>0042 0415>0045 041C>004D 041D>0048 "
    "041E>004F 0420>0050 0421>0043 0422>0054 0423>0059 04AE>0059 0425>0058 0430>0061 0435>0065 043E>006F "
    "0440>0070 0441>0063 0443>0079 0445>0078 0451>00EB 0455>0073 0456>0069 0457>00EF 0458>006A 04BA>0068 "
    "04BB>0068");

// Mostly capitals; among the small letters just omicron and two accented ones change, so alpha
// stays Greek.
const CharMap kGreek = pairs(
    "0391>0041 0392>0042 0395>0045 0396>005A 0397>0048 0399>0049 039A>004B 039C>004D 039D>004E 039F>004F "
    "03A1>0050 03A4>0054 03A5>0059 03A7>0058 03AA>00CF 03AB>0178 03BF>006F 03CA>00EF 03CC>00F3");

// The part of fold_bullets that does not depend on the language; the digit pairs are added in its
// test.
const CharMap kBulletsAnyLanguage = pairs(
    "002A>FF0A 2605>FF0A 00AD>002D 2014>002D FF0D>002D 00B5>03BC 066A>0025 2018>0027 2019>0027 201C>0022 "
    "201D>0022 2022>00B7 25A0>00B7 25A1>00B7 25A2>00B7 25A3>00B7 25CB>00B7 25CE>00B7 25CF>00B7 30FB>00B7 "
    "301C>007E FF5E>007E");

// The diacritics table by target letter, as the table of Latin letters is laid out.
struct StrippedLetter {
    char16_t to;
    // Single codes and inclusive ranges separated by spaces.
    const char* from;
};
// Accented letters that are not listed must survive unchanged, for example U+1EBC and U+0110.
const StrippedLetter kStripped[] = {
    {u'A', "00C0-00C5 0100 0102 0104 1EA0 1EA2 1EA4 1EA6 1EA8 1EAA 1EAC 1EAE 1EB0 1EB2 1EB4 1EB6"},
    {u'a', "00E0-00E5 0101 0103 0105 1EA1 1EA3 1EA5 1EA7 1EA9 1EAB 1EAD 1EAF 1EB1 1EB3 1EB5 1EB7"},
    {u'B', "0181"},
    {u'b', "0253"},
    {u'C', "00C7 0106 0108 010A 010C"},
    {u'c', "00E7 0107 0109 010B 010D"},
    {u'D', "010E"},
    {u'd', "010F"},
    {u'E', "00C8-00CB 0112 0114 0116 0118 011A 1EB8 1EBA 1EBE 1EC0 1EC2 1EC4 1EC6"},
    {u'e', "00E8-00EB 0113 0115 0117 0119 011B 1EB9 1EBB 1EBF 1EC1 1EC3 1EC5 1EC7"},
    {u'G', "011C 011E 0120 0122"},
    {u'g', "011D 011F 0121 0123"},
    {u'H', "0124"},
    {u'h', "0125"},
    {u'I', "00CC-00CF 0128 012A 012C 012E 0130 1EC8 1ECA"},
    {u'i', "00EC-00EF 0129 012B 012D 012F 1EC9 1ECB"},
    {u'J', "0134"},
    {u'j', "0135"},
    {u'K', "0136"},
    {u'k', "0137"},
    {u'L', "0139 013B 013D 013F"},
    {u'l', "013A 013C 013E 0140"},
    {u'N', "00D1 0143 0145 0147"},
    {u'n', "00F1 0144 0146 0148 0149"},
    {u'O', "00D2-00D6 014C 014E 0150 1ECC 1ECE 1ED0 1ED2 1ED4 1ED6 1ED8 1EDA 1EDC 1EDE 1EE0 1EE2"},
    {u'o', "00F2-00F6 014D 014F 0151 1ECD 1ECF 1ED1 1ED3 1ED5 1ED7 1ED9 1EDB 1EDD 1EDF 1EE1 1EE3"},
    {u'R', "0154 0156 0158"},
    {u'r', "0155 0157 0159"},
    {u'S', "015A 015C 015E 0160"},
    {u's', "015B 015D 015F 0161"},
    {u'T', "0162 0164"},
    {u't', "0163 0165"},
    {u'U', "00D9-00DC 0168 016A 016C 016E 0170 0172 1EE4 1EE6 1EE8 1EEA 1EEC 1EEE 1EF0"},
    {u'u', "00F9-00FC 0169 016B 016D 016F 0171 0173 1EE5 1EE7 1EE9 1EEB 1EED 1EEF 1EF1"},
    {u'W', "0174"},
    {u'w', "0175"},
    {u'Y', "00DD 0176 0178 1EF2 1EF4 1EF6 1EF8"},
    {u'y', "00FD 00FF 0177 1EF3 1EF5 1EF7 1EF9"},
    {u'Z', "0179 017B 017D"},
    {u'z', "017A 017C 017E"},
};

CharMap stripped_pairs() {
    CharMap map;
    for (const auto& letter : kStripped) {
        std::istringstream items(letter.from);
        for (std::string item; items >> item;) {
            unsigned low = 0, high = 0;
            if (std::sscanf(item.c_str(), "%x-%x", &low, &high) != 2) high = low;
            // A code placed under two letters would overwrite the first entry without notice,
            // which the size check in the test brings to light.
            for (unsigned c = low; c <= high; ++c) map[c] = letter.to;
        }
    }
    return map;
}

TEST(CharacterMaps, EveryUnitAsTheTablesSay) {
    EXPECT_EQ(wrong_units(common::from_vertical_form, kFromVertical), 0);
    EXPECT_EQ(wrong_units(common::to_vertical_form, kToVertical), 0);
    EXPECT_EQ(wrong_units(common::fold_cyrillic_lookalikes, kCyrillic), 0);
    EXPECT_EQ(wrong_units(common::fold_greek_lookalikes, kGreek), 0);
    const CharMap stripped = stripped_pairs();
    // Guards the table itself: a duplicated or lost code changes the count.
    EXPECT_EQ(stripped.size(), 254u);
    EXPECT_EQ(wrong_units(common::strip_latin_diacritics, stripped), 0);
}

TEST(CharacterMaps, ArithmeticFolds) {
    CharMap ascii, alnum, fullwidth;
    // Fullwidth forms lie 0xFEE0 above ASCII, so FF21 minus FEE0 is 0041.
    for (unsigned c = 0xFF01; c <= 0xFF5E; ++c) ascii[c] = c - 0xFEE0;
    ascii[0x2018] = ascii[0x2019] = 0x27;
    ascii[0x201C] = ascii[0x201D] = 0x22;
    // The ideographic space lies outside that offset and is set by hand.
    ascii[0x3000] = 0x20;
    // Leaves out the marks between the digits and the two alphabets, FF1A-FF20 and FF3B-FF40.
    for (unsigned c = 0xFF10; c <= 0xFF5A; ++c)
        if (c <= 0xFF19 || (c >= 0xFF21 && c <= 0xFF3A) || c >= 0xFF41) alnum[c] = c - 0xFEE0;
    // Starts at 21, so the ASCII space is not widened, although fold_to_ascii does narrow U+3000.
    for (unsigned c = 0x21; c <= 0x7E; ++c) fullwidth[c] = c + 0xFEE0;
    EXPECT_EQ(wrong_units(common::fold_to_ascii, ascii), 0);
    EXPECT_EQ(wrong_units(common::fold_fullwidth_alnum, alnum), 0);
    EXPECT_EQ(wrong_units(common::to_fullwidth, fullwidth), 0);
}

TEST(VerticalForms, PresentationFormsAndCharactersThatHaveOne) {
    // Runs past both ends of the range and across the gap FE20-FE29.
    for (unsigned c = 0xFE10; c <= 0xFE50; ++c)
        EXPECT_EQ(common::is_vertical_presentation_form(static_cast<WideChar>(c)),
                  c >= 0xFE17 && c <= 0xFE48 && (c < 0xFE20 || c > 0xFE29))
            << std::hex << c;
    int with_form = 0;
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        // U+30FC counts as having a vertical form although to_vertical_form returns it unchanged,
        // so the two functions cannot be derived from each other.
        const bool expected = kToVertical.count(c) > 0 || c == 0x30FC;
        EXPECT_EQ(common::has_vertical_form(static_cast<WideChar>(c)), expected) << std::hex << c;
        with_form += expected;
    }
    // The 33 pairs of the table and U+30FC.
    EXPECT_EQ(with_form, 34);
    EXPECT_EQ(common::to_vertical_form(0x30FC), 0x30FC);
    // The way back does not restore ASCII: the bracket goes to FE35 and returns as the fullwidth
    // FF08.
    EXPECT_EQ(common::from_vertical_form(common::to_vertical_form(u'(')), 0xFF08);
    // Passes as a vertical form in the range test above, yet has no pair and maps to itself.
    EXPECT_EQ(common::from_vertical_form(0xFE34), 0xFE34);
}

TEST(LookalikeText, CyrillicStringAddsGreekCapitals) {
    // U+0413 becomes the Greek capital gamma here, whereas the single-character fold must leave it
    // alone.
    EXPECT_EQ(common::fold_cyrillic_lookalikes_text(u"\u0413\u0410\u041A"), u"\u0393A\u041A");
    EXPECT_EQ(common::fold_cyrillic_lookalikes_text(u"\u041F\u0424\u0440"), u"\u03A0\u03A6p");
    EXPECT_EQ(common::fold_cyrillic_lookalikes_text(u""), u"");
    EXPECT_EQ(common::fold_greek_lookalikes_text(u"\u0391\u03B1\u03BF"), u"A\u03B1o");
}

TEST(KanaLookalikes, SmallLargeThenFixedPairs) {
    // The last two pairs go one way: 529B gives 30F5, but 30F5 gives 30AB, so applying the swap
    // twice need not restore the character.
    const CharMap fixed = pairs("30AB>30F5 30F5>30AB 30B1>30F6 30F6>30B1 30ED>53E3 53E3>30ED 529B>30F5 624D>30AA");
    const unsigned small[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3061, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E,
                              0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE};
    CharMap expected = fixed;
    for (const unsigned c : small) {
        expected[c] = c + 1;
        expected[c + 1] = c;
    }
    // 21 small kana with their large partners make 42, plus the 8 fixed pairs; the sum also proves
    // that no source is listed twice.
    EXPECT_EQ(expected.size(), 50u);
    EXPECT_EQ(wrong_units(common::swap_kana_lookalike, expected), 0);
    EXPECT_EQ(common::swap_kana_lookalike(0x30AA), 0x30A9);  // the large kana rule comes first
}

TEST(FoldBullets, SharedFoldsAndDigitsByLanguage) {
    CharMap persian = kBulletsAnyLanguage, other = kBulletsAnyLanguage;
    for (unsigned d = 0; d < 10; ++d) {
        // For language 78 the digits U+0660-0669 move to U+06F0-06F9, and for the other languages
        // tested they move the opposite way.
        persian[0x0660 + d] = 0x06F0 + d;
        other[0x06F0 + d] = 0x0660 + d;
    }
    EXPECT_EQ(wrong_units([](WideChar c) { return common::fold_bullets(c, 78); }, persian), 0);
    // Language 1 folds its digits like 58, although localized_number writes ASCII digits for it.
    EXPECT_EQ(wrong_units([](WideChar c) { return common::fold_bullets(c, 1); }, other), 0);
    EXPECT_EQ(wrong_units([](WideChar c) { return common::fold_bullets(c, 58); }, other), 0);
}

}  // namespace
