/*
 * Gives text layout a fallback engine that refuses any text by throwing; the shared instance lives
 * on the heap, so it stays usable during static destruction.
 */
#include "common/text/fonts/glyph_layout_engine.h"

#include "common/text/text_messages.h"

namespace common {

GlyphLayoutEngine::~GlyphLayoutEngine() = default;

void GlyphLayoutEngine::layout(GlyphRun&, const WideString&, std::uint32_t, bool, SampleFromFontsExtractor&,
                               const WideString&, int, int) {
    throw text_messages::kNoLayoutEngine;
}

GlyphLayoutEngine& default_layout_engine() {
    static GlyphLayoutEngine* const engine = new GlyphLayoutEngine;
    return *engine;
}

}  // namespace common
