/*
 * Finds the four sides of a page by trying chains in turn until one settles. The two blob chains
 * share one body: it makes a contour image, extracts blobs from it and lets the estimator fill a
 * new boundary array; the line chain fills its array from a detector instead. boundaryArray_
 * carries state between chains, since what one keeps becomes the previousWrapper_ of a later edge
 * or line chain. Corners are written only by the chain that settles.
 */
#include "geometric/pagesides/operational_bounding_edge_registration.h"

#include <boost/make_shared.hpp>

#include "geometric/pagesides/adaptive_contour_generator.h"
#include "geometric/pagesides/analysis_blob_extractor.h"
#include "geometric/pagesides/corner_detector_via_lsd.h"

namespace geometric_test {

using geometric::Geocoordinate;
using geometric::RegistrationOutputType;

namespace {

// Needs at least four entries in vertices_; both callers get here only after BOUNDARIES_SETTLED.
void take_vertices(const BoundingLineArrayWrapper& array, std::vector<Geocoordinate<float>>& corners) {
    corners.assign(array.vertices_.begin(), array.vertices_.begin() + 4);
}

}  // namespace

OperationalBoundingEdgeRegistration::~OperationalBoundingEdgeRegistration() = default;

RegistrationOutputType OperationalBoundingEdgeRegistration::implement_registration(
    const common::Image& image, std::vector<Geocoordinate<float>>& corners) {
    // Without this reset, the edge or line chain would be seeded with sides from an earlier run.
    boundaryArray_.reset();
    const auto binary = [&] { return implement_binary(image, corners) == geometric::REGISTRATION_BOTH_CONVERGE; };
    const auto edge = [&] { return implement_edge(image, corners) == geometric::REGISTRATION_BOTH_CONVERGE; };
    const auto line = [&] { return implement_line(image, corners) == geometric::REGISTRATION_BOTH_CONVERGE; };
    bool found = false;
    switch (method_) {
        case METHOD_BINARY: found = binary(); break;
        case METHOD_EDGE: found = edge(); break;
        case METHOD_LINE: found = line(); break;
        case METHOD_BINARY_EDGE: found = binary() || edge(); break;
        // Short-circuiting makes each chain a fallback: if binary fails and edge settles, line
        // never runs and the corners are those of edge.
        case METHOD_BINARY_EDGE_LINE: found = binary() || edge() || line(); break;
        default: break;
    }
    return found ? geometric::REGISTRATION_BOTH_CONVERGE : geometric::REGISTRATION_NOTHING_USABLE;
}

RegistrationOutputType OperationalBoundingEdgeRegistration::implement_binary(
    const common::Image& image, std::vector<Geocoordinate<float>>& corners) {
    return implement_blob_chain(image, corners, false);
}

RegistrationOutputType OperationalBoundingEdgeRegistration::implement_edge(const common::Image& image,
                                                                           std::vector<Geocoordinate<float>>& corners) {
    return implement_blob_chain(image, corners, true);
}

RegistrationOutputType OperationalBoundingEdgeRegistration::implement_blob_chain(
    const common::Image& image, std::vector<Geocoordinate<float>>& corners, bool edge) {
    common::BasicImage contour_image;
    AdaptiveContourGenerator generator(image, contour_image);
    if (edge) {
        generator.generate_edge_objects();
    } else {
        generator.generate_binary_objects();
    }
    // Working on a new array leaves boundaryArray_ pointing at the earlier chain's sides until
    // this chain's outcome is known.
    const boost::shared_ptr<BoundingLineArrayWrapper> array =
        boost::make_shared<BoundingLineArrayWrapper>(image.width(), image.height(), image);
    array->para_.fromBinaryContours_ = !edge;
    // Null when the binary chain did not run or set no side.
    if (edge) array->previousWrapper_ = boundaryArray_;
    // The base code must be assigned before the estimation, which adds the estimator's state to
    // it: an edge chain ending in state 3 gives 203.
    chainCode_ = edge ? kEdgeChainCode : kBinaryChainCode;
    const BlobBoundaryEstimator::BlobLineEstimationStatus status =
        iterative_estimate_boundaries_from_large_blobs(contour_image, *array, nullptr);
    if (status == BlobBoundaryEstimator::BOUNDARIES_SETTLED) {
        boundaryArray_ = array;
        score_ = array->scores_.empty() ? 0.0 : array->scores_[0];
        take_vertices(*array, corners);
        return geometric::REGISTRATION_BOTH_CONVERGE;
    }
    // Partial sides are still worth keeping for the line chain and for callers that read the
    // array. A chain without a valid side leaves the earlier array in place, so an empty edge
    // result does not discard what binary found.
    if (array->calculate_valid_boundary_number() >= 1) boundaryArray_ = array;
    return geometric::REGISTRATION_NOTHING_USABLE;
}

RegistrationOutputType OperationalBoundingEdgeRegistration::implement_line(const common::Image& image,
                                                                           std::vector<Geocoordinate<float>>& corners) {
    const boost::shared_ptr<BoundingLineArrayWrapper> array =
        boost::make_shared<BoundingLineArrayWrapper>(image.width(), image.height(), image);
    array->previousWrapper_ = boundaryArray_;
    CornerDetectorViaLsd detector(*array);
    // Returning before the assignments below keeps the blob chains' array, and with it their
    // partial sides, available after a failure.
    if (detector.pick_up_boundaries() != BlobBoundaryEstimator::BOUNDARIES_SETTLED) {
        return geometric::REGISTRATION_NOTHING_USABLE;
    }
    boundaryArray_ = array;
    take_vertices(*array, corners);
    chainCode_ = kLineChainCode;
    return geometric::REGISTRATION_BOTH_CONVERGE;
}

BlobBoundaryEstimator::BlobLineEstimationStatus
OperationalBoundingEdgeRegistration::iterative_estimate_boundaries_from_large_blobs(
    const common::Image& contour_image, BoundingLineArrayWrapper& array, BoundingLineArrayWrapper* previous) {
    return estimate_boundaries_from_large_blobs(contour_image, array, previous);
}

BlobBoundaryEstimator::BlobLineEstimationStatus
OperationalBoundingEdgeRegistration::estimate_boundaries_from_large_blobs(const common::Image& contour_image,
                                                                          BoundingLineArrayWrapper& array,
                                                                          BoundingLineArrayWrapper*) {
    BlobBoundaryEstimator::Contours contours;
    BlobBoundaryEstimator::Boxes boxes;
    AnalysisBlobExtractor().extract_analysis_blobs(contour_image, contours, boxes);
    // Without blobs the estimator is never built, so chainCode_ stays at the plain base code, 100
    // or 200.
    if (boxes.empty()) return BlobBoundaryEstimator::NOTHING_USABLE;
    BlobBoundaryEstimator estimator(contours, boxes, array);
    const BlobBoundaryEstimator::BlobLineEstimationStatus status = estimator.estimate_blob_lines();
    // Read after estimate_blob_lines so that the state added is the one the estimation ended in.
    chainCode_ += estimator.state_;
    return status;
}

}  // namespace geometric_test
