/*
 * Fills two maps, one for each direction, from three list formats, and shares one loaded object
 * across the process. The pair list has to be read before the both list, since the latter only
 * erases entries and pairs read after it would bring them back. Each reader keeps its parsing
 * state in locals that start afresh on every line, and it changes the maps as it goes, before the
 * rest of the line has been checked.
 */
#include "common/text/unicode/simplified_vs_traditional_chinese.h"

#include <boost/make_shared.hpp>
#include <string>

#include "common/text/files/file_search.h"
#include "common/text/text_messages.h"
#include "common/text/unicode/character_classes.h"
#include "common/text/unicode/character_list_lines.h"
#include "platform/mutex.h"

namespace common {
namespace {

constexpr WideChar kArrow = 0x21D2;

[[noreturn]] void format_error(int line_number, const char* message) {
    throw text_messages::list_line_error(line_number, message);
}

bool is_blank(WideChar c) { return c == u'\t' || c == u' '; }

}  // namespace

boost::shared_ptr<SimplifiedVsTraditionalChinese> SimplifiedVsTraditionalChinese::instance(
    const std::vector<boost::filesystem::path>& search_path) {
    static platform::Mutex mutex;
    static boost::shared_ptr<SimplifiedVsTraditionalChinese> shared;
    const platform::MutexLock lock(mutex);
    if (!shared) {
        const auto lists = boost::make_shared<SimplifiedVsTraditionalChinese>();
        // Both files are located before either is read, so a missing second file is reported
        // without parsing the first.
        const auto pairs = search_file_in_search_path("simplified_to_tradtional.txt", search_path, nullptr);
        const auto both = search_file_in_search_path("both_simplified_and_tradtional.txt", search_path, nullptr);
        lists->load_pairs(pairs);
        lists->load_both(both);
        // Published last, so other callers can't receive an object with only the pairs loaded.
        shared = lists;
    }
    return shared;
}

void SimplifiedVsTraditionalChinese::load_pairs(const boost::filesystem::path& path) {
    for_each_list_line(path, true, [this](const WideString& line, int number) {
        // True at the start of a line and after each traditional character; false once a
        // simplified character or a comma has been read. In "S⇒T1,T2" S clears it, the arrow is
        // skipped, T1 is stored and sets it, the comma clears it again, and T2 is stored under the
        // same S, which leaves S mapped to T2.
        bool expecting_simplified = true;
        bool same = false;
        WideChar simplified = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const WideChar c = line[i];
            if (is_blank(c)) format_error(number, text_messages::kBlankInList);
            // A simplified character is recognised by the arrow after it, so a new group may
            // follow a traditional character directly, without a separator.
            if (i + 1 < line.size() && line[i + 1] == kArrow) {
                if (!expecting_simplified) format_error(number, text_messages::kSimplifiedNotExpected);
                if (!is_cjk_ideograph(c)) format_error(number, text_messages::kSimplifiedNotIdeograph);
                simplified = c;
                expecting_simplified = false;
            } else if (expecting_simplified) {
                if (c == u'\n' || is_ascii_digit(c)) continue;
                if (c != u',') format_error(number, text_messages::kArrowMissing);
                expecting_simplified = false;
            } else {
                if (c == kArrow || is_ascii_digit(c)) continue;
                if (!is_cjk_ideograph(c)) format_error(number, text_messages::kTraditionalNotIdeograph);
                if (!same && c == simplified) {
                    simplified_to_traditional.erase(simplified);
                    traditional_to_simplified.erase(simplified);
                    // Stays set until the end of the line, so the traditional characters that
                    // follow are still checked but not stored.
                    same = true;
                } else if (!same) {
                    simplified_to_traditional[simplified] = c;
                    traditional_to_simplified[c] = simplified;
                }
                expecting_simplified = true;
            }
        }
    });
}

void SimplifiedVsTraditionalChinese::load_both(const boost::filesystem::path& path) {
    for_each_list_line(path, true, [this](const WideString& line, int number) {
        for (const WideChar c : line) {
            if (is_blank(c)) format_error(number, text_messages::kBlankInList);
            if (!is_cjk_ideograph(c)) format_error(number, text_messages::kNotIdeograph);
            // Erasing an absent key does nothing, so a character may be listed twice or have no
            // pair.
            simplified_to_traditional.erase(c);
            traditional_to_simplified.erase(c);
        }
    });
}

void SimplifiedVsTraditionalChinese::load_grouped(const boost::filesystem::path& path) {
    for_each_list_line(path, false, [this](const WideString& line, int number) {
        bool in_group = false;
        WideChar simplified = 0;
        for (const WideChar c : line) {
            if (is_blank(c)) continue;
            if (c == u'(') {
                if (in_group) format_error(number, text_messages::kOpeningInGroup);
                in_group = true;
            } else if (c == u')') {
                if (!in_group) format_error(number, text_messages::kClosingOutsideGroup);
                in_group = false;
            } else if (!in_group) {
                // The 0 entry matters because is_simplified tests for presence, not for the value:
                // a character without a group still counts as simplified. It also replaces a
                // mapping stored earlier for c.
                simplified_to_traditional[c] = 0;
                simplified = c;
            } else {
                // Each further character of the group overwrites the last, so "S(T1T2)" leaves S
                // mapped to T2 while T1 and T2 both map back to S.
                simplified_to_traditional[simplified] = c;
                traditional_to_simplified[c] = simplified;
            }
        }
    });
}

}  // namespace common
