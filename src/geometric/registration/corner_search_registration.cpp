/*
 * Wraps a derived class's corner search in a gate before it and a chain of checks after it. The
 * search sees a reduced image, so its corners are scaled back before they are tested against the
 * full page. A rejected quadrilateral stays in corners, so callers must go by the returned code
 * and not by whether the list is filled.
 */
#include "geometric/registration/corner_search_registration.h"

#include <algorithm>

#include "geometric/registration/corner_examiner.h"
#include "geometric/registration/tolm_projective_evaluator.h"
#include "geometric/registration/working_image.h"

namespace geometric_test {

using geometric::Geocoordinate;
using geometric::RegistrationOutputType;

ProjectiveRegistration::~ProjectiveRegistration() = default;

bool ProjectiveRegistration::is_input_qualified(const common::Image& image) const {
    return TOLMProjectiveEvaluator::is_camera_document_image(image);
}

boost::shared_ptr<common::Image> ProjectiveRegistration::preprocessing_projective(const common::Image& image,
                                                                                  int& rate) const {
    return geometric::make_working_image(image, para_.maximum_working_dimension, rate);
}

RegistrationOutputType ProjectiveRegistration::run_projective_registration(const common::Image& image,
                                                                           std::vector<Geocoordinate<float>>& corners) {
    if (!is_input_qualified(image)) return geometric::REGISTRATION_NOTHING_USABLE;
    int rate = 1;
    RegistrationOutputType result;
    {
        // The block drops this reference to the working image before the checks, which use the
        // full page.
        const boost::shared_ptr<common::Image> working = preprocessing_projective(image, rate);
        result = implement_registration(*working, corners);
    }
    // Any other result leaves here unscaled, so whatever the search wrote is still in working
    // image pixels.
    if (result != geometric::REGISTRATION_BOTH_CONVERGE) return result;
    if (rate > 1) {
        const float scale = static_cast<float>(rate);
        // At rate 3, (100, 50) becomes (300, 150); the minimum keeps a list shorter than four from
        // being overrun.
        const std::size_t count = std::min<std::size_t>(corners.size(), 4);
        for (std::size_t i = 0; i < count; ++i) {
            corners[i].x *= scale;
            corners[i].y *= scale;
        }
    }
    const TOLMProjectiveEvaluator evaluator(&image, &corners);
    if (para_.within_the_image && !evaluator.is_corners_within_image()) return geometric::REGISTRATION_CORNER_OUTSIDE;
    if (!geometric::CornerExaminer::check_constrains(corners, para_.minimum_quadrilateral_angle)) {
        return geometric::REGISTRATION_NOT_CONVEX_OR_SHARP;
    }
    // Measured last, so the area test gets four finite corners in convex order.
    if (!evaluator.is_quadrangle_large(para_.minimum_aoi_area)) return geometric::REGISTRATION_AREA_TOO_SMALL;
    return result;
}

RegistrationOutputType ProjectiveRegistration::run_projective_registration_without_pre_post_processing(
    const common::Image& image, std::vector<Geocoordinate<float>>& corners) {
    return implement_registration(image, corners);
}

}  // namespace geometric_test
