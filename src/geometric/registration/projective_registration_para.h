// The parameters every page registration shares: the host's setters fill them, the corrector
// copies them into each stage, and the corner search carries them with its own parameters.
#pragma once

#include "api/ovelin_export.h"

namespace hybrid {

struct OVELIN_API ProjectiveRegistrationPara {
    // Largest accepted disparity between the image's size and the found quadrilateral's, and
    // half the largest accepted length ratio of two opposite sides.
    float maximum_dimension_ratio = 2.5f;
    // true: corners are the crossings of the page's bounding lines and the result is
    // validated; false: virtual corners from the vanishing points, not validated.
    bool corner_type = true;
    // Pixels; the working image is reduced by an integer rate until its sides fit.
    int maximum_working_dimension = 1500;
    // Share of the working image's width used by the vertical vanishing-point search.
    float feature_width_fraction = 0.2f;
    // Degrees within which a pair of opposite sides counts as parallel; this plus 0.1 is the
    // tolerance within which the sides of that direction count as aligned with the image axis.
    float horizontal_angle_disparity = 0.2f;
    float vertical_angle_disparity = 0.4f;
    // Validation requires every corner inside the image.
    bool within_the_image = false;
    // Degrees; smallest accepted corner angle of the quadrilateral.
    float minimum_quadrilateral_angle = 45.0f;
    // Smallest accepted share of the image area covered by the quadrilateral.
    float minimum_aoi_area = 0.05f;
    // Smallest accepted share of the image's width or height reached by the corrected page.
    double minimum_largest_dimension_percentage = 0.1;
};

}  // namespace hybrid
