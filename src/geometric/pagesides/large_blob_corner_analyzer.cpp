#include "geometric/pagesides/large_blob_corner_analyzer.h"

#include <algorithm>
#include <vector>

#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/morphology/geo_morph_iterative_dilation.h"
#include "geometric/pagesides/analysis_blob_extractor.h"
#include "geometric/pagesides/blob_boundary_estimator.h"
#include "geometric/pagesides/boundary_conversion.h"

namespace geometric_test {

namespace {

bool same_pixels(const common::BasicImage& first, const common::BasicImage& second) {
    const int bytes = first.bytes_per_line();
    for (int y = 0; y < first.height(); ++y) {
        if (!std::equal(first.row(y), first.row(y) + bytes, second.row(y))) return false;
    }
    return true;
}

// The array's four current sides as bounding lines; false when one cannot be converted.
bool take_sides(const BoundingLineArrayWrapper& array, std::vector<geometric::BoundingLine>& sides) {
    sides.assign(4, geometric::BoundingLine());
    for (std::size_t k = 0; k < 4; ++k) {
        if (!geometric::convert_boundary_to_bounding_line(array.boundaries_[k], sides[k])) return false;
    }
    return true;
}

}  // namespace

std::int32_t LargeBlobCornerAnalyzer::extract_bounding_lines(const common::Image& edges, BoundingLines& lines) const {
    common::BasicImage blobs(dynamic_cast<const common::BasicImage&>(edges));
    BoundingLineArrayWrapper array(blobs.width(), blobs.height(), blobs);
    // An edge image has no grey levels to tell a page side from a stray edge: every side
    // counts as strong.
    array.para_.minGrayDisparity_ = -1;
    geometric::GeoMorphIterativeDilation dilation(1, true);
    AnalysisBlobExtractor extractor;
    passes_ = 0;
    for (int step = 0;; ++step) {
        ++passes_;
        BlobBoundaryEstimator::Contours contours;
        BlobBoundaryEstimator::Boxes boxes;
        extractor.extract_analysis_blobs(blobs, contours, boxes);
        if (!boxes.empty()) {
            BlobBoundaryEstimator estimator(contours, boxes, array);
            std::vector<geometric::BoundingLine> sides;
            if (estimator.estimate_blob_lines() == BlobBoundaryEstimator::BOUNDARIES_SETTLED &&
                array.are_four_boundaries_valid() && take_sides(array, sides)) {
                lines.lines_.insert(lines.lines_.end(), sides.begin(), sides.end());
                return 0;
            }
        }
        if (step == kMaximumDilations) return -1;
        const common::BasicImage before(blobs);
        dilation.dilate_image_iterative(blobs);
        if (same_pixels(before, blobs)) return -1;
    }
}

}  // namespace geometric_test
