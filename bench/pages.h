// Synthetic pages shared by the benchmarks: an A4 page at 300 dpi (2480 x 3508) in the
// forms the engine meets, made deterministically so figures compare across runs.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "common/image/image.h"
#include "support/photographed_page.h"

namespace bench {

constexpr int kA4Width = 2480;
constexpr int kA4Height = 3508;

// Seconds a benchmark of a tenth of a second or more runs for, so that its figure rests on
// tens of iterations instead of one or two.
constexpr double kSlowMinTime = 2.0;

// Reports the page's pixels per second as the counter "pixels" (printed as a rate with its
// own prefix, "pixels=96.8M/s"), the figure every benchmark is read by.
inline void set_pixel_rate(benchmark::State& state, const common::Image& page) {
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(page.width()) * page.height(),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

// Deterministic 32-bit generator for page content.
inline std::uint32_t next_random(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A grey page: an uneven, slightly noisy background with dark glyph-sized blocks laid out
// in text lines.
inline common::BasicImage make_grey_text_page(int width = kA4Width, int height = kA4Height) {
    common::BasicImage page(height, width, common::IMAGE_GRAY);
    std::uint32_t state = 12345u;
    for (int y = 0; y < height; ++y) {
        unsigned char* row = page.row(y);
        for (int x = 0; x < width; ++x) {
            const int background = 200 + (40 * x) / width - (30 * y) / height;
            row[x] = static_cast<unsigned char>(background + static_cast<int>(next_random(state) % 9) - 4);
        }
    }
    const int line_pitch = 50, glyph_height = 28, glyph_width = 18, glyph_gap = 6;
    for (int top = 150; top + glyph_height < height - 150; top += line_pitch) {
        for (int left = 150; left + glyph_width < width - 150; left += glyph_width + glyph_gap) {
            if (next_random(state) % 7 == 0) continue;  // word gaps
            const int stroke = 3 + static_cast<int>(next_random(state) % 3);
            for (int y = top; y < top + glyph_height; ++y) {
                unsigned char* row = page.row(y);
                for (int x = left; x < left + glyph_width; ++x) {
                    const bool on_stroke = x < left + stroke || x >= left + glyph_width - stroke || y < top + stroke ||
                                           (y >= top + glyph_height / 2 && y < top + glyph_height / 2 + stroke);
                    if (on_stroke) row[x] = static_cast<unsigned char>(30 + next_random(state) % 30);
                }
            }
        }
    }
    return page;
}

// A colour page: the grey text page tinted differently in each channel, so that the three
// channels differ at every pixel.
inline common::BasicImage make_colour_text_page(int width = kA4Width, int height = kA4Height) {
    const common::BasicImage grey = make_grey_text_page(width, height);
    common::BasicImage page(height, width, common::IMAGE_RGB);
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = grey.row(y);
        unsigned char* out = page.row(y);
        for (int x = 0; x < width; ++x) {
            out[3 * x] = in[x];
            out[3 * x + 1] = static_cast<unsigned char>(in[x] * 7 / 8);
            out[3 * x + 2] = static_cast<unsigned char>(in[x] / 2 + 64);
        }
    }
    return page;
}

// A binary page: the grey text page thresholded at 128.
inline common::BasicImage make_binary_text_page(int width = kA4Width, int height = kA4Height) {
    common::BasicImage page = make_grey_text_page(width, height);
    page.threshold_to_binary(128);
    return page;
}

// The working size of the corner searches: photos are brought to at most 1500 pixels a side.
constexpr int kWorkingWidth = 1500;
constexpr int kWorkingHeight = 1125;

// A photographed page at the working size: a page of text tilted by 12 degrees and seen at a
// slant on a textured ground, blurred and noisy (tests/support/photographed_page.h). Rendered
// once.
inline const common::BasicImage& photographed_working_page() {
    static const photographed_page::Photo photo([] {
        photographed_page::Settings settings;
        settings.width = kWorkingWidth;
        settings.height = kWorkingHeight;
        settings.corners = photographed_page::tilted_corners(760.0, 555.0, 720.0, 900.0, 12.0, 0.1);
        return settings;
    }());
    return photo.image();
}

}  // namespace bench
