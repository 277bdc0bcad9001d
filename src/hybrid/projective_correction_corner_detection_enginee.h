// The corner search engine: the simpler of the library's two ways to find a photographed
// page's corners. It holds one corner-search registration chosen by its detection method and
// runs it on whole pages; method 0 runs the corrector's first-generation edge stage instead.
// The corner search engine functions of src/api/ drive it.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/primitives/control_points.h"
#include "geometric/registration/corner_search_registration.h"
#include "geometric/registration/corner_search_registration_para.h"

namespace geometric_test {

// The detection methods of create_corner_search_enginee.
enum EdgeRegistrationMethod : std::int32_t {
    // A temporary corrector's edge stage with the edge registration; no registration is held.
    EDGE_REGISTRATION_CORRECTOR = 0,
    // Bounding-edge registrations over corner factories 1, 2, both (1 first), 4 and 5.
    EDGE_REGISTRATION_CANNY_HOUGH = 1,
    EDGE_REGISTRATION_CONTRAST_HOUGH = 2,
    EDGE_REGISTRATION_COMBINED_HOUGH = 3,
    EDGE_REGISTRATION_CANNY_LARGE_BLOB = 4,
    EDGE_REGISTRATION_CONTRAST_LARGE_BLOB = 5,
    // The operational registration: binary contours, edge map, then line segments.
    EDGE_REGISTRATION_CONTOURS_EDGES_SEGMENTS = 6,
    // The operational registration on line segments alone.
    EDGE_REGISTRATION_SEGMENTS = 7,
    // Any other value holds a bounding-edge registration over a factory without parts, which
    // finds nothing.
};

class OVELIN_API ProjectiveCorrectionCornerDetectionEnginee {
public:
    explicit ProjectiveCorrectionCornerDetectionEnginee(EdgeRegistrationMethod method);
    // Copies share the registration (and so its parameters).
    ProjectiveCorrectionCornerDetectionEnginee(const ProjectiveCorrectionCornerDetectionEnginee&) = default;
    ProjectiveCorrectionCornerDetectionEnginee& operator=(const ProjectiveCorrectionCornerDetectionEnginee&) = default;
    ~ProjectiveCorrectionCornerDetectionEnginee();

    // Searches the page's corners; out receives them rounded half up (top-left, top-right,
    // bottom-right, bottom-left, in page pixels). Answers
    // - 1: corners found and passing the checks;
    // - -1: nothing found or the page is no camera document; out is the image frame;
    // - -3, -5, -4: the found corners (in out) lie outside the image (only with
    //   within_the_image), are not convex or too sharp, or cover too little of the page.
    // Method 0 answers 1 with the corrector's corners when its unvalidated edge search
    // classified the page, else -1 and the frame. Throws the grey conversion's text for a
    // four-byte page and std::bad_cast when image is not a BasicImage.
    std::int32_t perform_corner_detection(common::Image& image, ControlPointCorners& out);

    // The held registration's checks, which the setters write; null for method 0.
    ProjectiveRegistrationPara* parameters() { return registration_ ? &registration_->para_ : nullptr; }
    const boost::shared_ptr<ProjectiveRegistration>& registration() const { return registration_; }

private:
    boost::shared_ptr<ProjectiveRegistration> registration_;
};

}  // namespace geometric_test
