/*
 * Checks how a variant table is filled from tab-separated lines and how it answers. parse_line
 * adds at most one entry, and the constructor taking a path reads a whole file. z_variant gives
 * the stored value, or the code itself when there is none, and canonical gives the smaller of the
 * code and its variant. A line case starts from an empty table, so getting the code back means
 * that the line added no variant for it.
 */
#include "common/text/unicode/unihan_z_variant_table.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_tree.h"
#include "support/thrown_message.h"

namespace {

using common::UnihanZVariantTable;
using common::WideChar;

// Each row: a data line and what z_variant of the code gives after it.
struct LineCase {
    const char* name;
    const char16_t* line;
    // Looked up after parsing and not always the code written in the line: for U+2000B it is
    // 0x000B, the value left if the code were cut to 16 bits, which shows that no entry is made
    // under the cut code.
    WideChar code;
    WideChar z_variant;
};

class UnihanLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(UnihanLine, StoresTheFirstCodePointOfAZVariantValue) {
    const auto& c = GetParam();
    UnihanZVariantTable table;
    table.parse_line(c.line);
    EXPECT_EQ(table.z_variant(c.code), c.z_variant);
}

// The value ends at the first character that is not a hexadecimal digit, so a source tag, a second
// value or a carriage return does no harm. The field name must match as a whole, as kZVariants is
// ignored. The lines that break off early must be passed over without reading beyond their end.
INSTANTIATE_TEST_SUITE_P(
    Lines, UnihanLine,
    ::testing::Values(LineCase{"plain", u"U+4E0E\tkZVariant\tU+8207", 0x4E0E, 0x8207},
                      LineCase{"lowercase_digits", u"U+4e0e\tkZVariant\tU+8207", 0x4E0E, 0x8207},
                      LineCase{"source_tag", u"U+5F5C\tkZVariant\tU+5F7F<kMeyerWempe", 0x5F5C, 0x5F7F},
                      LineCase{"two_values", u"U+5F5C\tkZVariant\tU+5F7F U+5F50", 0x5F5C, 0x5F7F},
                      LineCase{"carriage_return", u"U+4E0E\tkZVariant\tU+8207\r", 0x4E0E, 0x8207},
                      LineCase{"code_beyond_the_basic_plane", u"U+2000B\tkZVariant\tU+5F7F", 0x000B, 0x000B},
                      LineCase{"value_beyond_the_basic_plane", u"U+5F5C\tkZVariant\tU+2000B", 0x5F5C, 0x5F5C},
                      LineCase{"other_field", u"U+4E0E\tkTraditionalVariant\tU+8207", 0x4E0E, 0x4E0E},
                      LineCase{"longer_field_name", u"U+4E0E\tkZVariants\tU+8207", 0x4E0E, 0x4E0E},
                      LineCase{"no_U_plus", u"4E0E\tkZVariant\tU+8207", 0x4E0E, 0x4E0E},
                      LineCase{"ends_after_the_field", u"U+4E0E\tkZVariant", 0x4E0E, 0x4E0E},
                      LineCase{"ends_after_the_tab", u"U+4E0E\tkZVariant\t", 0x4E0E, 0x4E0E},
                      LineCase{"ends_after_the_plus", u"U+4E0E\tkZVariant\tU+", 0x4E0E, 0x4E0E},
                      LineCase{"value_without_digits", u"U+4E0E\tkZVariant\tU+<tag", 0x4E0E, 0x4E0E},
                      LineCase{"code_without_digits", u"U+\tkZVariant\tU+8207", 0x0000, 0x0000},
                      LineCase{"one_unit", u"U", 0x0055, 0x0055}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnihanZVariantTable, CanonicalIsTheSmallerCodeOfThePair) {
    UnihanZVariantTable table;
    table.parse_line(u"U+4E0E\tkZVariant\tU+8207");
    EXPECT_EQ(table.canonical(0x4E0E), 0x4E0E);
    // The lookup uses the entry of the code asked for and does not search values: U+4E0E already
    // points here, yet U+8207 stays until its own line gives the smaller of 0x8207 and 0x4E0E.
    EXPECT_EQ(table.canonical(0x8207), 0x8207);  // no line for U+8207 yet
    table.parse_line(u"U+8207\tkZVariant\tU+4E0E");
    EXPECT_EQ(table.canonical(0x8207), 0x4E0E);
    EXPECT_EQ(table.canonical(u'A'), u'A');

    table.parse_line(u"U+4E0E\tkZVariant\tU+4E00");  // a later line replaces the entry
    EXPECT_EQ(table.z_variant(0x4E0E), 0x4E00);
}

TEST(UnihanZVariantTable, LoadsTheKZVariantLinesOfAFile) {
    const test_support::TempTree tree;
    // The escape \xBF ends at U because U is not a hexadecimal digit; a line starting with a
    // letter from A to F would be drawn into it.
    const auto path = tree.file("Unihan_Variants.txt",
                                "\xEF\xBB\xBFU+4E0E\tkZVariant\tU+8207\n"
                                "# U+5F5C\tkZVariant\tU+5F7F\n"
                                "\n"
                                "U+8AAA\tkSemanticVariant\tU+8AAC<kFenn\n"
                                "U+8207\tkZVariant\tU+4E0E<kHKGlyph\n");
    const UnihanZVariantTable table(path);
    EXPECT_EQ(table.z_variant(0x4E0E), 0x8207);  // the first line, after its byte order mark
    EXPECT_EQ(table.z_variant(0x8207), 0x4E0E);
    // The line for this code is behind a # and adds nothing, and the line for U+8AAA has another
    // field name.
    EXPECT_EQ(table.z_variant(0x5F5C), 0x5F5C);
    EXPECT_EQ(table.z_variant(0x8AAA), 0x8AAA);
}

TEST(UnihanZVariantTable, AMissingFileIsTheDevicesError) {
    const test_support::TempTree tree;
    // The path is only composed, with no file made there, so the constructor throws and the text
    // must name that path.
    EXPECT_EQ(test_support::thrown_string([&] { UnihanZVariantTable table(tree / "Unihan_Variants.txt"); }),
              "creation of easy_file_sink failed for file: " + (tree / "Unihan_Variants.txt").string());
}

}  // namespace
