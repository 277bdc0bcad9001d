#include "geometric/pagesides/large_blob_corner_analyzer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/morphology/geo_morph_iterative_dilation.h"
#include "geometric/pagesides/analysis_blob_extractor.h"
#include "geometric/pagesides/blob_boundary_estimator.h"
#include "geometric/pagesides/boundary_conversion.h"

namespace geometric_test {

namespace {

// Share of its side between the corners a side's segment must cover to be trusted alone.
constexpr double kLeastSpan = 0.5;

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

// Every side's segment spans at least half of the side between its two corners.
bool sides_span_the_page(const std::vector<geometric::BoundingLine>& sides) {
    BoundingLines lines;
    lines.lines_ = sides;
    if (lines.initialize() != 0) return false;
    std::vector<geometric::Geocoordinate<float>> corners;
    lines.obtain_quadrangle_vetex(corners);
    for (std::size_t k = 0; k < 4; ++k) {
        // Side k (left, top, right, bottom) runs from corner k - 1 to corner k.
        const geometric::Geocoordinate<float>& from = corners[(k + 3) % 4];
        const geometric::Geocoordinate<float>& to = corners[k];
        const geometric::BoundingLine& side = sides[k];
        const double length = std::hypot(double(to.x) - from.x, double(to.y) - from.y);
        const double segment = std::hypot(double(side.secondEndPoint_.x) - side.firstEndPoint_.x,
                                          double(side.secondEndPoint_.y) - side.firstEndPoint_.y);
        if (segment < kLeastSpan * length) return false;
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
                // A side resting on a short stretch of a broken outline may be turned enough to
                // miss its corners: the Hough transform's sides, fitted to the whole band of
                // outline points along each side, are taken instead when it finds all four.
                BoundingLines hough;
                if (!sides_span_the_page(sides) && HoughEdgeAnalyzer().extract_bounding_lines(edges, hough) > 0) {
                    sides = hough.lines_;
                }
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
