// CJK characters mapped to their Z-variant (the kZVariant field of the Unicode Han database
// file Unihan_Variants.txt): one character of two drawn alike but coded apart. The text
// normalisers (unihan_normalisation.h) replace a character by the smaller code of the pair.
// Read-only after loading, so one table may be read from any number of threads.
#pragma once

#include <boost/filesystem/path.hpp>
#include <unordered_map>

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

class OVELIN_API UnihanZVariantTable {
public:
    UnihanZVariantTable() = default;
    // An empty table, then load(path).
    explicit UnihanZVariantTable(const boost::filesystem::path& path);

    // Adds the entries of a file in the published format (UTF-8 lines "U+4E0E<TAB>kZVariant
    // <TAB>U+8207<source tags>"; "#" comments). Throws the file device's std::string
    // "creation of easy_file_sink failed for file: <path>" when it cannot be opened, and the
    // std::string of decode_utf8 for a line that is not UTF-8.
    void load(const boost::filesystem::path& path);
    // Sets the entry of a kZVariant line to the first code point of its value, replacing an
    // earlier one. Ignores other fields, lines not starting with "U+", values without a digit or
    // cut short, and code points beyond U+FFFF.
    void parse_line(const WideString& line);

    // The Z-variant of c, or c when it has none.
    WideChar z_variant(WideChar c) const;
    // The smaller of c and its Z-variant.
    WideChar canonical(WideChar c) const;

private:
    std::unordered_map<WideChar, WideChar> variants_;
};

}  // namespace common
