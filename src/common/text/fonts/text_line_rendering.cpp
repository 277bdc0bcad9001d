// SampleFromFontsExtractor: a laid-out glyph run drawn as one line of text.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <boost/make_shared.hpp>

#include "common/imageutils/degradations.h"
#include "common/imageutils/drawing.h"
#include "common/imageutils/stroke_shape.h"
#include "common/text/fonts/glyph_bitmap.h"
#include "common/text/fonts/sample_from_fonts_extractor.h"

namespace common {
namespace {

// Draws a laid-out glyph run as one line of text in a new binary image, either along a horizontal
// baseline or as a strip of turned glyphs. Both renderers size the image from font metrics first,
// then load, render and paste glyph by glyph while a pen moves along the line. The underline is
// drawn next, so that the shared finishing step degrades it together with the text. Start, end and
// box outputs are in the coordinates of the image before that step. Metrics in 1/64 pixel are cut
// to whole pixels toward zero, so -100 gives -1.
long whole(FT_Pos value) { return value / 64; }

// The font's underline in whole pixels: its position (negative below the baseline) and thickness.
struct Underline {
    long position;
    long thickness;
    // How far the underline reaches below the baseline, as the line renderers reserve it.
    float reach() const { return static_cast<float>(position) - static_cast<float>(thickness); }
};

Underline underline_of(FT_Face face) {
    // The font gives its underline in font units. The scale of the face's current size turns them
    // into 1/64 pixels, so the face must already be set to the point size being drawn.
    const FT_Fixed scale = face->size->metrics.y_scale;
    return Underline{whole(FT_MulFix(face->underline_position, scale)),
                     whole(FT_MulFix(face->underline_thickness, scale))};
}

void draw_underline(BasicImage& image, const Underline& underline, const double from[2], const double to[2]) {
    const double d = -static_cast<double>(underline.position);
    const double a[2] = {from[0], from[1] + d}, b[2] = {to[0], to[1] + d};
    draw_thick_line(image, a, b, 1, static_cast<int>(underline.thickness));
}

}  // namespace

boost::shared_ptr<BasicImage> SampleFromFontsExtractor::render_text_line(
    const GlyphRun& run, std::uint32_t points, bool bold, const WideString& font_key, double blur_sigma,
    int jitter_distance, double jitter_ratio, bool oblique, double black_ratio_factor, double black_ratio_blur_strength,
    int spacing, int space_repetition, bool underline, double start[2], double end[2], std::vector<ImageBox>& boxes,
    int direction) {
    if (run.glyphs.empty()) return nullptr;
    // The vertical path receives neither boxes nor space_repetition, so the caller's boxes keep
    // their old content.
    if (direction == 1 || direction == 3)
        return render_vertical_text_line(run, points, bold, font_key, blur_sigma, jitter_distance, jitter_ratio,
                                         oblique, black_ratio_factor, black_ratio_blur_strength, spacing, underline,
                                         start, end);

    const boost::shared_ptr<FaceInfo> face_info = get_face(font_key, points);
    const FT_Face face = face_info->face();
    const FontBox extent = glyph_run_box(run, points, font_key, spacing, true);
    double right = extent[0], left = extent[2];
    const double top = extent[1];
    double bottom = extent[3];
    // Slanted glyphs lean to the right past their upright extent, so half the width of an M is
    // added as room.
    if (oblique) {
        const FontBox m =
            glyph_run_box(layout_text(u"M", points, false, font_key, 1, 1), points, font_key, spacing, true);
        right += 0.5 * (m[0] - m[2]);
    }
    const Underline line_underline = underline_of(face);
    // y grows upward here, so the smaller value is the lower edge; the image gets taller only when
    // the underline reaches below the glyphs.
    if (underline) bottom = std::min(bottom, static_cast<double>(line_underline.reach()));

    const double height = top - bottom;
    double width = right - left;
    if (height <= 0.0 || width <= 0.0) return nullptr;
    double x0 = 0.0;
    // Ink left of the origin shifts the pen right: left -3 and right 40 give width 43 and a pen
    // starting at 3. Otherwise the gap before the ink is kept: left 2 and right 40 give width 40
    // and a pen starting at 0.
    if (left < 0.0) x0 = static_cast<int>(-left);
    else width += left;

    auto image = boost::make_shared<BasicImage>(static_cast<int>(height), static_cast<int>(width), IMAGE_BINARY);
    start[0] = 0.0;
    // The baseline is y = 0 and row 0 lies at the extent's top, so the baseline's row equals top.
    start[1] = top;
    bool unused_flag = false;
    const std::uint32_t space = find_glyph(u' ', points, font_key, false, true, unused_flag);
    boxes.clear();

    const FT_Matrix matrix = glyph_bitmap::sample_matrix(0.0, oblique);
    // This refers to the face's single glyph slot, which each load refills, so the values read
    // through it are those of the glyph loaded last.
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;
    const bool has_offsets = run.offsets.size() >= 2;
    std::size_t next_offsets = 0;
    int merge = 0;
    double pen = x0;
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
        const std::uint32_t glyph = run.glyphs[i];
        glyph_bitmap::load_glyph(face, glyph);
        FT_Vector kerning{0, 0};
        // Kerning moves the pen before the glyph's position is taken from it. The first glyph has
        // no predecessor, and a failed lookup leaves the pen alone.
        if (i > 0 && FT_Get_Kerning(face, run.glyphs[i - 1], glyph, FT_KERNING_DEFAULT, &kerning) == 0)
            pen += whole(kerning.x);
        const double p = pen;
        const glyph_bitmap::RenderedGlyph rendered(face->glyph, matrix);
        const double advance = whole(metrics.horiAdvance);

        if (glyph == space) {
            const double m = top + 0.5 * (top - bottom);
            const ImageBox box{p + advance + spacing, m, p, m};
            // merge counts how many more spaces may join the last box. With space_repetition 3,
            // the first space opens a box and the next two widen it; a fourth opens another. Other
            // glyphs reset the count, so the last box is a space's whenever it is positive.
            if (merge > 0) {
                ImageBox& last = boxes.back();
                last = ImageBox{std::max(last[0], box[0]), std::max(last[1], box[1]), std::min(last[2], box[2]),
                                std::min(last[3], box[3])};
            } else {
                boxes.push_back(box);
                merge = space_repetition;
            }
            --merge;
        } else {
            double ox = 0.0, oy = 0.0;
            // The offsets are x, y pairs taken in turn by glyphs other than the space; once they
            // run out, the offset is 0.
            if (has_offsets && 2 * next_offsets + 1 < run.offsets.size()) {
                ox = run.offsets[2 * next_offsets];
                oy = run.offsets[2 * next_offsets + 1];
                ++next_offsets;
            }
            const double x = whole(metrics.horiBearingX) + p + ox;
            // Aligns the bitmap by its bottom edge, so that a row count differing from the metric
            // height does not lift it off the baseline. With top 30, height and bearing 1280 and
            // 22 rows, the sum is -1408, or -22 pixels: y is 8 and the bitmap ends at row 30.
            const double y = top + oy + whole(metrics.height - 64 * rendered.rows() - metrics.horiBearingY);
            // A glyph without ink still gets a box, a single point, so boxes stay in step with the
            // run.
            ImageBox box{x + rendered.columns() / 2, y + rendered.rows() / 2, x + rendered.columns() / 2,
                         y + rendered.rows() / 2};
            if (!rendered.empty()) {
                const auto bitmap = rendered.image(resolution_);
                const double at[2] = {x, y};
                image->paste(*bitmap, at);
                if (bitmap->obtain_black_bounding_box(box.data()))
                    box = ImageBox{box[0] + x, box[1] + y, box[2] + x, box[3] + y};
            }
            boxes.push_back(box);
            merge = 0;
        }
        pen = p + advance + spacing;
    }
    end[0] = pen;
    end[1] = top;
    // The last box may extend past the image through its advance, so its right edge is held to the
    // last column. There is at least one box, because the run is not empty and its first glyph
    // adds one.
    boxes.back()[0] = std::min(boxes.back()[0], static_cast<double>(image->width() - 1));

    if (underline) draw_underline(*image, line_underline, start, end);
    return finish_line(image, bold, blur_sigma, jitter_distance, jitter_ratio, black_ratio_factor,
                       black_ratio_blur_strength);
}

boost::shared_ptr<BasicImage> SampleFromFontsExtractor::render_vertical_text_line(
    const GlyphRun& run, std::uint32_t points, bool bold, const WideString& font_key, double blur_sigma,
    int jitter_distance, double jitter_ratio, bool, double black_ratio_factor, double black_ratio_blur_strength,
    int spacing, bool underline, double start[2], double end[2]) {
    if (run.glyphs.empty()) return nullptr;
    const boost::shared_ptr<FaceInfo> face_info = get_face(font_key, points);
    const FT_Face face = face_info->face();
    const FT_Size_Metrics& size = face->size->metrics;
    const double length = static_cast<double>(run.glyphs.size()) * whole(size.height);
    const double advance = whole(size.max_advance);
    const Underline line_underline = underline_of(face);
    // A negative reach widens the strip: advance 40 and reach -4 give 44 rows.
    const double margin = underline && line_underline.reach() < 0.0f ? line_underline.reach() : 0.0;
    const double strip = advance - margin;
    if (strip <= 0.0 || length <= 0.0) return nullptr;

    auto image = boost::make_shared<BasicImage>(static_cast<int>(strip), static_cast<int>(length), IMAGE_BINARY);
    start[0] = 0.0;
    start[1] = advance;
    const double centre = 0.5 * strip;
    // The angle is in radians, about three quarters of a full turn.
    const FT_Matrix matrix = glyph_bitmap::sample_matrix(4.7123926, false);
    double pen = 0.0;
    for (const std::uint32_t glyph : run.glyphs) {
        glyph_bitmap::load_glyph(face, glyph);
        const glyph_bitmap::RenderedGlyph rendered(face->glyph, matrix);
        if (rendered.empty()) {
            pen += whole(face->glyph->metrics.height);
            continue;
        }
        // Once turned, the glyph's width runs down the rows. Dividing 1/64 pixels by 128 gives
        // half of it in pixels: width 1280 gives 10, so with centre 22 the glyph starts at row 12.
        const double at[2] = {pen, centre - static_cast<double>(face->glyph->metrics.width / 128)};
        image->paste(*rendered.image(resolution_), at);
        pen += whole(size.height) + spacing;
    }
    end[0] = pen;
    end[1] = centre;

    if (underline) {
        // end[1] holds the middle row, so the underline takes its row from start[1] at both ends
        // and stays level.
        const double along[2] = {end[0], start[1]};
        draw_underline(*image, line_underline, start, along);
    }
    return finish_line(image, bold, blur_sigma, jitter_distance, jitter_ratio, black_ratio_factor,
                       black_ratio_blur_strength);
}

boost::shared_ptr<BasicImage> SampleFromFontsExtractor::finish_line(boost::shared_ptr<BasicImage> image, bool bold,
                                                                    double blur_sigma, int jitter_distance,
                                                                    double jitter_ratio, double black_ratio_factor,
                                                                    double black_ratio_blur_strength) {
    // The order matters, as each step works on the result of the one before. A ratio or sigma of
    // exactly 0 and a factor of exactly 1 skip their steps.
    if (bold) image->dilate_with_border();
    if (jitter_ratio != 0.0) jitter_pixels(*image, jitter_distance, jitter_ratio);
    if (black_ratio_factor != 1.0)
        image = adjust_black_ratio(*image, black_ratio_factor, static_cast<int>(black_ratio_blur_strength));
    // Blurring comes last because it can return an empty pointer, which the other steps would
    // dereference.
    if (blur_sigma != 0.0) image = blur_and_threshold(*image, blur_sigma);
    return image;
}

}  // namespace common
