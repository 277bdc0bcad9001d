// The extension point for a complete text layout engine: the font holder's layout mode 173
// hands a text to the process-wide default engine. The base engine lays out nothing; a real
// engine is put in its place by deriving from it.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "common/text/fonts/glyph_run.h"
#include "common/text/wide_string.h"

namespace common {

class SampleFromFontsExtractor;

class OVELIN_API GlyphLayoutEngine {
public:
    GlyphLayoutEngine() = default;
    virtual ~GlyphLayoutEngine();

    // Fills the run for the text in the face of font_key at the point size. Base: throws the
    // plain text "Default GlyphLayoutEngine is not implementing the glyph layout. An actual
    // engine must be instantiated.", for any text.
    virtual void layout(GlyphRun& result, const WideString& text, std::uint32_t points, bool ligatures,
                        SampleFromFontsExtractor& fonts, const WideString& font_key, int layout_mode,
                        int space_repetition);
};

// The process-wide default engine, a base GlyphLayoutEngine made on the first request (one for
// concurrent first requests) and never destroyed.
OVELIN_API GlyphLayoutEngine& default_layout_engine();

}  // namespace common
