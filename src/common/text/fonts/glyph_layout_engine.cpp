#include "common/text/fonts/glyph_layout_engine.h"

namespace common {

GlyphLayoutEngine::~GlyphLayoutEngine() = default;

void GlyphLayoutEngine::layout(GlyphRun&, const WideString&, std::uint32_t, bool, SampleFromFontsExtractor&,
                               const WideString&, int, int) {
    throw "Default GlyphLayoutEngine is not implementing the glyph layout. An actual engine must be instantiated.";
}

GlyphLayoutEngine& default_layout_engine() {
    static GlyphLayoutEngine* const engine = new GlyphLayoutEngine;
    return *engine;
}

}  // namespace common
