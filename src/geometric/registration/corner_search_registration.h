// geometric_test::ProjectiveRegistration: the base of the corner search registrations. It
// brackets the method's own search (implement_registration) with a camera-document gate, a
// grey working image down-sampled to the maximum working dimension, the scaling of the
// corners back to the page, and the quadrilateral checks; a second entry runs the search
// alone, on the image it is given.
//
// The corner search engine holds one per detection method; the corrector's line
// registration drives the operational bounding-edge registration through the second entry.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/registration/corner_search_registration_para.h"
#include "geometric/registration/registration_output_type.h"

namespace geometric_test {

class OVELIN_API ProjectiveRegistration {
public:
    ProjectiveRegistration() = default;
    ProjectiveRegistration(const ProjectiveRegistration&) = default;
    ProjectiveRegistration& operator=(const ProjectiveRegistration&) = default;
    virtual ~ProjectiveRegistration();

    // The whole search on a host page:
    // - not a camera document (TOLMProjectiveEvaluator): -1, corners untouched;
    // - otherwise implement_registration on the working image; its result is answered,
    //   except that a result of 1 has its first four corners multiplied by the working
    //   image's rate (so they are in page pixels) and is then checked, in this order:
    //   -3 when para_.within_the_image is set and a corner lies outside the page, -5 when
    //   the quadrilateral is not convex or has an angle below minimum_quadrilateral_angle,
    //   -4 when it covers too little of the page (minimum_aoi_area).
    // Throws as make_grey_page for a page it cannot make grey.
    geometric::RegistrationOutputType run_projective_registration(
        const common::Image& image, std::vector<geometric::Geocoordinate<float>>& corners);

    // implement_registration on image as it is: no gate, no working image, no scaling, no
    // checks.
    geometric::RegistrationOutputType run_projective_registration_without_pre_post_processing(
        const common::Image& image, std::vector<geometric::Geocoordinate<float>>& corners);

    ProjectiveRegistrationPara para_;

protected:
    // The method's search on a grey image: writes the page's corners (top-left, top-right,
    // bottom-right, bottom-left, in that image's pixels) and answers 1 when it found them.
    virtual geometric::RegistrationOutputType implement_registration(
        const common::Image& image, std::vector<geometric::Geocoordinate<float>>& corners) = 0;

    // The camera-document gate.
    bool is_input_qualified(const common::Image& image) const;

    // The working image of image for para_.maximum_working_dimension, and its rate.
    boost::shared_ptr<common::Image> preprocessing_projective(const common::Image& image, int& rate) const;
};

}  // namespace geometric_test
