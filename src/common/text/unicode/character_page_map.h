// A character-to-character map in pages of 256 units, built once from a list of pairs: a look-up
// is two loads, and a character on a page without entries comes back unchanged. The folding and
// vertical-form maps are held this way. Not part of the public interface.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "common/text/wide_string.h"

namespace common {

struct CharPair {
    WideChar from;
    WideChar to;
};

class CharacterPageMap {
public:
    // Later pairs replace earlier ones of the same character.
    CharacterPageMap(const CharPair* pairs, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            auto& page = pages_[pairs[i].from >> 8];
            if (!page) {
                page = std::make_unique<WideChar[]>(256);
                const WideChar first = static_cast<WideChar>(pairs[i].from & 0xFF00);
                for (unsigned k = 0; k < 256; ++k) page[k] = static_cast<WideChar>(first + k);
            }
            page[pairs[i].from & 0xFF] = pairs[i].to;
        }
        for (std::size_t p = 0; p < pages_.size(); ++p) lookup_[p] = pages_[p].get();
    }
    template <std::size_t N>
    explicit CharacterPageMap(const CharPair (&pairs)[N]) : CharacterPageMap(pairs, N) {}

    WideChar operator()(WideChar c) const {
        const WideChar* page = lookup_[c >> 8];
        return page != nullptr ? page[c & 0xFF] : c;
    }

private:
    std::array<std::unique_ptr<WideChar[]>, 256> pages_;
    std::array<const WideChar*, 256> lookup_{};
};

}  // namespace common
