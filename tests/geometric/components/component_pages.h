// Pages for the component tests: drawn as text ('#' black), or random with set padding bits,
// and a plain flood-fill labelling to compare the calculator with.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "common/image/image.h"

namespace component_pages {

using Art = std::vector<std::string>;

// Binary page of the art; padding bits set when asked, to show they are never read as pixels.
inline common::BasicImage binary_page(const Art& art, bool set_padding = false) {
    const int height = static_cast<int>(art.size());
    const int width = height == 0 ? 0 : static_cast<int>(art[0].size());
    common::BasicImage page(height, width, common::IMAGE_BINARY);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = page.row(y);
        for (int x = 0; x < page.bytes_per_line() * 8; ++x) {
            const bool black = x < width ? art[y][x] == '#' : set_padding;
            if (black) row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return page;
}

// Grey page of the art: '#' 0, anything else 255.
inline common::BasicImage grey_page(const Art& art) {
    const int height = static_cast<int>(art.size());
    const int width = height == 0 ? 0 : static_cast<int>(art[0].size());
    common::BasicImage page(height, width, common::IMAGE_GRAY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) page.row(y)[x] = art[y][x] == '#' ? 0 : 255;
    return page;
}

// Random art of the given size and black share (in percent).
inline Art random_art(std::mt19937& random, int width, int height, int percent) {
    Art art(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    std::uniform_int_distribution<int> draw(0, 99);
    for (std::string& row : art)
        for (char& c : row) c = draw(random) < percent ? '#' : '.';
    return art;
}

// One blob of the reference labelling: pixel count and box (maxX, maxY, minX, minY).
using BlobSummary = std::tuple<int, int, int, int, int>;

// Labels art by flood fill: label[y][x] is 0 for white, else 1 + the blob's index in the order
// of the blobs' first pixels in row-major order.
inline std::vector<std::vector<int>> flood_fill_labels(const Art& art, bool eight, int& count) {
    const int height = static_cast<int>(art.size());
    const int width = height == 0 ? 0 : static_cast<int>(art[0].size());
    std::vector<std::vector<int>> label(static_cast<std::size_t>(height),
                                        std::vector<int>(static_cast<std::size_t>(width), 0));
    count = 0;
    for (int y0 = 0; y0 < height; ++y0) {
        for (int x0 = 0; x0 < width; ++x0) {
            if (art[y0][x0] != '#' || label[y0][x0] != 0) continue;
            ++count;
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            label[y0][x0] = count;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (dx == 0 && dy == 0) continue;
                        if (!eight && dx != 0 && dy != 0) continue;
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        if (art[ny][nx] != '#' || label[ny][nx] != 0) continue;
                        label[ny][nx] = count;
                        stack.emplace_back(nx, ny);
                    }
                }
            }
        }
    }
    return label;
}

// The reference blobs, sorted.
inline std::vector<BlobSummary> flood_fill_blobs(const Art& art, bool eight) {
    int count = 0;
    const auto label = flood_fill_labels(art, eight, count);
    std::vector<BlobSummary> blobs(static_cast<std::size_t>(count), BlobSummary{0, -1, -1, 1 << 30, 1 << 30});
    for (std::size_t y = 0; y < label.size(); ++y) {
        for (std::size_t x = 0; x < label[y].size(); ++x) {
            if (label[y][x] == 0) continue;
            auto& [pixels, max_x, max_y, min_x, min_y] = blobs[static_cast<std::size_t>(label[y][x] - 1)];
            ++pixels;
            max_x = std::max(max_x, static_cast<int>(x));
            max_y = std::max(max_y, static_cast<int>(y));
            min_x = std::min(min_x, static_cast<int>(x));
            min_y = std::min(min_y, static_cast<int>(y));
        }
    }
    std::sort(blobs.begin(), blobs.end());
    return blobs;
}

}  // namespace component_pages
