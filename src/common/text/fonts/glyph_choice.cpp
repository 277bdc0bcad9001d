// SampleFromFontsExtractor: the glyph that stands for a character, and text laid out into a
// run of glyphs.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "common/text/fonts/glyph_layout_engine.h"
#include "common/text/fonts/sample_from_fonts_extractor.h"
#include "common/text/text_messages.h"
#include "common/text/unicode/arabic_presentation_forms.h"
#include "common/text/unicode/arabic_shaping.h"
#include "common/text/unicode/character_classes.h"
#include "common/text/unicode/character_folding.h"
#include "common/text/unicode/decomposition_table.h"

namespace common {
namespace {

// Built once, on first use; read without a lock afterwards.
const ArabicPresentationForms& presentation_forms() {
    static const ArabicPresentationForms forms;
    return forms;
}

const DecompositionTable& decompositions() {
    static const DecompositionTable table;
    return table;
}

// A presentation form shown by one letter becomes that letter, with the feature of its form
// ("isol", "init", "medi", "fina"); a ligature of several letters stays as it is, without one.
const char* positional_feature(WideChar& c) {
    static const char* const kFeatures[] = {"isol", "init", "medi", "fina"};
    const int form = presentation_forms().arabic_presentation_form(c);
    const WideString base = presentation_forms().arabic_base_letter(c);
    if (base.size() != 1) return nullptr;
    c = base[0];
    // c has already been replaced by its base letter here, even when the form is outside 0 to 3
    // and no feature is returned.
    return form >= 0 && form <= 3 ? kFeatures[form] : nullptr;
}

}  // namespace

// Class 2 characters are looked up as vertical whatever horizontal says, and Arabic ones of class
// 3 as not vertical; the rest follow horizontal. The size is 10 throughout because a glyph index
// does not depend on it, so these lookups share one cached face. Returns 0 when find_glyph accepts
// nothing.
std::uint32_t SampleFromFontsExtractor::pick_glyph(WideChar c, const WideString& font_key, bool horizontal,
                                                   bool lenient) {
    bool vertical_form = false;
    const int glyph_class_of_c = glyph_class(c);
    if (glyph_class_of_c == 2) {
        // Goes back to the ordinary character so that find_glyph can choose the vertical form
        // itself, by character code or by substitution.
        if (is_vertical_presentation_form(c) && lenient)
            return find_glyph(from_vertical_form(c), 10, font_key, true, true, vertical_form);
        return find_glyph(c, 10, font_key, true, false, vertical_form);
    }
    if (glyph_class_of_c == 3 && is_arabic_char(c)) {
        if (const std::uint32_t glyph = find_glyph(c, 10, font_key, false, lenient, vertical_form)) return glyph;
        // The character itself was tried first; now the first part of its decomposition that has a
        // glyph stands for the whole.
        for (const WideChar d : decompositions().decompose(c))
            if (const std::uint32_t glyph = find_glyph(d, 10, font_key, false, lenient, vertical_form)) return glyph;
        return 0;
    }
    return find_glyph(c, 10, font_key, !horizontal, lenient, vertical_form);
}

// Returns 0 for a refusal as well as for a missing glyph. The steps depend on their order: the
// variant check uses the requested character, then an Arabic form may be rewritten, and only then
// is the character mapped and substituted.
std::uint32_t SampleFromFontsExtractor::find_glyph(WideChar c, std::uint32_t points, const WideString& font_key,
                                                   bool vertical, bool lenient, bool& vertical_form) {
    vertical_form = false;
    const boost::shared_ptr<FaceInfo> face_info = get_face(font_key, points);
    const FT_Face face = face_info->face();

    // A character that shares its glyph with one of its variants is refused, since the font would
    // not show them apart: if both map to glyph 57, the result is 0.
    const WideString variants = variantTable_.variants_of(c);
    if (!variants.empty()) {
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (glyph == 0) return 0;
        for (const WideChar variant : variants)
            if (FT_Get_Char_Index(face, variant) == glyph) return 0;
    }

    const char* feature = nullptr;
    if (useArabicPresentationFeatures_ && is_arabic_presentation_form(c)) feature = positional_feature(c);

    GSUB_driver_FaceInfo& substitution = *face_info->gsub_info();
    std::uint32_t sequence[1] = {c};
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    // The engine's mapping must agree with FreeType's. When the engine maps nothing, sequence[0]
    // is still the character code and has to be replaced by the glyph index before a feature is
    // applied.
    if (substitution.map_characters(sequence, sequence + 1) != sequence) {
        if (sequence[0] != glyph) throw text_messages::glyph_mapping_differs(font_key, c);
    } else {
        sequence[0] = glyph;
    }
    if (glyph == 0) return 0;

    if (vertical) {
        const WideChar vertical_c = to_vertical_form(c);
        if (vertical_c != c) {
            // A font that maps the vertical character directly settles the choice, with no
            // substitution tried.
            if (const FT_UInt vertical_glyph = FT_Get_Char_Index(face, vertical_c)) {
                vertical_form = true;
                return vertical_glyph;
            }
        }
        // The first feature that substitutes ends the chain, so the others are not stacked on it.
        // If none does, the result is 0 even when lenient; with the base driver a vertical lookup
        // therefore succeeds only through the character map above.
        if (substitution.apply_feature(sequence, sequence + 1, "vert") == sequence &&
            substitution.apply_feature(sequence, sequence + 1, "valt") == sequence &&
            substitution.apply_feature(sequence, sequence + 1, "vrt2") == sequence)
            return 0;
        const std::uint32_t substitute = sequence[0];
        // Strict lookup wants a visible change: if glyph 40 becomes 41 but both draw alike, it
        // returns 0, whereas lenient lookup keeps 41.
        if (!lenient && (substitute == glyph || glyphs_render_identically(font_key, glyph, substitute))) return 0;
        vertical_form = has_vertical_form(c) && substitute != glyph;
    }

    if (feature != nullptr && substitution.has_feature(feature))
        substitution.apply_feature(sequence, sequence + 1, feature);
    return sequence[0];
}

bool SampleFromFontsExtractor::is_distinguishable_from_variants(WideChar c, std::uint32_t points,
                                                                const WideString& font_key) {
    const WideString variants = variantTable_.variants_of(c);
    // There is nothing to confuse c with, so the font is not even opened and may lack c.
    if (variants.empty()) return true;
    const FT_Face face = get_ft_face(font_key, points);
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    if (glyph == 0) return false;
    for (const WideChar variant : variants)
        if (FT_Get_Char_Index(face, variant) == glyph) return false;
    return true;
}

boost::shared_ptr<BasicImage> SampleFromFontsExtractor::render_char_sample(WideChar c, std::uint32_t points, bool bold,
                                                                           double angle, const WideString& font_key,
                                                                           double blur_sigma, double jitter_distance,
                                                                           double jitter_ratio, bool oblique,
                                                                           double black_ratio_factor, bool horizontal) {
    const std::uint32_t glyph = pick_glyph(c, font_key, horizontal, false);
    return render_character_sample(glyph, points, bold, angle, font_key, blur_sigma, jitter_distance, jitter_ratio,
                                   oblique, black_ratio_factor);
}

bool SampleFromFontsExtractor::glyphs_render_identically(const WideString& font_key, std::uint32_t glyph_a,
                                                         std::uint32_t glyph_b) {
    const auto a = render_character_sample(glyph_a, 10, false, 0.0, font_key, 0.0, 0.0, 0.0, false, 1.0);
    const auto b = render_character_sample(glyph_b, 10, false, 0.0, font_key, 0.0, 0.0, 0.0, false, 1.0);
    // A glyph without an image equals only another without one.
    if (!a || !b) return !a && !b;
    return a->equals(*b);
}

GlyphRun SampleFromFontsExtractor::layout_text(const WideString& text, std::uint32_t points, bool ligatures,
                                               const WideString& font_key, int layout_mode, int space_repetition) {
    if (layout_mode == 173) return layout_with_engine(text, points, ligatures, font_key, layout_mode, space_repetition);

    const FT_Face face = get_face(font_key, points)->face();
    GlyphRun run;
    run.glyphs.reserve(text.size());
    for (WideChar c : text) {
        const char* feature = is_arabic_presentation_form(c) ? positional_feature(c) : nullptr;
        run.glyphs.push_back(FT_Get_Char_Index(face, c));
        if (feature != nullptr) {
            // Taken after push_back and used before the insert below, since either may move the
            // vector's storage.
            std::uint32_t* last = &run.glyphs.back();
            apply_face_feature(last, last + 1, feature, font_key);
        }
        if (c == u' ' && space_repetition > 1) {
            // Repeats the space glyph: "a b" with a repetition of 3 gives 5 glyphs.
            const std::uint32_t space = run.glyphs.back();
            run.glyphs.insert(run.glyphs.end(), static_cast<std::size_t>(space_repetition - 1), space);
        }
    }
    if (ligatures) {
        std::uint32_t* const begin = run.glyphs.data();
        std::uint32_t* const end = apply_face_feature(begin, begin + run.glyphs.size(), "liga", font_key);
        // A ligature shortens the run: 5 glyphs with an end of begin + 4 become 4. An end equal to
        // begin means no substitution, so the run must not be cut to nothing.
        if (end != begin) run.glyphs.resize(static_cast<std::size_t>(end - begin));
    }
    return run;
}

GlyphRun SampleFromFontsExtractor::layout_with_engine(const WideString& text, std::uint32_t points, bool ligatures,
                                                      const WideString& font_key, int layout_mode,
                                                      int space_repetition) {
    GlyphRun run;
    default_layout_engine().layout(run, text, points, ligatures, *this, font_key, layout_mode, space_repetition);
    return run;
}

std::uint32_t* SampleFromFontsExtractor::apply_face_feature(std::uint32_t* begin, std::uint32_t* end,
                                                            const char* feature_tag, const WideString& font_key) {
    // Features act on glyph indices, so the 10-point face serves a layout at any size.
    return get_face(font_key, 10)->gsub_info()->apply_feature(begin, end, feature_tag);
}

}  // namespace common
