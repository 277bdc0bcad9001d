// Small synthetic pages with known answers for the binarization tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "common/image/image.h"

namespace test_pages {

// A grey text page: a background rising from 160 on the left to 220 on the right, and lines
// of dark (80) L-shaped glyphs, 3 pixels thick, covering about a tenth of the page.
struct StrokePage {
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;
    static constexpr int kStroke = 80;

    static bool on_stroke(int x, int y) {
        if (x < 40 || x >= 360 || y < 60 || y >= 240) return false;
        const int line_y = (y - 60) % 40;  // glyphs occupy rows 0..19 of each 40-row line
        const int cell_x = (x - 40) % 20;  // and columns 0..15 of each 20-column cell
        if (line_y >= 20 || cell_x >= 16) return false;
        return cell_x < 3 || line_y >= 17;
    }
    // Distance (in the max norm) of a pixel from the nearest stroke pixel, up to 10.
    static int distance_to_stroke(int x, int y) {
        int best = 10;
        for (int dy = -9; dy <= 9; ++dy)
            for (int dx = -9; dx <= 9; ++dx)
                if (on_stroke(x + dx, y + dy)) best = std::min(best, std::max(std::abs(dx), std::abs(dy)));
        return best;
    }
    static unsigned background(int x) { return 160u + static_cast<unsigned>(60 * x / (kWidth - 1)); }

    static common::BasicImage grey() {
        common::BasicImage page(kHeight, kWidth, common::IMAGE_GRAY);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) page.set_pixel(x, y, on_stroke(x, y) ? kStroke : background(x));
        return page;
    }
};

// Grey values from a fixed 32-bit generator, in [low, high].
inline common::BasicImage random_grey(int width, int height, unsigned low, unsigned high, std::uint32_t seed) {
    common::BasicImage page(height, width, common::IMAGE_GRAY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            page.set_pixel(x, y, low + (seed >> 8) % (high - low + 1));
        }
    return page;
}

inline bool black(const common::Image& binary, int x, int y) { return binary.get_pixel(x, y) != 0; }

// True when every bit past the width of every row is clear.
inline bool padding_clear(const common::BasicImage& binary) {
    for (int y = 0; y < binary.height(); ++y)
        for (int x = binary.width(); x < binary.bytes_per_line() * 8; ++x)
            if ((binary.row(y)[x / 8] >> (7 - x % 8)) & 1) return false;
    return true;
}

}  // namespace test_pages
