/*
 * Picks a few large blobs from a binary image and returns their pixels or boundaries. A first pass
 * over the labelled blobs gathers box sizes and blob indices, the selection steps move indices
 * from those lists into selected, and a second pass over the same labels fetches the points of the
 * chosen blobs.
 */
#include "geometric/pagesides/large_blob_extractor.h"

#include <algorithm>

#include "geometric/components/connected_component_calculator.h"
#include "geometric/pagesides/large_blob_selection.h"
#include "geometric/primitives/geobox.h"

namespace geometric {

LargeBlobExtractorPara& LargeBlobExtractorPara::operator=(const CornerSearchPara& para) {
    minBlobArea_ = para.minBlobSize_;
    minBlobWidth_ = para.minBlobWidth_;
    minBlobHeight_ = para.minBlobHeight_;
    coveredArea_ = para.coveredAreaFraction_;
    maxSelectedBlobs_ = para.maxSelectedBlobs_;
    return *this;
}

// The qualified call is needed because the class's own operator= hides the base overload that
// takes a CornerSearchPara.
LargeBlobExtractor::LargeBlobExtractor(const CornerSearchPara& para) { LargeBlobExtractorPara::operator=(para); }

bool LargeBlobExtractor::obtain_large_blob(const common::Image& image, std::vector<int>& xs, std::vector<int>& ys,
                                           bool boundary_only, bool) {
    const common::BasicImage& binary = dynamic_cast<const common::BasicImage&>(image);
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary);

    std::vector<int> areas, widths, heights, indices;
    int index = 0;
    // The index also counts the blobs skipped for their area, so that it names the same blob in
    // the second pass.
    for (BinaryConnectedComponentIterator blob = calculator.begin(); blob != calculator.end(); ++blob, ++index) {
        const Geobox<int> box = blob->get_bounding_box();
        const int area = box.width() * box.height();
        if (static_cast<float>(area) < minBlobArea_) continue;
        areas.push_back(area);
        widths.push_back(box.width());
        heights.push_back(box.height());
        indices.push_back(index);
    }

    std::vector<int> selected;
    if (select_large_area(areas, widths, heights, indices, selected, coveredArea_, maxSelectedBlobs_) == 1 &&
        indices.size() > 1) {
        // areas is not passed on, so from here it may no longer match the other lists entry by
        // entry.
        select_large_width(widths, heights, indices, selected, minBlobWidth_, maxSelectedBlobs_);
        if (indices.size() > 1) select_large_height(heights, indices, selected, minBlobHeight_, maxSelectedBlobs_);
    }
    if (selected.empty()) return false;

    // The selection is ordered by size, but the second pass walks in label order with one cursor:
    // an unsorted 5, 2 would reach 5 and miss 2.
    std::sort(selected.begin(), selected.end());
    const int last_column = binary.width() - 3;
    std::vector<int> traced_xs, traced_ys;
    std::size_t next = 0;
    index = 0;
    for (BinaryConnectedComponentIterator blob = calculator.begin(); blob != calculator.end() && next < selected.size();
         ++blob, ++index) {
        if (index != selected[next]) continue;
        ++next;
        if (!boundary_only) {
            blob->get_element_coordinates(xs, ys);
        } else if (blob->get_bounding_box().maxX_ == binary.width() - 2) {
            // At width 100, a box ending at column 98 loses its points in column 98. The scratch
            // lists keep this filter away from the points of earlier blobs already in xs and ys.
            traced_xs.clear();
            traced_ys.clear();
            blob->get_boundary(traced_xs, traced_ys, false);
            for (std::size_t k = 0; k < traced_xs.size(); ++k) {
                if (traced_xs[k] > last_column) continue;
                xs.push_back(traced_xs[k]);
                ys.push_back(traced_ys[k]);
            }
        } else {
            blob->get_boundary(xs, ys, false);
        }
    }
    return true;
}

}  // namespace geometric
