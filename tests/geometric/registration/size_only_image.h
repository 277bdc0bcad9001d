// An image that has a size and nothing else, for the tests of operations that read no
// pixel: pages of any size cost no memory.
#pragma once

#include "common/image/image.h"

namespace size_only {

class SizeOnlyImage : public common::Image {
public:
    SizeOnlyImage(int width, int height) : width_(width), height_(height) {}
    int height() const override { return height_; }
    int width() const override { return width_; }
    int bytes_per_line() const override { return 0; }
    int x_resolution() const override { return 300; }
    int y_resolution() const override { return 300; }
    common::ImageType image_type() const override { return common::IMAGE_GRAY; }
    unsigned char* row(int) const override { return nullptr; }
    unsigned int get_pixel(int, int) const override { return 0; }
    void set_pixel(int, int, unsigned int) override {}

private:
    int width_, height_;
};

}  // namespace size_only
