/*
 * Folds characters onto plain forms and then replaces them through a Z-variant table that is
 * loaded on demand. The text function first deals with characters that expand to several, vanish
 * or depend on their neighbours, and sends the rest through the same folding as the
 * single-character function. Each of the two functions holds its own table in a local static, so
 * using both loads the file twice.
 */
#include "common/text/unicode/unihan_normalisation.h"

#include <boost/filesystem/operations.hpp>
#include <boost/optional.hpp>

#include "common/text/files/file_search.h"
#include "common/text/files/project_directory_registry.h"
#include "common/text/unicode/arabic_shaping.h"
#include "common/text/unicode/character_folding.h"
#include "common/text/unicode/unihan_z_variant_table.h"
#include "platform/mutex.h"

namespace common {
namespace {

namespace fs = boost::filesystem;

// The table of one normaliser, loaded on the first call that succeeds.
class LazyZVariantTable {
public:
    // The returned reference stays valid without the lock because a loaded table is never
    // replaced. If loading throws, table_ stays empty.
    const UnihanZVariantTable& get() {
        const platform::MutexLock lock(mutex_);
        if (!table_) {
            fs::path path = resource_directory("common") / "Unihan_Variants.txt";
            boost::system::error_code unreadable;
            // The overload with an error code does not throw; a path whose status can't be read
            // counts as absent and leads to the second folder.
            if (!fs::exists(path, unreadable))
                path = get_compile_dir() / "additional_resources" / "Unihan_Variants.txt";
            table_.emplace(path);
        }
        return *table_;
    }

private:
    platform::Mutex mutex_;
    boost::optional<UnihanZVariantTable> table_;
};

WideChar canonical_char(const UnihanZVariantTable& table, WideChar c) {
    // The calls run from the inside out, so the table is asked for the character that remains
    // after all the folding.
    return table.canonical(fold_bullets(fold_to_ascii(from_vertical_form(c)), 1));
}

}  // namespace

WideChar unihan_z_variant_canonical_char(WideChar c) {
    static LazyZVariantTable table;
    return canonical_char(table.get(), c);
}

WideString unihan_z_variant_canonical(const WideString& text) {
    static LazyZVariantTable lazy_table;
    const UnihanZVariantTable& table = lazy_table.get();
    WideString result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const WideChar c = text[i];
        // A run of up to three falls through, and each of its characters is folded singly. A
        // longer one is consumed here: i advances by run - 1 because the loop adds the last step.
        if (c == 0x30FB) {
            std::size_t run = 1;
            while (i + run < text.size() && text[i + run] == 0x30FB) ++run;
            if (run > 3) {
                result.append(run, u'.');
                i += run - 1;
                continue;
            }
        } else if (c == 0x2026) {
            result += u"...";
            continue;
        } else if (c >= 0x2474 && c <= 0x247C) {
            result += u'(';
            // Maps onto an ASCII digit: 0x2474 - 0x2443 is 0x31, "1", and 0x247C gives "9".
            result += static_cast<WideChar>(c - 0x2443);
            result += u')';
            continue;
        } else if (c >= 0x247D && c <= 0x2486) {
            result += u"(1";
            // Supplies the second digit: 0x247D gives "0", for "(10)", and 0x2486 gives "9", for
            // "(19)".
            result += static_cast<WideChar>(c - 0x244D);
            result += u')';
            continue;
        } else if (c == 0x2487) {
            result += u"(20)";
            continue;
        } else if (c == u'\n') {
            continue;
        } else if (c == u'\t') {
            result += u' ';
            continue;
        }
        const WideChar d = canonical_char(table, c);
        // Tested on d, after the folding, and appended as a string because the conversion returns
        // text, not a single character.
        if (is_arabic_presentation_form(d)) result += from_arabic_presentation_forms(WideString(1, d), false);
        else result += d;
    }
    return result;
}

}  // namespace common
