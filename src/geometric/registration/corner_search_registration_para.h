// geometric_test::ProjectiveRegistrationPara: the checks a corner search registration
// applies to the quadrilateral it found, and the size of its working image. The corner
// search engine's setters write into it.
#pragma once

#include "api/ovelin_export.h"

namespace geometric_test {

struct OVELIN_API ProjectiveRegistrationPara {
    // Read by no operation.
    bool flag = true;
    // The corners must lie inside the image.
    bool within_the_image = false;
    // Pixels; the working image is reduced by an integer rate until its sides fit.
    int maximum_working_dimension = 1500;
    // Degrees; smallest accepted corner angle.
    float minimum_quadrilateral_angle = 45.0f;
    // Smallest accepted share of the image area covered by the quadrilateral.
    float minimum_aoi_area = 0.05f;
    // Read by no operation of the corner search.
    double minimum_largest_dimension_percentage = 0.1;
};

}  // namespace geometric_test
