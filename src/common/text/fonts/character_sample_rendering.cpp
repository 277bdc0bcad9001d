// SampleFromFontsExtractor: one glyph rendered into a binary sample, and varied.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <boost/make_shared.hpp>

#include "common/imageutils/degradations.h"
#include "common/imageutils/kernel_blur.h"
#include "common/imageutils/stroke_shape.h"
#include "common/text/fonts/glyph_bitmap.h"
#include "common/text/fonts/sample_from_fonts_extractor.h"

namespace common {

// Renders the glyph upright or transformed, then applies the enabled variations in a fixed order:
// bold, jitter, blur, black ratio. Each works on the result of the one before, so reordering them
// changes the samples. Null means that there is nothing to show: glyph 0, an empty rendering, or a
// blur that left no black pixel.
boost::shared_ptr<BasicImage> SampleFromFontsExtractor::render_character_sample(
    std::uint32_t glyph, std::uint32_t points, bool bold, double angle, const WideString& font_key, double blur_sigma,
    double jitter_distance, double jitter_ratio, bool oblique, double black_ratio_factor) {
    if (glyph == 0) return nullptr;
    const boost::shared_ptr<FaceInfo> face = get_face(font_key, points);
    glyph_bitmap::load_glyph(face->face(), glyph);
    // FreeType keeps one glyph slot for each face and the next load overwrites it, so the slot is
    // rendered straight after loading.
    const glyph_bitmap::RenderedGlyph rendered(face->face()->glyph, glyph_bitmap::sample_matrix(angle, oblique));
    if (rendered.empty()) return nullptr;

    boost::shared_ptr<BasicImage> sample = rendered.image(resolution_);
    if (bold) sample->dilate_with_border();
    if (jitter_ratio != 0.0) jitter_pixels(*sample, static_cast<int>(jitter_distance), jitter_ratio);
    if (blur_sigma != 0.0) sample = blur_and_threshold(*sample, blur_sigma);

    // The sample is tested because the blur may have returned null.
    if (black_ratio_factor != 1.0 && sample) {
        // d runs from 0 to 0.99 and strength from 1 to 3. The factor lies between 1 and the
        // requested one: 0.8 gives 0.8 to 0.998, and 1.5 gives 1.0 to 1.495. Both draws advance
        // the extractor's engine, so their order affects repeatable results.
        const double d = (randomEngine_.next_15_bits() % 100) / 100.0;
        const int strength = static_cast<int>((randomEngine_.next_15_bits() % 3) + 1.0);
        const double factor = black_ratio_factor < 1.0 ? black_ratio_factor + (1.0 - black_ratio_factor) * d
                                                       : 1.0 + (black_ratio_factor - 1.0) * d;
        sample = adjust_black_ratio(*sample, factor, strength);
    }
    return sample;
}

boost::shared_ptr<BasicImage> SampleFromFontsExtractor::blur_and_threshold(const BasicImage& image, double sigma) {
    const KernelPair& kernels = blur_kernels(sigma);
    // The white margin gives strokes at the edge room to spread. Sigma 1.5 gives a pad of 4, so a
    // 20 by 30 image becomes 28 by 38, and the result keeps that larger size.
    const int pad = static_cast<int>(2.0 * sigma + 1.0);
    BasicImage padded(image.height() + 2 * pad, image.width() + 2 * pad, IMAGE_GRAY);
    padded.fill_white();
    for (int y = 0; y < image.height(); ++y) {
        unsigned char* row = padded.row(y + pad) + pad;
        // Binary images mark black with 1, gray ones with 0, so black pixels are carried over as 0
        // onto the white ground.
        for (int x = 0; x < image.width(); ++x)
            if (image.get_pixel(x, y) == 1) row[x] = 0;
    }
    BasicImage blurred(padded.height(), padded.width(), IMAGE_GRAY);
    blur_image(padded, blurred, kernels.first, 255);
    // The second pass writes back into padded, which therefore holds the final image from here on.
    blur_image(blurred, padded, kernels.second, 255);
    padded.threshold_to_binary(128);
    if (padded.count_black_pixels() == 0) return nullptr;
    return boost::make_shared<BasicImage>(padded);
}

}  // namespace common
