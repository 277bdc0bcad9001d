// Grey pages for the quality tests: white paper (255) with "H" glyphs whose ink is flat (one
// grey level, text that two levels describe) or two-level (the upper half at one level, the
// lower half at another, which no single ink level describes), and the page's binarization
// by hand (every pixel darker than the paper black).
#pragma once

#include <vector>

#include "common/image/image.h"

namespace quality_pages {

// Columns x0 .. x0 + w - 1, rows y0 .. y0 + h - 1.
struct Rect {
    int x0, y0, w, h;
};

// The ink of a glyph: rows above its middle at upper, the others at lower.
struct Ink {
    unsigned upper, lower;
};
constexpr Ink kFlat{0, 0};
constexpr Ink kTwoLevel{0, 150};

inline common::BasicImage white_page(int width, int height) {
    common::BasicImage page(height, width, common::IMAGE_GRAY);
    page.fill_white();
    return page;
}

inline void fill(common::BasicImage& page, const Rect& r, unsigned value) {
    for (int y = r.y0; y < r.y0 + r.h; ++y)
        for (int x = r.x0; x < r.x0 + r.w; ++x) page.set_pixel(x, y, value);
}

// An 'H' of height g at (x, y): two stems and a bar, strokes max(2, g / 6) thick (thinner
// than the solid-black erosion), g * 2 / 3 wide; one blob with a box of exactly that size.
inline Rect draw_glyph(common::BasicImage& page, int x, int y, int g, Ink ink) {
    const int w = g * 2 / 3;
    const int stroke = g / 6 > 2 ? g / 6 : 2;
    const Rect parts[3] = {{x, y, stroke, g}, {x + w - stroke, y, stroke, g}, {x, y + (g - stroke) / 2, w, stroke}};
    for (const Rect& r : parts)
        for (int py = r.y0; py < r.y0 + r.h; ++py)
            for (int px = r.x0; px < r.x0 + r.w; ++px) page.set_pixel(px, py, py < y + g / 2 ? ink.upper : ink.lower);
    return Rect{x, y, w, g};
}

// count glyphs of height g in a row from (x0, y0), g apart; returns their boxes.
inline std::vector<Rect> draw_row(common::BasicImage& page, int x0, int y0, int g, int count, Ink ink) {
    std::vector<Rect> boxes;
    for (int i = 0; i < count; ++i) boxes.push_back(draw_glyph(page, x0 + i * (g * 2 / 3 + g), y0, g, ink));
    return boxes;
}

// Black wherever the grey page is darker than the paper.
inline common::BasicImage binary_of(const common::BasicImage& grey) {
    common::BasicImage binary(grey.height(), grey.width(), common::IMAGE_BINARY);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.get_pixel(x, y) != 255) binary.set_pixel(x, y, 1);
    return binary;
}

}  // namespace quality_pages
