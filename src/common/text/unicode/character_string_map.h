// A character mapped to a string, filled from static rows (the key unit, then a zero-terminated
// value): the one member of the decomposition and variant tables. Not part of the public
// interface.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "common/text/wide_string.h"

namespace common {

class CharacterStringMap {
public:
    void reserve(std::size_t rows) { map_.reserve(rows); }

    // Sets the entry of row[0] to row[1..] up to the first 0 unit or the row's width; a row of
    // width 0 changes nothing.
    void set_row(const WideChar* row, std::size_t width) {
        if (width == 0) return;
        std::size_t end = 1;
        while (end < width && row[end] != 0) ++end;
        map_[row[0]] = WideString(row + 1, row + end);
    }

    // The string of c; empty when c has no entry.
    WideString find(WideChar c) const {
        const auto entry = map_.find(c);
        return entry == map_.end() ? WideString() : entry->second;
    }

private:
    std::unordered_map<WideChar, WideString> map_;
};

}  // namespace common
