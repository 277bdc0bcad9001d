// Pages for the page-analysis tests: binary pages of black rectangles, their blobs as text
// blobs, and text blobs made from boxes alone (for the selections that read only boxes and
// counts).
#pragma once

#include <list>
#include <vector>

#include "common/image/image.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/components/text_blob.h"

namespace blob_pages {

// Columns x0 .. x0 + w - 1, rows y0 .. y0 + h - 1.
struct Rect {
    int x0, y0, w, h;
};

inline void fill(common::BasicImage& page, const Rect& r, unsigned value = 1) {
    for (int y = r.y0; y < r.y0 + r.h; ++y)
        for (int x = r.x0; x < r.x0 + r.w; ++x) page.set_pixel(x, y, value);
}

inline common::BasicImage binary_with(int width, int height, const std::vector<Rect>& rects) {
    common::BasicImage page(height, width, common::IMAGE_BINARY);
    for (const Rect& r : rects) fill(page, r);
    return page;
}

// Every blob of the page as a text blob, in the calculator's order.
inline std::list<geometric::TextBlob> blobs_of(geometric::ConnectedComponentCalculator& calculator,
                                               const common::BasicImage& page) {
    calculator.formulate_connected_components(page);
    std::list<geometric::TextBlob> blobs;
    for (auto it = calculator.begin(); it != calculator.end(); ++it)
        blobs.emplace_back(it->get_bounding_box(), it->count_pixel(), &*it);
    return blobs;
}

// An 'H' of height g: two stems and a bar, strokes max(2, g / 6) thick, g * 2 / 3 wide; one
// blob whose box is exactly g high and g * 2 / 3 wide. value is the pixel value to draw.
inline void draw_glyph(common::BasicImage& page, int x, int y, int g, unsigned value = 1) {
    const int w = g * 2 / 3;
    const int stroke = g / 6 > 2 ? g / 6 : 2;
    fill(page, Rect{x, y, stroke, g}, value);
    fill(page, Rect{x + w - stroke, y, stroke, g}, value);
    fill(page, Rect{x, y + (g - stroke) / 2, w, stroke}, value);
}

// Lines of glyphs of height g from (x0, y0): `columns` glyphs a line, g / 2 + 4 pixels apart
// (still apart after two 3 x 3 dilations), lines g / 2 + 4 pixels apart. Returns the
// glyphs' boxes in drawing order.
inline std::vector<Rect> draw_text_block(common::BasicImage& page, int x0, int y0, int g, int columns, int lines,
                                         unsigned value = 1) {
    std::vector<Rect> boxes;
    const int w = g * 2 / 3;
    const int gap = g / 2 + 4;
    for (int line = 0; line < lines; ++line)
        for (int column = 0; column < columns; ++column) {
            const int x = x0 + column * (w + gap);
            const int y = y0 + line * (g + gap);
            draw_glyph(page, x, y, g, value);
            boxes.push_back(Rect{x, y, w, g});
        }
    return boxes;
}

// A blob without a component: a box (maxX_, maxY_, minX_, minY_) and a pixel count.
inline geometric::TextBlob box_blob(int min_x, int min_y, int max_x, int max_y, unsigned pixels) {
    return geometric::TextBlob(geometric::Geobox<int>(max_x, max_y, min_x, min_y), pixels, nullptr);
}

}  // namespace blob_pages
