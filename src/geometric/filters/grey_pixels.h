// The pixels of a grey image as one buffer of width * height bytes, row after row, for the
// buffer-level filters and the edge detector.
//
// Borrowed from the image when its rows already lie that way (every BasicImage does),
// copied otherwise. The image must outlive the view and stay unchanged while it is used.
#pragma once

#include <vector>

#include "common/image/image.h"

namespace geometric {

class GreyPixels {
public:
    // The image must be grey with a positive width and height.
    explicit GreyPixels(const common::Image& grey);
    GreyPixels(const GreyPixels&) = delete;
    GreyPixels& operator=(const GreyPixels&) = delete;

    const unsigned char* data() const { return data_; }

private:
    std::vector<unsigned char> copy_;
    const unsigned char* data_;
};

}  // namespace geometric
