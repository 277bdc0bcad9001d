/*
 * Runs the boundary search on the working image and turns its outcome into corners and output
 * size, then derives vanishing points and bounding lines from whatever sides the search kept. The
 * search object is local, so its array has to be read before run_registration returns.
 */
#include "geometric/pagesides/line_registration.h"

#include "geometric/pagesides/boundary_conversion.h"
#include "geometric/primitives/corrected_dimension.h"

namespace geometric_test {

namespace {

// Sides this close to their image edge are the frame, not the page, after a failed search.
constexpr int kImageEdgeMargin = 5;

}  // namespace

LineRegistration::~LineRegistration() = default;

geometric::RegistrationOutputType LineRegistration::run_registration() {
    clear_run_outputs();
    if (image_ == nullptr) return result_;

    OperationalBoundingEdgeRegistration search(method_);
    result_ = search.run_projective_registration_without_pre_post_processing(*image_, corners_);
    if (result_ == geometric::REGISTRATION_BOTH_CONVERGE) {
        geometric::obtain_corrected_dimension(corners_, outputWidth_, outputHeight_);
    }
    BoundingLineArrayWrapper* array = search.boundaryArray_.get();
    if (array != nullptr) {
        // A settled page keeps its sides as found; after a failure the filter must come before
        // both derivations below.
        if (result_ != geometric::REGISTRATION_BOTH_CONVERGE)
            array->remove_if_boundary_near_image_edge(kImageEdgeMargin);
        array->obtain_vanishing_points(currentVanishingPoints_);
        geometric::convert_wrapper_boundaries(*array, boundingLines_, boundingLineProperty_);
    }
    return result_;
}

}  // namespace geometric_test
