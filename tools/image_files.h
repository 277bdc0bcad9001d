// Photos and pages as files: PNG and JPEG read into a raster the C interface can describe,
// and rasters written back as PNG or JPEG. The host program's only contact with image formats.
//
// Every failure (a path that is not a readable file, a format other than PNG or JPEG, a
// truncated or corrupt file, a picture too large) throws ImageFileError with a one-line text
// that names the file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <ovelin/api/ovelin.h>

namespace tool {

class ImageFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A raster in the library's layout: grey (1 channel) or colour (3, R G B) rows of width *
// channels bytes without padding, or binary rows of 1 bit a pixel (most significant bit
// first, a set bit black) padded to 4 bytes.
struct Raster {
    int width = 0;
    int height = 0;
    int channels = 1;
    bool binary = false;
    std::vector<unsigned char> pixels;

    static Raster grey(int width, int height);
    static Raster colour(int width, int height);
    static Raster bilevel(int width, int height);

    int row_bytes() const;
    // The record the flat functions take, describing this raster's buffer (valid while the
    // raster lives and keeps its size).
    ImageCApi record();
};

// The largest picture read: more pixels than this is refused as too large.
constexpr std::int64_t kMaximumPixels = std::int64_t{1} << 28;

// Reads a PNG (grey, grey with alpha, palette, colour, any bit depth; alpha is laid on white)
// or a baseline or progressive JPEG (grey or colour; CMYK refused). Grey files give a grey
// raster, all others colour. The format is told by the file's first bytes, not its name.
Raster read_image(const std::string& path);

// Writes the raster as PNG or JPEG (quality 92), chosen by the name's extension (.png, .jpg,
// .jpeg, in any case); binary rasters are written as grey pictures of black 0 and white 255.
void write_image(const std::string& path, const Raster& raster);

}  // namespace tool
