// The character size the multi-scale binarization chooses its window from: the estimate
// record, and the narrow interface through which the binarization asks for one.
//
// The estimate itself is page analysis (the character-size estimator), which stands after
// binarization in the pipeline and binarizes pages of its own; it implements
// CharacterSizeEstimation and make_character_size_estimation, so this stage never includes it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

// The body-text character size of a page and how convincing its histogram peaks were.
struct OVELIN_API EstimatedCharacter {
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

class OVELIN_API CharacterSizeEstimation {
public:
    virtual ~CharacterSizeEstimation();

    // Estimates the character size of page, whose image pyramid is levels (levels[k] the page
    // halved k + 1 times), into out; returns the outcome it wrote to out.
    virtual EstimatedCharacter::CharacterEstOutput estimate_character_size(
        const common::Image& page, const std::vector<boost::shared_ptr<common::BasicImage>>& levels,
        EstimatedCharacter& out) = 0;
};

// The library's estimation for a pyramid of level_count levels.
OVELIN_API std::unique_ptr<CharacterSizeEstimation> make_character_size_estimation(int level_count);

}  // namespace geometric
