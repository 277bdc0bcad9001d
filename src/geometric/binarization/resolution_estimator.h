// The character-size estimate of a page: the body-text character size in full-resolution
// pixels and how convincing its histogram peaks were.
//
// The multi-scale binarization keeps one such record and chooses its window from it.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API ResolutionEstimator {
public:
    struct EstimatedCharacter {
        enum CharacterEstOutput : std::int32_t {
            FAILED = 0,
            WEAK = 1,
            FROM_HEIGHTS = 2,
            FROM_WIDTHS = 3,
            HEIGHTS_AND_WIDTHS_AGREE = 4,
        };

        CharacterEstOutput outcome_;
        std::int32_t characterSize_;  // odd, in pixels of the full-resolution page
    };
};

}  // namespace geometric
