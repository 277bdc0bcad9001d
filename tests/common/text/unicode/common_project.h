// The project "common" of the unicode tests: registered once for the whole test process, its
// resource folder holding small fixtures of the Unihan variants and of the kanji and Chinese
// character lists. Tests of a first call before registration check common_registered() first.
#pragma once

#include <boost/filesystem/path.hpp>
#include <string>

#include "common/text/files/project_directory_registry.h"
#include "support/temp_tree.h"

namespace unicode_fixtures {

// U+4E0E and U+8207 are each other's Z-variant; U+5F5C's value carries a source tag.
inline const char* unihan_variants_text() {
    return "\xEF\xBB\xBFU+4E0E\tkZVariant\tU+8207\n"
           "# comment\n"
           "\n"
           "U+8207\tkZVariant\tU+4E0E\n"
           "U+5F5C\tkZVariant\tU+5F7F<kMeyerWempe\n"
           "U+4E0E\tkSimplifiedVariant\tU+4E0E\n";
}

// 万 (U+4E07) is simplified for 萬 (U+842C); 与 (U+4E0E) for 與 (U+8207); 后 (U+540E) for 後
// (U+5F8C) but both at once, so neither counts.
inline const char* pair_list_text() {
    return "// pairs\n\xE4\xB8\x87\xE2\x87\x92\xE8\x90\xAC\n\xE4\xB8\x8E\xE2\x87\x92\xE8\x88\x87\n\xE5\x90\x8E\xE2\x87\x92\xE5\xBE\x8C\n";
}
inline const char* both_list_text() { return "\xE5\x90\x8E\xE5\xBE\x8C\n"; }
// 日 (U+65E5) and 本 (U+672C).
inline const char* kanji_list_text() { return "\xE6\x97\xA5\xE6\x9C\xAC\n"; }

inline bool common_registered() {
    try {
        common::root_directory("common");
        return true;
    } catch (const std::string&) {
        return false;
    }
}

// The resource folder of "common", made and registered on the first call.
inline const boost::filesystem::path& common_resources() {
    static const test_support::TempTree tree;
    static const boost::filesystem::path resources = [] {
        tree.file("common_resources/Unihan_Variants.txt", unihan_variants_text());
        tree.file("common_resources/simplified_to_tradtional.txt", pair_list_text());
        tree.file("common_resources/both_simplified_and_tradtional.txt", both_list_text());
        tree.file("common_resources/japanese_kanji_from_rosetta.txt", kanji_list_text());
        common::register_project("common", tree.root(), boost::filesystem::path());
        return tree / "common_resources";
    }();
    return resources;
}

}  // namespace unicode_fixtures
