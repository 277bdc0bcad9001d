// Binary pages of filled rectangles for the large-blob tests, and point sets to compare
// extracted pixels with.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "common/image/image.h"

namespace blob_pictures {

// Inclusive pixel rectangle.
struct Rect {
    int left, top, right, bottom;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

inline common::BasicImage page_of(int width, int height, const std::vector<Rect>& rects) {
    common::BasicImage page(height, width, common::IMAGE_BINARY);
    for (const Rect& r : rects)
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) page.set_pixel(x, y, 1);
    return page;
}

using PointSet = std::set<std::pair<int, int>>;

inline PointSet point_set(const std::vector<int>& xs, const std::vector<int>& ys) {
    PointSet points;
    for (std::size_t k = 0; k < xs.size(); ++k) points.insert({xs[k], ys[k]});
    return points;
}

// Every pixel of the rectangle, or only those on its rim.
inline PointSet pixels_of(const Rect& r, bool rim_only) {
    PointSet points;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (!rim_only || x == r.left || x == r.right || y == r.top || y == r.bottom) points.insert({x, y});
    return points;
}

inline PointSet united(const std::vector<PointSet>& sets) {
    PointSet all;
    for (const PointSet& s : sets) all.insert(s.begin(), s.end());
    return all;
}

}  // namespace blob_pictures
