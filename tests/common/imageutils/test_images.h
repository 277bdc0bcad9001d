// Images for the toolkit tests: random binary, grey and colour images made from a seed (binary
// rows with random padding bits, so that an operation that reads or writes past a row's pixels
// shows it), and readers of an image's pixels and raw bytes.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/image/image.h"
#include "support/binary_pictures.h"
#include "support/shifted_binary.h"

namespace imageutils_test {

using test_support::from_strings;
using test_support::to_strings;

using common::BasicImage;

// Widths around the byte and word boundaries of packed rows.
inline const std::vector<int>& odd_widths() {
    static const std::vector<int> widths = {1, 5, 8, 9, 31, 33, 63, 64, 65, 100, 130};
    return widths;
}

// A binary image whose pixels are black with probability black_percent / 100; with dirty
// padding every bit after the last pixel of a row is random too.
inline BasicImage random_binary(int width, int height, unsigned seed, int black_percent = 30, bool dirty = true) {
    BasicImage image(height, width, common::IMAGE_BINARY);
    std::mt19937 generator(seed);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = image.row(y);
        for (int bit = 0; bit < 8 * image.bytes_per_line(); ++bit) {
            const bool pixel = bit < width;
            if (!pixel && !dirty) continue;
            if (static_cast<int>(generator() % 100) < black_percent)
                row[bit / 8] |= static_cast<unsigned char>(0x80 >> (bit % 8));
        }
    }
    return image;
}

// Grey or colour bytes drawn uniformly, or from {0, 255} and a few values between when
// few_values is set (so that equal bytes are common).
inline BasicImage random_bytes(common::ImageType type, int width, int height, unsigned seed, bool few_values = false) {
    BasicImage image(height, width, type);
    std::mt19937 generator(seed);
    const int bytes = type == common::IMAGE_RGB ? 3 * width : width;
    static const unsigned char few[] = {0, 0, 255, 255, 1, 128, 200};
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < bytes; ++i)
            image.row(y)[i] = few_values ? few[generator() % 7] : static_cast<unsigned char>(generator() & 0xFF);
    return image;
}

// A random image of any served type.
inline BasicImage random_image(common::ImageType type, int width, int height, unsigned seed) {
    return type == common::IMAGE_BINARY ? random_binary(width, height, seed) : random_bytes(type, width, height, seed);
}

// A grey picture: '#' 0 (black), '.' 255 (white), 'o' 128 (neither).
inline BasicImage grey_picture(const std::vector<std::string>& rows) {
    BasicImage image(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), common::IMAGE_GRAY);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            image.set_pixel(x, y, c == '#' ? 0 : c == '.' ? 255 : 128);
        }
    return image;
}

// Every pixel value, rows outer.
inline std::vector<unsigned> pixels_of(const common::Image& image) {
    std::vector<unsigned> values;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) values.push_back(image.get_pixel(x, y));
    return values;
}

// Every byte of the buffer, padding included.
inline std::vector<unsigned char> bytes_of(const BasicImage& image) {
    return std::vector<unsigned char>(image.data(), image.data() + image.size_in_bytes());
}

inline std::string type_name(common::ImageType type) {
    switch (type) {
        case common::IMAGE_BINARY: return "binary";
        case common::IMAGE_GRAY: return "grey";
        case common::IMAGE_RGB: return "colour";
        default: return "other";
    }
}

// A name for a test case from a double: "m2p5" for -2.5.
inline std::string number_name(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    for (char& c : s) c = c == '-' ? 'm' : c == '.' ? 'p' : c;
    return s;
}

}  // namespace imageutils_test
