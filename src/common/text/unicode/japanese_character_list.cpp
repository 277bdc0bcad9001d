/*
 * Keeps one set of kanji for the process, filled from a text list on demand and handed out as a
 * shared pointer.
 */
#include "common/text/unicode/japanese_character_list.h"

#include <boost/make_shared.hpp>

#include "common/text/files/file_search.h"
#include "common/text/unicode/character_list_lines.h"
#include "platform/mutex.h"

namespace common {

boost::shared_ptr<JapaneseCharacterList> JapaneseCharacterList::instance(
    const std::vector<boost::filesystem::path>& search_path) {
    static platform::Mutex mutex;
    static boost::shared_ptr<JapaneseCharacterList> shared;
    const platform::MutexLock lock(mutex);
    if (!shared) {
        const auto list = boost::make_shared<JapaneseCharacterList>();
        list->load(search_file_in_search_path("japanese_kanji_from_rosetta.txt", search_path, nullptr));
        // Assigned only after load has returned, so an exception in it leaves shared empty.
        shared = list;
    }
    return shared;
}

void JapaneseCharacterList::load(const boost::filesystem::path& path) {
    for_each_list_line(path, false, [this](const WideString& line, int) {
        // Characters outside the range are passed over without an error, and repeated ones have no
        // effect on the set.
        for (const WideChar c : line)
            if (c >= 0x4E00 && c <= 0x9FFF) kanji_.insert(c);
    });
}

}  // namespace common
