// Parameters of the bounding-line corner search: window of the local-contrast binarization,
// the large-blob selection, and the Hough and registration records that travel with them.
//
// The fractions and the window are converted to pixels in place when a search runs on an
// image; a record that has been through a search holds pixels from then on.
#pragma once

#include "api/ovelin_export.h"
#include "geometric/lines/hough_transform_para.h"
#include "geometric/registration/projective_registration_para.h"

namespace geometric {

struct OVELIN_API CornerSearchPara {
    CornerSearchPara();
    ~CornerSearchPara();
    CornerSearchPara(const CornerSearchPara& other);
    CornerSearchPara& operator=(const CornerSearchPara& other);

    // Window side of the local-contrast binarization; lowered to fit small images.
    int binarizationWindow_;
    // Area share of the image; converted with the others, read by nothing afterwards.
    float areaFraction_;
    // Least blob width and height of the width and height selections, as shares of the
    // shorter image side.
    float minBlobWidth_;
    float minBlobHeight_;
    // Most blobs one selection step may hold.
    int maxSelectedBlobs_;
    // Least blob size, as a share of the shorter image side (at least 3 pixels once converted).
    float minBlobSize_;
    // Area the selected blobs must cover, as a share of the image area.
    float coveredAreaFraction_;
    HoughTransformPara houghPara_;
    int reserved_;
    hybrid::ProjectiveRegistrationPara registrationPara_;
};

}  // namespace geometric
