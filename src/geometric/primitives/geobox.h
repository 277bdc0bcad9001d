// Axis-aligned boxes with inclusive bounds: Geobox<int>.
//
// Bounding boxes of blobs, runs and text lines. The fields run maxX_, maxY_, minX_, minY_;
// a default box (-1000, -1000, 100000, 100000) is empty, and the first point given to reset
// makes it that point's one-pixel box.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

template <typename T>
class OVELIN_API Geobox {
public:
    T maxX_;
    T maxY_;
    T minX_;
    T minY_;

    Geobox() : maxX_(-1000), maxY_(-1000), minX_(100000), minY_(100000) {}
    Geobox(T max_x, T max_y, T min_x, T min_y) : maxX_(max_x), maxY_(max_y), minX_(min_x), minY_(min_y) {}
    Geobox(const Geobox&) = default;
    Geobox& operator=(const Geobox&) = default;
    ~Geobox() = default;

    T height() const { return maxY_ - minY_ + 1; }
    T width() const { return maxX_ - minX_ + 1; }

    // height * width, saturated to the range of T (the default box's product does not fit).
    T area() const {
        const Wide product = static_cast<Wide>(height()) * static_cast<Wide>(width());
        const Wide low = static_cast<Wide>(std::numeric_limits<T>::lowest());
        const Wide high = static_cast<Wide>(std::numeric_limits<T>::max());
        return static_cast<T>(std::min(std::max(product, low), high));
    }

    // sqrt(w * w + h * h): the sum of squares in a wide type, converted to float, rooted in
    // double, rounded to float and truncated.
    T diagonal() const {
        const Wide w = static_cast<Wide>(width());
        const Wide h = static_cast<Wide>(height());
        const float squares = static_cast<float>(w * w + h * h);
        return static_cast<T>(static_cast<float>(std::sqrt(static_cast<double>(squares))));
    }

    // True unless other lies wholly to one side; touching boxes intersect.
    bool intersect(const Geobox& other) const {
        return !(minX_ > other.maxX_ || maxX_ < other.minX_ || minY_ > other.maxY_ || maxY_ < other.minY_);
    }

    // True when other lies inside this box, edges included.
    bool contain(const Geobox& other) const {
        return other.minX_ >= minX_ && other.minX_ <= maxX_ && other.maxX_ >= minX_ && other.maxX_ <= maxX_ &&
               other.minY_ >= minY_ && other.minY_ <= maxY_ && other.maxY_ >= minY_ && other.maxY_ <= maxY_;
    }

    // Becomes the right-hand neighbour of width distance + 1, sharing the old right column.
    Geobox& move_right(T distance) {
        minX_ = maxX_;
        maxX_ = maxX_ + distance;
        return *this;
    }

    // Grows the box to include point.
    void reset(const Geocoordinate<T>& point) {
        minX_ = std::min(minX_, point.x);
        minY_ = std::min(minY_, point.y);
        maxX_ = std::max(maxX_, point.x);
        maxY_ = std::max(maxY_, point.y);
    }

private:
    using Wide = std::conditional_t<std::is_integral_v<T>, std::int64_t, double>;
};

}  // namespace geometric
