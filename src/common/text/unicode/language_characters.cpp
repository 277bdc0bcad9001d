/*
 * Answers with range tests and, where those do not decide, with the shared kanji and Chinese
 * lists. The two Chinese text tests work by exclusion: an ideograph passes unless it is a listed
 * exception or the Chinese list assigns it to the other script, so one that is in neither passes
 * both. The functions without a search path reach the same shared object as those with one, so
 * whichever call loads it first settles the folders for all.
 */
#include "common/text/unicode/language_characters.h"

#include <initializer_list>

#include "common/text/files/project_directory_registry.h"
#include "common/text/unicode/character_classes.h"
#include "common/text/unicode/japanese_character_list.h"
#include "common/text/unicode/simplified_vs_traditional_chinese.h"

namespace common {
namespace {

bool one_of(WideChar c, std::initializer_list<WideChar> characters) {
    for (const WideChar d : characters)
        if (c == d) return true;
    return false;
}

bool is_plain_text_char(WideChar c) { return is_basic_text_char(c) || is_text_punctuation(c); }

}  // namespace

bool is_japanese_kanji(WideChar c, const SearchPath& search_path) {
    return JapaneseCharacterList::instance(search_path)->contains(c);
}

bool is_japanese_text_char(WideChar c, const SearchPath& search_path) {
    // These tests come before the kanji list so that plain text and kana are answered without
    // loading it or taking its mutex. A Japanese symbol is tested after the list and therefore
    // does need it.
    if (is_plain_text_char(c) || is_katakana(c) || is_hiragana(c) || is_circled_number(c)) return true;
    return is_japanese_kanji(c, search_path) || is_japanese_symbol(c);
}

bool is_simplified_chinese_text_char(WideChar c, const SearchPath& search_path) {
    if (!is_cjk_ideograph(c)) return is_plain_text_char(c);
    if (one_of(c, {0x5024, 0x518A, 0x543F, 0x5897, 0x5C80, 0x6085, 0x63DB, 0x69D8, 0x6A23, 0x7725, 0x9AD9}))
        return false;
    return !SimplifiedVsTraditionalChinese::instance(search_path)->is_traditional(c);
}

bool is_traditional_chinese_text_char(WideChar c, const SearchPath& search_path) {
    if (!is_cjk_ideograph(c)) return is_plain_text_char(c);
    if (one_of(c, {0x5024, 0x518C, 0x543F, 0x5897, 0x5C80, 0x60A6, 0x6669, 0x69D8, 0x9332, 0x9AD9})) return false;
    return !SimplifiedVsTraditionalChinese::instance(search_path)->is_simplified(c);
}

bool is_language_char(WideChar c, int language_code, const SearchPath& search_path) {
    switch (language_code) {
        case 1: return is_basic_text_char(c);
        case 37: return is_japanese_text_char(c, search_path);
        case 55: return is_korean_text_char(c);
        case 56: return is_simplified_chinese_text_char(c, search_path);
        case 57: return is_traditional_chinese_text_char(c, search_path);
        default: return false;
    }
}

bool is_simplified_chinese(WideChar c) {
    // The folder is looked up on each call, even once the list is loaded, because the argument is
    // built before instance runs.
    return SimplifiedVsTraditionalChinese::instance({resource_directory("common")})->is_simplified(c);
}

bool is_traditional_chinese(WideChar c) {
    return SimplifiedVsTraditionalChinese::instance({resource_directory("common")})->is_traditional(c);
}

bool is_non_cjk_char(WideChar c) {
    // Kana and Hangul are settled here without the list; other characters need up to two lookups,
    // each through instance and its mutex.
    if (is_hiragana(c) || is_katakana(c) || (c >= 0xAC00 && c <= 0xD7A3)) return false;
    return !is_traditional_chinese(c) && !is_simplified_chinese(c);
}

}  // namespace common
