// The kanji of the resource list "japanese_kanji_from_rosetta.txt": the CJK ideographs that
// Japanese text uses. One list a process, read on its first successful use and shared; the
// language tests of language_characters.h consult it. Read-only once loaded.
#pragma once

#include <boost/filesystem/path.hpp>
#include <boost/shared_ptr.hpp>
#include <unordered_set>
#include <vector>

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

class OVELIN_API JapaneseCharacterList {
public:
    // The shared list, loaded from the first folder of search_path that holds the file when the
    // first successful call makes it; later calls return it whatever folders they pass. A call
    // that fails (the file in no folder: search_file_in_search_path's std::string; unreadable:
    // the file device's) leaves no list behind, so the next call searches and reads again.
    // The class mutex is held for the whole call.
    static boost::shared_ptr<JapaneseCharacterList> instance(const std::vector<boost::filesystem::path>& search_path);

    // Adds every character of U+4E00..U+9FFF on the file's lines, except on empty lines and
    // lines starting with "//" (trailing white space removed first). Throws the file device's
    // std::string when the file cannot be opened and decode_utf8's for a line that is not UTF-8.
    void load(const boost::filesystem::path& path);
    bool contains(WideChar c) const { return kanji_.count(c) != 0; }

private:
    std::unordered_set<WideChar> kanji_;
};

}  // namespace common
