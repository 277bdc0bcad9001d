/*
 * Folds single characters through constant pair tables or plain range arithmetic, returning
 * anything unmatched as it came. A table's function wraps it in a CharacterPageMap held as a
 * function-local static, built once on the first call and read-only afterwards, so no set-up call
 * is needed. The text versions walk a string and apply the single-character fold, keeping its
 * length. Folds can be chained, and the order matters: U+FE31 becomes U+2014 in from_vertical_form
 * and then "-" in fold_bullets, while the reverse order would stop at U+2014.
 */
#include "common/text/unicode/character_folding.h"

#include <cstddef>
#include <vector>

#include "common/text/unicode/character_classes.h"
#include "common/text/unicode/character_page_map.h"

namespace common {
namespace {

// True when the keys strictly rise, so a duplicate key fails the build too. The page map would
// accept unsorted pairs, but would silently let the later of two duplicates win.
template <std::size_t N>
constexpr bool ascending(const CharPair (&table)[N]) {
    for (std::size_t i = 1; i < N; ++i)
        if (table[i - 1].from >= table[i].from) return false;
    return true;
}

// Several keys may share a target: U+23DC and U+FE35 both give U+FF08. That makes the table no
// exact inverse of kToVertical: "(" goes to U+FE35 and comes back as U+FF08, not as "(".
constexpr CharPair kFromVertical[] = {
    {0x23B4, 0xFF3B}, {0x23B5, 0xFF3D}, {0x23DC, 0xFF08}, {0x23DD, 0xFF09}, {0x23DE, 0xFF5B}, {0x23DF, 0xFF5D},
    {0x23E0, 0x3014}, {0x23E1, 0x3015}, {0xE0FC, 0x30FC}, {0xFE17, 0x3016}, {0xFE18, 0x3017}, {0xFE19, 0x2026},
    {0xFE30, 0x2025}, {0xFE31, 0x2014}, {0xFE32, 0x2013}, {0xFE33, 0x005F}, {0xFE35, 0xFF08}, {0xFE36, 0xFF09},
    {0xFE37, 0xFF5B}, {0xFE38, 0xFF5D}, {0xFE39, 0x3014}, {0xFE3A, 0x3015}, {0xFE3B, 0x3010}, {0xFE3C, 0x3011},
    {0xFE3D, 0x300A}, {0xFE3E, 0x300B}, {0xFE3F, 0x3008}, {0xFE40, 0x3009}, {0xFE41, 0x300C}, {0xFE42, 0x300D},
    {0xFE43, 0x300E}, {0xFE44, 0x300F}, {0xFE47, 0xFF3B}, {0xFE48, 0xFF3D},
};
// The row count is fixed here as well as the order, so adding or dropping a pair means changing
// this number.
static_assert(ascending(kFromVertical) && sizeof kFromVertical / sizeof(CharPair) == 34, "vertical forms");

// ASCII, small (U+FE59, U+FE5A) and fullwidth brackets meet in the same vertical form. U+30FC has
// no row here although kFromVertical produces it; has_vertical_form tests for it separately.
constexpr CharPair kToVertical[] = {
    {0x0028, 0xFE35}, {0x0029, 0xFE36}, {0x005B, 0xFE47}, {0x005D, 0xFE48}, {0x005F, 0xFE33}, {0x007B, 0xFE37},
    {0x007D, 0xFE38}, {0x2013, 0xFE32}, {0x2014, 0xFE31}, {0x2025, 0xFE30}, {0x2026, 0xFE19}, {0x3008, 0xFE3F},
    {0x3009, 0xFE40}, {0x300A, 0xFE3D}, {0x300B, 0xFE3E}, {0x300C, 0xFE41}, {0x300D, 0xFE42}, {0x300E, 0xFE43},
    {0x300F, 0xFE44}, {0x3010, 0xFE3B}, {0x3011, 0xFE3C}, {0x3014, 0xFE39}, {0x3015, 0xFE3A}, {0x3016, 0xFE17},
    {0x3017, 0xFE18}, {0xFE59, 0xFE35}, {0xFE5A, 0xFE36}, {0xFF08, 0xFE35}, {0xFF09, 0xFE36}, {0xFF3B, 0xFE47},
    {0xFF3D, 0xFE48}, {0xFF5B, 0xFE37}, {0xFF5D, 0xFE38},
};
static_assert(ascending(kToVertical) && sizeof kToVertical / sizeof(CharPair) == 33, "horizontal forms");

// Letters with a diaeresis keep it: U+0401 goes to U+00CB, and it takes strip_latin_diacritics
// afterwards to reach "E".
constexpr CharPair kCyrillicLookalikes[] = {
    {0x0401, 0x00CB}, {0x0405, u'S'}, {0x0406, u'I'},   {0x0407, 0x00CF}, {0x0408, u'J'}, {0x0410, u'A'},
    {0x0412, u'B'},   {0x0415, u'E'}, {0x041C, u'M'},   {0x041D, u'H'},   {0x041E, u'O'}, {0x0420, u'P'},
    {0x0421, u'C'},   {0x0422, u'T'}, {0x0423, u'Y'},   {0x0425, u'X'},   {0x0430, u'a'}, {0x0435, u'e'},
    {0x043E, u'o'},   {0x0440, u'p'}, {0x0441, u'c'},   {0x0443, u'y'},   {0x0445, u'x'}, {0x0451, 0x00EB},
    {0x0455, u's'},   {0x0456, u'i'}, {0x0457, 0x00EF}, {0x0458, u'j'},   {0x04AE, u'Y'}, {0x04BA, u'h'},
    {0x04BB, u'h'},
};
static_assert(ascending(kCyrillicLookalikes) && sizeof kCyrillicLookalikes / sizeof(CharPair) == 31, "Cyrillic");

// Accented letters go to accented Latin ones, as U+03CC to U+00F3, so the bare letter again needs
// strip_latin_diacritics.
constexpr CharPair kGreekLookalikes[] = {
    {0x0391, u'A'},   {0x0392, u'B'}, {0x0395, u'E'},   {0x0396, u'Z'},   {0x0397, u'H'},
    {0x0399, u'I'},   {0x039A, u'K'}, {0x039C, u'M'},   {0x039D, u'N'},   {0x039F, u'O'},
    {0x03A1, u'P'},   {0x03A4, u'T'}, {0x03A5, u'Y'},   {0x03A7, u'X'},   {0x03AA, 0x00CF},
    {0x03AB, 0x0178}, {0x03BF, u'o'}, {0x03CA, 0x00EF}, {0x03CC, 0x00F3},
};
static_assert(ascending(kGreekLookalikes) && sizeof kGreekLookalikes / sizeof(CharPair) == 19, "Greek");

// Case is kept, and stacked marks go in one step: U+1EA5 gives "a" directly, not U+00E2. The
// hooked U+0181 and U+0253 are folded as well, to "B" and "b".
constexpr CharPair kLatinDiacritics[] = {
    {0x00C0, u'A'}, {0x00C1, u'A'}, {0x00C2, u'A'}, {0x00C3, u'A'}, {0x00C4, u'A'}, {0x00C5, u'A'}, {0x00C7, u'C'},
    {0x00C8, u'E'}, {0x00C9, u'E'}, {0x00CA, u'E'}, {0x00CB, u'E'}, {0x00CC, u'I'}, {0x00CD, u'I'}, {0x00CE, u'I'},
    {0x00CF, u'I'}, {0x00D1, u'N'}, {0x00D2, u'O'}, {0x00D3, u'O'}, {0x00D4, u'O'}, {0x00D5, u'O'}, {0x00D6, u'O'},
    {0x00D9, u'U'}, {0x00DA, u'U'}, {0x00DB, u'U'}, {0x00DC, u'U'}, {0x00DD, u'Y'}, {0x00E0, u'a'}, {0x00E1, u'a'},
    {0x00E2, u'a'}, {0x00E3, u'a'}, {0x00E4, u'a'}, {0x00E5, u'a'}, {0x00E7, u'c'}, {0x00E8, u'e'}, {0x00E9, u'e'},
    {0x00EA, u'e'}, {0x00EB, u'e'}, {0x00EC, u'i'}, {0x00ED, u'i'}, {0x00EE, u'i'}, {0x00EF, u'i'}, {0x00F1, u'n'},
    {0x00F2, u'o'}, {0x00F3, u'o'}, {0x00F4, u'o'}, {0x00F5, u'o'}, {0x00F6, u'o'}, {0x00F9, u'u'}, {0x00FA, u'u'},
    {0x00FB, u'u'}, {0x00FC, u'u'}, {0x00FD, u'y'}, {0x00FF, u'y'}, {0x0100, u'A'}, {0x0101, u'a'}, {0x0102, u'A'},
    {0x0103, u'a'}, {0x0104, u'A'}, {0x0105, u'a'}, {0x0106, u'C'}, {0x0107, u'c'}, {0x0108, u'C'}, {0x0109, u'c'},
    {0x010A, u'C'}, {0x010B, u'c'}, {0x010C, u'C'}, {0x010D, u'c'}, {0x010E, u'D'}, {0x010F, u'd'}, {0x0112, u'E'},
    {0x0113, u'e'}, {0x0114, u'E'}, {0x0115, u'e'}, {0x0116, u'E'}, {0x0117, u'e'}, {0x0118, u'E'}, {0x0119, u'e'},
    {0x011A, u'E'}, {0x011B, u'e'}, {0x011C, u'G'}, {0x011D, u'g'}, {0x011E, u'G'}, {0x011F, u'g'}, {0x0120, u'G'},
    {0x0121, u'g'}, {0x0122, u'G'}, {0x0123, u'g'}, {0x0124, u'H'}, {0x0125, u'h'}, {0x0128, u'I'}, {0x0129, u'i'},
    {0x012A, u'I'}, {0x012B, u'i'}, {0x012C, u'I'}, {0x012D, u'i'}, {0x012E, u'I'}, {0x012F, u'i'}, {0x0130, u'I'},
    {0x0134, u'J'}, {0x0135, u'j'}, {0x0136, u'K'}, {0x0137, u'k'}, {0x0139, u'L'}, {0x013A, u'l'}, {0x013B, u'L'},
    {0x013C, u'l'}, {0x013D, u'L'}, {0x013E, u'l'}, {0x013F, u'L'}, {0x0140, u'l'}, {0x0143, u'N'}, {0x0144, u'n'},
    {0x0145, u'N'}, {0x0146, u'n'}, {0x0147, u'N'}, {0x0148, u'n'}, {0x0149, u'n'}, {0x014C, u'O'}, {0x014D, u'o'},
    {0x014E, u'O'}, {0x014F, u'o'}, {0x0150, u'O'}, {0x0151, u'o'}, {0x0154, u'R'}, {0x0155, u'r'}, {0x0156, u'R'},
    {0x0157, u'r'}, {0x0158, u'R'}, {0x0159, u'r'}, {0x015A, u'S'}, {0x015B, u's'}, {0x015C, u'S'}, {0x015D, u's'},
    {0x015E, u'S'}, {0x015F, u's'}, {0x0160, u'S'}, {0x0161, u's'}, {0x0162, u'T'}, {0x0163, u't'}, {0x0164, u'T'},
    {0x0165, u't'}, {0x0168, u'U'}, {0x0169, u'u'}, {0x016A, u'U'}, {0x016B, u'u'}, {0x016C, u'U'}, {0x016D, u'u'},
    {0x016E, u'U'}, {0x016F, u'u'}, {0x0170, u'U'}, {0x0171, u'u'}, {0x0172, u'U'}, {0x0173, u'u'}, {0x0174, u'W'},
    {0x0175, u'w'}, {0x0176, u'Y'}, {0x0177, u'y'}, {0x0178, u'Y'}, {0x0179, u'Z'}, {0x017A, u'z'}, {0x017B, u'Z'},
    {0x017C, u'z'}, {0x017D, u'Z'}, {0x017E, u'z'}, {0x0181, u'B'}, {0x0253, u'b'}, {0x1EA0, u'A'}, {0x1EA1, u'a'},
    {0x1EA2, u'A'}, {0x1EA3, u'a'}, {0x1EA4, u'A'}, {0x1EA5, u'a'}, {0x1EA6, u'A'}, {0x1EA7, u'a'}, {0x1EA8, u'A'},
    {0x1EA9, u'a'}, {0x1EAA, u'A'}, {0x1EAB, u'a'}, {0x1EAC, u'A'}, {0x1EAD, u'a'}, {0x1EAE, u'A'}, {0x1EAF, u'a'},
    {0x1EB0, u'A'}, {0x1EB1, u'a'}, {0x1EB2, u'A'}, {0x1EB3, u'a'}, {0x1EB4, u'A'}, {0x1EB5, u'a'}, {0x1EB6, u'A'},
    {0x1EB7, u'a'}, {0x1EB8, u'E'}, {0x1EB9, u'e'}, {0x1EBA, u'E'}, {0x1EBB, u'e'}, {0x1EBE, u'E'}, {0x1EBF, u'e'},
    {0x1EC0, u'E'}, {0x1EC1, u'e'}, {0x1EC2, u'E'}, {0x1EC3, u'e'}, {0x1EC4, u'E'}, {0x1EC5, u'e'}, {0x1EC6, u'E'},
    {0x1EC7, u'e'}, {0x1EC8, u'I'}, {0x1EC9, u'i'}, {0x1ECA, u'I'}, {0x1ECB, u'i'}, {0x1ECC, u'O'}, {0x1ECD, u'o'},
    {0x1ECE, u'O'}, {0x1ECF, u'o'}, {0x1ED0, u'O'}, {0x1ED1, u'o'}, {0x1ED2, u'O'}, {0x1ED3, u'o'}, {0x1ED4, u'O'},
    {0x1ED5, u'o'}, {0x1ED6, u'O'}, {0x1ED7, u'o'}, {0x1ED8, u'O'}, {0x1ED9, u'o'}, {0x1EDA, u'O'}, {0x1EDB, u'o'},
    {0x1EDC, u'O'}, {0x1EDD, u'o'}, {0x1EDE, u'O'}, {0x1EDF, u'o'}, {0x1EE0, u'O'}, {0x1EE1, u'o'}, {0x1EE2, u'O'},
    {0x1EE3, u'o'}, {0x1EE4, u'U'}, {0x1EE5, u'u'}, {0x1EE6, u'U'}, {0x1EE7, u'u'}, {0x1EE8, u'U'}, {0x1EE9, u'u'},
    {0x1EEA, u'U'}, {0x1EEB, u'u'}, {0x1EEC, u'U'}, {0x1EED, u'u'}, {0x1EEE, u'U'}, {0x1EEF, u'u'}, {0x1EF0, u'U'},
    {0x1EF1, u'u'}, {0x1EF2, u'Y'}, {0x1EF3, u'y'}, {0x1EF4, u'Y'}, {0x1EF5, u'y'}, {0x1EF6, u'Y'}, {0x1EF7, u'y'},
    {0x1EF8, u'Y'}, {0x1EF9, u'y'},
};
static_assert(ascending(kLatinDiacritics) && sizeof kLatinDiacritics / sizeof(CharPair) == 254, "Latin letters");

// Three pairs run both ways, but U+529B and U+624D are one-way: U+529B gives U+30F5, which swaps
// on to U+30AB and never back to the ideograph.
constexpr CharPair kKanaKanjiLookalikes[] = {
    {0x30AB, 0x30F5}, {0x30B1, 0x30F6}, {0x30ED, 0x53E3}, {0x30F5, 0x30AB},
    {0x30F6, 0x30B1}, {0x529B, 0x30F5}, {0x53E3, 0x30ED}, {0x624D, 0x30AA},
};
static_assert(ascending(kKanaKanjiLookalikes), "kana look-alikes");

// The asterisk is widened, not narrowed: "*" and U+2605 both become U+FF0A. After fold_to_ascii
// has turned U+FF0A into "*", this table restores the fullwidth form; run the other way round, the
// two folds would end at "*".
constexpr CharPair kBullets[] = {
    {0x002A, 0xFF0A}, {0x00AD, 0x002D}, {0x00B5, 0x03BC}, {0x066A, 0x0025}, {0x2014, 0x002D}, {0x2018, 0x0027},
    {0x2019, 0x0027}, {0x201C, 0x0022}, {0x201D, 0x0022}, {0x2022, 0x00B7}, {0x25A0, 0x00B7}, {0x25A1, 0x00B7},
    {0x25A2, 0x00B7}, {0x25A3, 0x00B7}, {0x25CB, 0x00B7}, {0x25CE, 0x00B7}, {0x25CF, 0x00B7}, {0x2605, 0xFF0A},
    {0x301C, 0x007E}, {0x30FB, 0x00B7}, {0xFF0D, 0x002D}, {0xFF5E, 0x007E},
};
static_assert(ascending(kBullets), "bullets");

// Distance from an ASCII character to its fullwidth form: "A" is 0x41, and 0x41 + 0xFEE0 = 0xFF21.
constexpr WideChar kFullwidthOffset = 0xFEE0;

// Small kana up, large kana down, then the fixed look-alike pairs.
CharacterPageMap build_kana_lookalikes() {
    std::vector<CharPair> pairs;
    // Stops at U+30EF, so U+30F5 and U+30F6 get their partners from the fixed pairs alone; the
    // one-above rule would wrongly pair them with each other.
    for (unsigned c = 0x3041; c <= 0x30EF; ++c) {
        const WideChar k = static_cast<WideChar>(c);
        // U+3041 gets U+3042 here, and U+3042 gets U+3041 from the branch below.
        if (is_small_kana(k)) pairs.push_back({k, static_cast<WideChar>(k + 1)});
        else if (is_large_kana(k)) pairs.push_back({k, static_cast<WideChar>(k - 1)});
    }
    // Appended last because the map lets later pairs replace earlier ones, so a fixed pair wins
    // over a computed one for the same key.
    pairs.insert(pairs.end(), std::begin(kKanaKanjiLookalikes), std::end(kKanaKanjiLookalikes));
    // The map copies the values into its own pages, so the vector may go out of scope here.
    return CharacterPageMap(pairs.data(), pairs.size());
}

}  // namespace

WideChar from_vertical_form(WideChar c) {
    static const CharacterPageMap map(kFromVertical);
    return map(c);
}

WideChar to_vertical_form(WideChar c) {
    static const CharacterPageMap map(kToVertical);
    return map(c);
}

// A range test, not a table look-up: U+FE34 passes although from_vertical_form leaves it
// unchanged, while U+23B4 and U+E0FC fail although it maps them.
bool is_vertical_presentation_form(WideChar c) { return c >= 0xFE17 && c <= 0xFE48 && !(c >= 0xFE20 && c <= 0xFE29); }

// Comparing result and input works because no row of kToVertical maps a character to itself.
bool has_vertical_form(WideChar c) { return c == 0x30FC || to_vertical_form(c) != c; }

WideChar fold_to_ascii(WideChar c) {
    if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<WideChar>(c - kFullwidthOffset);
    if (c == 0x2018 || c == 0x2019) return u'\'';
    if (c == 0x201C || c == 0x201D) return u'"';
    if (c == 0x3000) return u' ';
    return c;
}

WideChar fold_fullwidth_alnum(WideChar c) {
    return is_fullwidth_alnum(c) ? static_cast<WideChar>(c - kFullwidthOffset) : c;
}

// The space is left out: 0x20 + 0xFEE0 would be U+FF00, not the ideographic space U+3000 that
// fold_to_ascii turns into a space.
WideChar to_fullwidth(WideChar c) { return c >= 0x21 && c <= 0x7E ? static_cast<WideChar>(c + kFullwidthOffset) : c; }

WideChar fold_cyrillic_lookalikes(WideChar c) {
    static const CharacterPageMap map(kCyrillicLookalikes);
    return map(c);
}

WideString fold_cyrillic_lookalikes_text(const WideString& text) {
    WideString result;
    result.reserve(text.size());
    for (const WideChar c : text) {
        WideChar folded = fold_cyrillic_lookalikes(c);
        // Tests the folded value, which still equals the input here because kCyrillicLookalikes
        // has no row for these three capitals. Their lowercase letters stay Cyrillic.
        if (folded == 0x0413) folded = 0x0393;
        else if (folded == 0x041F) folded = 0x03A0;
        else if (folded == 0x0424) folded = 0x03A6;
        result += folded;
    }
    return result;
}

WideChar fold_greek_lookalikes(WideChar c) {
    static const CharacterPageMap map(kGreekLookalikes);
    return map(c);
}

WideString fold_greek_lookalikes_text(const WideString& text) {
    WideString result;
    result.reserve(text.size());
    for (const WideChar c : text) result += fold_greek_lookalikes(c);
    return result;
}

WideChar strip_latin_diacritics(WideChar c) {
    static const CharacterPageMap map(kLatinDiacritics);
    return map(c);
}

WideChar swap_kana_lookalike(WideChar c) {
    static const CharacterPageMap map = build_kana_lookalikes();
    return map(c);
}

// The table is tried first and for any language code; it lists no decimal digits, so it can't
// pre-empt the digit step below.
WideChar fold_bullets(WideChar c, int language_code) {
    static const CharacterPageMap map(kBullets);
    const WideChar folded = map(c);
    if (folded != c) return folded;
    // With code 78, U+0663 becomes U+06F3 and digits already in U+06F0..U+06F9 stay; with another
    // code U+06F3 becomes U+0663.
    if (language_code == 78) {
        if (c >= 0x0660 && c <= 0x0669) return static_cast<WideChar>(c - 0x0660 + 0x06F0);
    } else if (c >= 0x06F0 && c <= 0x06F9) {
        return static_cast<WideChar>(c - 0x06F0 + 0x0660);
    }
    return c;
}

}  // namespace common
