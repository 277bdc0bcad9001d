// Simplified Chinese characters and their traditional forms, from the resource lists
// "simplified_to_tradtional.txt" (pairs) and "both_simplified_and_tradtional.txt" (characters
// that are both, taken out of the pairs). One object a process, read on its first successful
// use and shared; the language tests of language_characters.h consult it. Read-only once loaded.
//
// Format errors are thrown as std::string "error line: <number>\n<message>", lines numbered
// from 0; what was read before the error stays.
#pragma once

#include <boost/filesystem/path.hpp>
#include <boost/shared_ptr.hpp>
#include <unordered_map>
#include <vector>

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

class OVELIN_API SimplifiedVsTraditionalChinese {
public:
    // The shared object: on the first successful call both files are looked up in the folders
    // of search_path, then the pair list and the both list are read; later calls return it
    // whatever folders they pass. A call that fails (a file in no folder, unreadable, or with a
    // format error) leaves no object behind, so the next call searches and reads again. The
    // class mutex is held for the whole call.
    static boost::shared_ptr<SimplifiedVsTraditionalChinese> instance(
        const std::vector<boost::filesystem::path>& search_path);

    // Lines of "S⇒T1,T2" groups (the arrow U+21D2; ASCII digits ignored): each T maps back to S
    // and S to the last T. A line on which S lists itself removes S from both maps, and the rest
    // of that line adds nothing. Empty lines and lines starting with "//" or with a lowercase
    // ASCII letter are skipped. Messages: "wrong space or tab found", "not expecting simplified
    // chinese char", "expecting simplified chinese char but got something else", "expecting
    // simplified chinese char, no => found", "expecting traditional char".
    void load_pairs(const boost::filesystem::path& path);
    // Lines of CJK ideographs, each removed from both maps; skipped lines as above. Messages:
    // "wrong space or tab found", "expecting chinese char".
    void load_both(const boost::filesystem::path& path);
    // Lines of "S(T1T2)S2(T3)", blanks and TABs ignored: S maps to 0 until a group gives it its
    // traditional characters, each mapping back to S. Messages: "wrong ( found", "wrong ) found".
    void load_grouped(const boost::filesystem::path& path);

    bool is_simplified(WideChar c) const { return simplified_to_traditional.count(c) != 0; }
    bool is_traditional(WideChar c) const { return traditional_to_simplified.count(c) != 0; }

    std::unordered_map<WideChar, WideChar> simplified_to_traditional;
    std::unordered_map<WideChar, WideChar> traditional_to_simplified;
};

}  // namespace common
