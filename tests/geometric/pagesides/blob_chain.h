// The blob chain of the operational registration as the tests run it: contour image,
// analysis blobs, blob boundary estimation into a fresh boundary array.
#pragma once

#include <memory>
#include <vector>

#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/pagesides/adaptive_contour_generator.h"
#include "geometric/pagesides/analysis_blob_extractor.h"
#include "geometric/pagesides/blob_boundary_estimator.h"

namespace blob_chain {

struct Blobs {
    geometric_test::BlobBoundaryEstimator::Contours contours;
    geometric_test::BlobBoundaryEstimator::Boxes boxes;
};

// The analysis blobs of the page's binary (edge = false) or edge contour image.
inline Blobs blobs_of(const common::BasicImage& page, bool edge) {
    common::BasicImage contour;
    geometric_test::AdaptiveContourGenerator generator(page, contour);
    if (edge) {
        generator.generate_edge_objects();
    } else {
        generator.generate_binary_objects();
    }
    Blobs blobs;
    geometric_test::AnalysisBlobExtractor().extract_analysis_blobs(contour, blobs.contours, blobs.boxes);
    return blobs;
}

struct Result {
    Blobs blobs;
    std::unique_ptr<geometric_test::BoundingLineArrayWrapper> wrapper;
    int status = geometric_test::BlobBoundaryEstimator::NOTHING_USABLE;
    int state = -1;
};

inline Result run(const common::BasicImage& page, bool edge) {
    Result result;
    result.blobs = blobs_of(page, edge);
    result.wrapper = std::make_unique<geometric_test::BoundingLineArrayWrapper>(page.width(), page.height(), page);
    result.wrapper->para_.fromBinaryContours_ = !edge;
    if (result.blobs.boxes.empty()) return result;
    geometric_test::BlobBoundaryEstimator estimator(result.blobs.contours, result.blobs.boxes, *result.wrapper);
    result.status = estimator.estimate_blob_lines();
    result.state = estimator.state_;
    return result;
}

}  // namespace blob_chain
