// SampleFromFontsExtractor: one glyph rendered into a binary sample.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "common/text/fonts/glyph_bitmap.h"
#include "common/text/fonts/sample_from_fonts_extractor.h"

namespace common {

boost::shared_ptr<BasicImage> SampleFromFontsExtractor::render_character_sample(
    std::uint32_t glyph, std::uint32_t points, bool bold, double angle, const WideString& font_key, double blur_sigma,
    double jitter_distance, double jitter_ratio, bool oblique, double black_ratio_factor) {
    if (glyph == 0) return nullptr;
    const boost::shared_ptr<FaceInfo> face = get_face(font_key, points);
    glyph_bitmap::load_glyph(face->face(), glyph);
    const glyph_bitmap::RenderedGlyph rendered(face->face()->glyph, glyph_bitmap::sample_matrix(angle, oblique));
    if (rendered.empty()) return nullptr;

    boost::shared_ptr<BasicImage> sample = rendered.image(resolution_);
    if (bold) sample->dilate_with_border();
    (void)blur_sigma, (void)jitter_distance, (void)jitter_ratio, (void)black_ratio_factor;
    return sample;
}

}  // namespace common
