// The glyphs of a laid-out text: what text layout produces and what the measurement and the
// line renderer of the font holder consume.
#pragma once

#include <cstdint>
#include <vector>

namespace common {

struct GlyphRun {
    // Glyph indices of the face, in text order.
    std::vector<std::uint32_t> glyphs;
    // Pixel offsets x, y of each glyph in turn, or empty. A layout engine may fill them; the
    // measurement and the line renderer add them to each glyph's position where present.
    std::vector<std::int32_t> offsets;
};

}  // namespace common
