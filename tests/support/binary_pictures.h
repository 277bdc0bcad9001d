// Binary images written as pictures for tests: one string a row, '#' black and '.' white.
#pragma once

#include <string>
#include <vector>

#include "common/image/image.h"

namespace test_support {

// The first row sets the width: longer rows are cut to it, and none may be shorter, as characters
// are indexed unchecked. No rows ask for a 0 x 0 image.
inline common::BasicImage from_strings(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height == 0 ? 0 : static_cast<int>(rows[0].size());
    common::BasicImage image(height, width, common::IMAGE_BINARY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.set_pixel(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#');
    return image;
}

// Any nonzero pixel becomes '#', not just 1; an image of zero height gives an empty vector.
inline std::vector<std::string> to_strings(const common::Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) row += image.get_pixel(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace test_support
