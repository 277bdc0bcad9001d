// SampleFromFontsExtractor: glyph runs and characters measured before, or instead of, rendering.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <boost/make_shared.hpp>

#include "common/imageutils/drawing.h"
#include "common/text/fonts/glyph_bitmap.h"
#include "common/text/fonts/sample_from_fonts_extractor.h"

namespace common {
namespace {

// Whole pixels of a 26.6 value.
long whole(FT_Pos value) { return value / 64; }

// The pixel offsets of glyph i, when the run has them.
bool offsets_of(const GlyphRun& run, std::size_t i, double& x, double& y) {
    if (2 * i + 1 >= run.offsets.size()) {
        x = y = 0.0;
        return false;
    }
    x = run.offsets[2 * i];
    y = run.offsets[2 * i + 1];
    return true;
}

}  // namespace

// Works in whole pixels with y up from the baseline and x from the first pen position; the box is
// right, top, left, bottom. Middle glyphs move the pen and stretch top and bottom, while right
// comes from the first and last glyph alone.
SampleFromFontsExtractor::FontBox SampleFromFontsExtractor::glyph_run_box(const GlyphRun& run, std::uint32_t points,
                                                                          const WideString& font_key, int spacing,
                                                                          bool advance_extent) {
    const std::size_t count = run.glyphs.size();
    if (count == 0) return FontBox{0.0, 0.0, 0.0, 0.0};
    const FT_Face face = get_face(font_key, points)->face();
    // Refers to the face's single slot, so each load_glyph below changes what metrics reads.
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;

    glyph_bitmap::load_glyph(face, run.glyphs[0]);
    double left = whole(metrics.horiBearingX);
    double pen = whole(metrics.horiAdvance) + spacing;
    double top = whole(metrics.horiBearingY);
    double bottom = whole(metrics.horiBearingY - metrics.height);
    const double first_ink_right = whole(metrics.horiBearingX + metrics.width);
    double right = advance_extent ? pen : first_ink_right;
    double x = 0.0, y = 0.0;
    if (offsets_of(run, 0, x, y)) left += x, right += x, top += y, bottom += y;

    if (count == 1) {
        right = advance_extent ? std::max(right, first_ink_right) : first_ink_right;
        return FontBox{right, top, left, bottom};
    }

    bool only_zero_advances = true;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        glyph_bitmap::load_glyph(face, run.glyphs[i]);
        const bool has_offsets = offsets_of(run, i, x, y);
        // A glyph without advance adds no spacing either: 640 units and spacing 2 move the pen by
        // 12 pixels, 0 units by none.
        if (metrics.horiAdvance > 0) {
            pen += whole(metrics.horiAdvance) + spacing;
            only_zero_advances = false;
        } else if (only_zero_advances && has_offsets) {
            // While no middle glyph has advanced, a glyph placed by offsets, such as a mark, can
            // still reach left of the first one's ink. Once the pen has moved on, left is no
            // longer tested.
            left = std::min(left, whole(metrics.horiBearingX) + x + pen);
        }
        top = std::max(top, whole(metrics.horiBearingY) + y);
        bottom = std::min(bottom, whole(metrics.horiBearingY - metrics.height) + y);
    }

    glyph_bitmap::load_glyph(face, run.glyphs[count - 1]);
    const bool last_has_offsets = run.offsets.size() == 2 * count;
    if (last_has_offsets) {
        offsets_of(run, count - 1, x, y);
    } else {
        x = y = 0.0;
    }
    if (only_zero_advances && metrics.horiAdvance == 0 && last_has_offsets)
        left = std::min(left, whole(metrics.horiBearingX) + x + pen);
    // No spacing follows the last glyph: with advance_extent, two glyphs of advance 10 and spacing
    // 2 put the pen at 12 and right at 22.
    const double extent = advance_extent ? whole(metrics.horiAdvance) : whole(metrics.horiBearingX + metrics.width);
    right = std::max(right, extent + x + pen);
    top = std::max(top, whole(metrics.horiBearingY) + y);
    bottom = std::min(bottom, whole(metrics.horiBearingY - metrics.height) + y);
    return FontBox{right, top, left, bottom};
}

// Measures in two passes. The first finds the extents from a pen at 0; the second needs them to
// place each box in image coordinates, x from the left edge and y down from the top. Each box is
// right, bottom, left, top. For an empty run the output arguments keep the caller's values.
std::vector<SampleFromFontsExtractor::ImageBox> SampleFromFontsExtractor::measure_glyph_run(
    const std::vector<std::uint32_t>& glyphs, std::uint32_t points, const WideString& font_key, double blur_sigma,
    bool oblique, int spacing, double origin[2], double end[2], double& height, double& width) {
    std::vector<ImageBox> boxes;
    if (glyphs.empty()) return boxes;
    const FT_Face face = get_face(font_key, points)->face();
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;

    // Starting at 0 keeps the pen origin inside the extents, even if the ink lies to one side of
    // it.
    double pen = 0.0, right = 0.0, left = 0.0, top = 0.0, bottom = 0.0;
    for (const std::uint32_t glyph : glyphs) {
        glyph_bitmap::load_glyph(face, glyph);
        right = std::max(right, whole(metrics.width) + whole(metrics.horiBearingX) + pen);
        left = std::min(left, whole(metrics.horiBearingX) + pen);
        top = std::max(top, static_cast<double>(whole(metrics.horiBearingY)));
        // Truncates each value before subtracting, unlike glyph_run_box: a bearing of 100 and a
        // height of 130 units give 1 - 2 = -1 here, and -30 / 64 = 0 there.
        bottom = std::min(bottom, static_cast<double>(whole(metrics.horiBearingY) - whole(metrics.height)));
        pen += whole(metrics.horiAdvance) + spacing;
    }
    height = top - bottom;
    width = right - left;
    // Shifts the leftmost ink to column 0: a left of -2 starts the pen at 2. The baseline lies top
    // pixels below the upper edge.
    origin[0] = -left;
    origin[1] = top;

    const FT_Matrix matrix = glyph_bitmap::sample_matrix(0.0, oblique);
    pen = -left;
    boxes.reserve(glyphs.size());
    for (const std::uint32_t glyph : glyphs) {
        glyph_bitmap::load_glyph(face, glyph);
        const glyph_bitmap::RenderedGlyph rendered(face->glyph, matrix);
        const double advance = whole(metrics.horiAdvance);
        const double box_left = whole(metrics.horiBearingX) + pen;
        // Anchors the box at the bottom given by the metrics. With top 12, height 640 and bearing
        // 512 units, 10 rows give 12 - 8 = 4 to 14; a bitmap of 11 rows gives 3 to 14.
        double box_top = top + whole(metrics.height - 64 * rendered.rows() - metrics.horiBearingY);
        const double box_right = rendered.columns() > 0 ? box_left + rendered.columns() : box_left + advance;
        double box_bottom = box_top + rendered.rows();
        // A glyph without ink, such as a space, gets a square box standing on the baseline: with
        // advance 5 it is 5 wide and 5 high.
        if (rendered.rows() == 0) box_top -= advance;
        boxes.push_back(ImageBox{box_right, box_bottom, box_left, box_top});
        pen += advance + spacing;
    }
    end[0] = pen;
    end[1] = top;

    if (blur_sigma != 0.0) {
        // A sigma of 1.5 gives a margin of 4: the box edges move by 4, and both dimensions grow by
        // 8.
        const int pad = static_cast<int>(2.0 * blur_sigma + 1.0);
        for (ImageBox& box : boxes)
            for (double& value : box) value += pad;
        height += 2 * pad;
        width += 2 * pad;
    }
    return boxes;
}

SampleFromFontsExtractor::FontBox SampleFromFontsExtractor::glyph_run_line_box(const GlyphRun& run,
                                                                               std::uint32_t points,
                                                                               const WideString& font_key) {
    // Uses the size's own metrics, so no glyph is loaded: 3 glyphs at a line height of 50 with a
    // largest advance of 60 give 150, 60, 0, 0.
    const FT_Size_Metrics& size = get_face(font_key, points)->face()->size->metrics;
    return FontBox{static_cast<double>(run.glyphs.size()) * whole(size.height),
                   static_cast<double>(whole(size.max_advance)), 0.0, 0.0};
}

std::uint32_t SampleFromFontsExtractor::character_metrics(WideChar c, std::uint32_t points, const WideString& font_key,
                                                          FontBox& box, double& horizontal_advance,
                                                          double& vertical_advance, bool lenient, bool horizontal) {
    const std::uint32_t glyph = pick_glyph(c, font_key, horizontal, lenient);
    // The index picked at 10 points holds for other sizes of the face too. On 0 the output
    // arguments stay as they were.
    if (glyph == 0) return 0;
    const FT_Face face = get_face(font_key, points)->face();
    glyph_bitmap::load_glyph(face, glyph);
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    // Keeps the fraction, unlike the run measurements: 100 units are 1.5625 pixels.
    const auto pixels = [](FT_Pos value) { return static_cast<double>(value) * 0.015625; };
    // Horizontal boxes count y up from the baseline, vertical ones down from the origin, so the
    // second value is the top edge in one and the lower edge in the other.
    if (horizontal)
        box = FontBox{pixels(m.horiBearingX + m.width), pixels(m.horiBearingY), pixels(m.horiBearingX),
                      pixels(m.horiBearingY - m.height)};
    else
        box = FontBox{pixels(m.vertBearingX + m.width), pixels(m.vertBearingY + m.height), pixels(m.vertBearingX),
                      pixels(m.vertBearingY)};
    horizontal_advance = pixels(m.horiAdvance);
    vertical_advance = pixels(m.vertAdvance);
    return glyph;
}

boost::shared_ptr<BasicImage> SampleFromFontsExtractor::character_metrics_and_sample(
    WideChar c, std::uint32_t points, const WideString& font_key, FontBox& box, double& horizontal_advance,
    double& vertical_advance, bool lenient, bool horizontal, bool bold) {
    const std::uint32_t glyph =
        character_metrics(c, points, font_key, box, horizontal_advance, vertical_advance, lenient, horizontal);
    if (glyph == 0) return nullptr;
    return render_character_sample(glyph, points, bold, 0.0, font_key, 0.0, 0.0, 0.0, false, 1.0);
}

boost::shared_ptr<BasicImage> SampleFromFontsExtractor::character_box_image(WideChar c, std::uint32_t points,
                                                                            const WideString& font_key, bool lenient) {
    FontBox box{};
    double horizontal_advance = 0.0, vertical_advance = 0.0;
    const auto sample = character_metrics_and_sample(c, points, font_key, box, horizontal_advance, vertical_advance,
                                                     lenient, true, false);
    if (!sample) return nullptr;
    // Widens the box to take in the origin, so that both axes lie within the image.
    const double x_max = std::max(box[0], 0.0), y_max = std::max(box[1], 0.0);
    const double x_min = std::min(box[2], 0.0), y_min = std::min(box[3], 0.0);
    const double w = x_max - x_min, h = y_max - y_min;
    // The extra pixel leaves room for a line at the far edge: a height of 12 needs rows 0 to 12,
    // so 13.
    auto image = boost::make_shared<BasicImage>(static_cast<int>(h + 1.0), static_cast<int>(w + 1.0), IMAGE_BINARY);
    // Flips y, since the box counts upwards and the image downwards.
    const double at[2] = {box[2] - x_min, y_max - box[1]};
    image->paste(*sample, at);
    const double axis_top[2] = {-x_min, 0.0}, axis_bottom[2] = {-x_min, h};
    const double baseline_left[2] = {0.0, y_max}, baseline_right[2] = {w, y_max};
    draw_line(*image, axis_top, axis_bottom, 1);
    draw_line(*image, baseline_left, baseline_right, 1);
    return image;
}

}  // namespace common
