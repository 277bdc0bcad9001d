/*
 * Finds a page's corners with a method fixed at construction. The constructor turns the method
 * into a registration, or into a null pointer for the corrector, and perform_corner_detection
 * branches on that pointer alone. With a registration, its result code and corners are passed on.
 * Without one, a temporary corrector searches the page, and the image frame is the answer when it
 * does not classify it.
 */
#include "hybrid/projective_correction_corner_detection_enginee.h"

#include <vector>

#include <boost/make_shared.hpp>

#include "geometric/pagesides/bounding_corner_factory.h"
#include "geometric/pagesides/bounding_edge_registration.h"
#include "geometric/pagesides/combined_bounding_edge_registration.h"
#include "geometric/pagesides/operational_bounding_edge_registration.h"
#include "geometric/primitives/control_points.h"
#include "geometric/primitives/geocoordinate.h"
#include "hybrid/hybrid_registration.h"

namespace geometric_test {

namespace {

using Corners = std::vector<geometric::Geocoordinate<float>>;

// The value serves twice: values 1, 2, 4 and 5 reach the default branch and go to the corner
// factory as its number, so renumbering them changes the factory chosen.
boost::shared_ptr<ProjectiveRegistration> registration_for(EdgeRegistrationMethod method) {
    switch (method) {
        case EDGE_REGISTRATION_CORRECTOR: return {};
        case EDGE_REGISTRATION_COMBINED_HOUGH:
            return boost::make_shared<CombinedBoundingEdgeRegistration>(
                CombinedBoundingEdgeRegistration::Factories{boost::make_shared<BoundingCornerFactory>(1),
                                                            boost::make_shared<BoundingCornerFactory>(2)});
        case EDGE_REGISTRATION_CONTOURS_EDGES_SEGMENTS:
            return boost::make_shared<OperationalBoundingEdgeRegistration>(
                OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE_LINE);
        case EDGE_REGISTRATION_SEGMENTS:
            return boost::make_shared<OperationalBoundingEdgeRegistration>(
                OperationalBoundingEdgeRegistration::METHOD_LINE);
        default:
            return boost::make_shared<BoundingEdgeRegistration>(
                boost::make_shared<BoundingCornerFactory>(static_cast<int>(method)));
    }
}

// The corrector's unvalidated edge search with the edge registration; its corners when it
// classified the page.
std::int32_t search_with_corrector(common::Image& image, ControlPointCorners& out) {
    hybrid::HybridRegistration corrector(&dynamic_cast<common::BasicImage&>(image));
    corrector.set_edge_registration_type(0);
    const int code = corrector.run_edge_searching(false);
    // Checked before the corners are fetched, so out stays unwritten on -1.
    if (code != hybrid::CORRECTOR_CORNERS_FOUND && code != hybrid::CORRECTOR_PARALLEL_ALIGNED) return -1;
    corrector.obtain_four_corners(out);
    return 1;
}

}  // namespace

ProjectiveCorrectionCornerDetectionEnginee::ProjectiveCorrectionCornerDetectionEnginee(EdgeRegistrationMethod method)
    : registration_(registration_for(method)) {}

ProjectiveCorrectionCornerDetectionEnginee::~ProjectiveCorrectionCornerDetectionEnginee() = default;

std::int32_t ProjectiveCorrectionCornerDetectionEnginee::perform_corner_detection(common::Image& image,
                                                                                  ControlPointCorners& out) {
    Corners corners;
    // The frame must be set before either search, because a corrector that does not classify the
    // page leaves these corners untouched and they are what the final transform writes.
    geometric::intialize_control_points(corners, image.width(), image.height());
    std::int32_t result = -1;
    if (registration_) {
        result = registration_->run_projective_registration(image, corners);
    } else {
        ControlPointCorners found;
        if (search_with_corrector(image, found) == 1) {
            // Returns here because the transform below would overwrite the corrector's corners
            // with the frame.
            out = found;
            return 1;
        }
    }
    geometric::ControlPointsTransformer<float>::transform(corners, out);
    return result;
}

}  // namespace geometric_test
