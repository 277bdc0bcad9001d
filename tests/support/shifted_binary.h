// A foreign image implementation for tests: binary rows that begin at a bit offset within
// their first byte. By default every bit outside the pixels is set, so that a reader that
// ignores the offset or reads past the row's pixels shows it, and pixel (x, y) is black when
// (x + y) % 3 == 0; the pixels may also be those of another image, or the rows given byte
// for byte.
#pragma once

#include <cstddef>
#include <vector>

#include "common/image/image.h"

namespace test_support {

class ShiftedBinary : public common::Image {
public:
    ShiftedBinary(int width, int height, int offset) : width_(width), height_(height), offset_(offset) {
        stride_ = ((offset + width + 31) / 32) * 4;
        bits_.assign(static_cast<std::size_t>(stride_) * height, 0xFF);  // junk outside the pixels
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) put(x, y, (x + y) % 3 == 0);
    }
    // The pixels of another binary image, at the given bit offset.
    ShiftedBinary(const common::Image& pixels, int offset) : ShiftedBinary(pixels.width(), pixels.height(), offset) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) put(x, y, pixels.get_pixel(x, y) != 0);
    }
    // Rows of stride bytes taken as they stand from bytes (height x stride of them).
    ShiftedBinary(int width, int height, int offset, int stride, const std::vector<unsigned char>& bytes)
        : width_(width), height_(height), offset_(offset), stride_(stride), bits_(bytes) {}
    int height() const override { return height_; }
    int width() const override { return width_; }
    int bytes_per_line() const override { return stride_; }
    int x_resolution() const override { return 200; }
    int y_resolution() const override { return 150; }
    common::ImageType image_type() const override { return common::IMAGE_BINARY; }
    unsigned char* row(int y) const override { return const_cast<unsigned char*>(bits_.data()) + stride_ * y; }
    int bit_offset() const override { return offset_; }
    unsigned int get_pixel(int x, int y) const override {
        const int bit = offset_ + x;
        return (row(y)[bit / 8] >> (7 - bit % 8)) & 1u;
    }
    void set_pixel(int x, int y, unsigned int v) override { put(x, y, v != 0); }

private:
    void put(int x, int y, bool black) {
        const int bit = offset_ + x;
        unsigned char& byte = bits_[static_cast<std::size_t>(stride_) * y + bit / 8];
        const unsigned char mask = static_cast<unsigned char>(0x80 >> (bit % 8));
        byte = black ? (byte | mask) : (byte & ~mask);
    }
    int width_, height_, offset_, stride_;
    std::vector<unsigned char> bits_;
};

}  // namespace test_support
