// geometric::Image<T>: the plain matrix of local statistics (means, deviations, thresholds)
// that the textbook and multi-scale binarizations fill, width x height values row after row.
//
// Its values are allocated zero-filled through the library's operator new[] (the allocation
// hooks); it remembers the window of the statistics that fill it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace geometric {

template <typename T>
class Image {
public:
    // A zero-filled, owning matrix. Throws std::bad_alloc when the values cannot be allocated.
    Image(int width, int height, int windowWidth, int windowHeight)
        : ownsData_(true),
          data_(new T[static_cast<std::size_t>(width > 0 ? width : 0) *
                      static_cast<std::size_t>(height > 0 ? height : 0)]()),
          width_(width),
          height_(height),
          windowWidth_(windowWidth),
          windowHeight_(windowHeight) {}
    ~Image() {
        if (ownsData_) delete[] data_;
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int window_width() const { return windowWidth_; }
    int window_height() const { return windowHeight_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* row(int y) { return data_ + static_cast<std::ptrdiff_t>(y) * width_; }
    const T* row(int y) const { return data_ + static_cast<std::ptrdiff_t>(y) * width_; }
    T& at(int x, int y) { return row(y)[x]; }
    const T& at(int x, int y) const { return row(y)[x]; }

private:
    bool ownsData_;
    T* data_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t windowWidth_;
    std::int32_t windowHeight_;
};

}  // namespace geometric
