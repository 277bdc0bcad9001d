// Pages for the page-analysis tests: binary pages of black rectangles, their blobs as text
// blobs, and text blobs made from boxes alone (for the selections that read only boxes and
// counts).
#pragma once

#include <list>
#include <vector>

#include "common/image/image.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/pageanalysis/text_blob.h"

namespace blob_pages {

// Columns x0 .. x0 + w - 1, rows y0 .. y0 + h - 1.
struct Rect {
    int x0, y0, w, h;
};

inline void fill(common::BasicImage& page, const Rect& r, unsigned value = 1) {
    for (int y = r.y0; y < r.y0 + r.h; ++y)
        for (int x = r.x0; x < r.x0 + r.w; ++x) page.set_pixel(x, y, value);
}

inline common::BasicImage binary_with(int width, int height, const std::vector<Rect>& rects) {
    common::BasicImage page(height, width, common::IMAGE_BINARY);
    for (const Rect& r : rects) fill(page, r);
    return page;
}

// Every blob of the page as a text blob, in the calculator's order.
inline std::list<geometric::TextBlob> blobs_of(geometric::ConnectedComponentCalculator& calculator,
                                               const common::BasicImage& page) {
    calculator.formulate_connected_components(page);
    std::list<geometric::TextBlob> blobs;
    for (auto it = calculator.begin(); it != calculator.end(); ++it)
        blobs.emplace_back(it->get_bounding_box(), it->count_pixel(), &*it);
    return blobs;
}

// A blob without a component: a box (maxX_, maxY_, minX_, minY_) and a pixel count.
inline geometric::TextBlob box_blob(int min_x, int min_y, int max_x, int max_y, unsigned pixels) {
    return geometric::TextBlob(geometric::Geobox<int>(max_x, max_y, min_x, min_y), pixels, nullptr);
}

}  // namespace blob_pages
