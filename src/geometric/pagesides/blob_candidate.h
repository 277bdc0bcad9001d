// BlobCandidate: one blob the blob boundary estimation chose to fit page sides to, with
// what the candidate selection found out about it.
#pragma once

#include "api/ovelin_export.h"

namespace geometric_test {

struct OVELIN_API BlobCandidate {
    // Index into the estimation's contours and boxes.
    int blob_index = 0;
    // The blob's box lies within the border margin of at least two image sides.
    bool near_two_borders = false;
    // 0 skip; 1 and 2 fit sides to it (2 an elongated blob neither thin nor round).
    int state = 0;
    // The blob's size key was below the selection threshold.
    bool below_threshold = false;
};

}  // namespace geometric_test
