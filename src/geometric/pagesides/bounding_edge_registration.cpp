/*
 * Runs the shared factory's three parts in sequence on one image: the extractor fills an edge
 * image, the analyzer draws bounding lines from it, and the estimator turns those into corners. A
 * negative answer from either of the last two ends the run.
 */
#include "geometric/pagesides/bounding_edge_registration.h"

#include "geometric/pagesides/bounding_lines.h"

namespace geometric_test {

using geometric::Geocoordinate;
using geometric::RegistrationOutputType;

BoundingEdgeRegistration::BoundingEdgeRegistration(const boost::shared_ptr<BoundingCornerFactory>& factory)
    : factory_(factory) {}

BoundingEdgeRegistration::~BoundingEdgeRegistration() = default;

RegistrationOutputType BoundingEdgeRegistration::implement_registration(const common::Image& image,
                                                                        std::vector<Geocoordinate<float>>& corners) {
    if (!factory_ || !factory_->has_parts()) return geometric::REGISTRATION_NOTHING_USABLE;
    common::BasicImage edges;
    factory_->edgeExtractor_->extract_edges(image, edges);
    BoundingLines lines;
    if (factory_->edgeAnalyzer_->extract_bounding_lines(edges, lines) < 0)
        return geometric::REGISTRATION_NOTHING_USABLE;
    // Rejected corners are in working-image pixels and describe no page: the caller's list
    // keeps what it held.
    std::vector<Geocoordinate<float>> found(corners);
    // found began as a copy of corners, so an entry the estimator leaves unwritten, as for a
    // parallel pair, still holds the caller's value when the corners are judged.
    if (factory_->cornerEstimator_->estimate_corners(lines, found) < 0) return geometric::REGISTRATION_NOTHING_USABLE;
    corners.swap(found);
    return geometric::REGISTRATION_BOTH_CONVERGE;
}

}  // namespace geometric_test
