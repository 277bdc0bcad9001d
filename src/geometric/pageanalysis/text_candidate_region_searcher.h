// TextCandidateRegionSearcher: the solid-black image of a binary page, the areas at least
// about `size` pixels thick in both directions (photographs, filled shapes, thick bars).
//
// The text/picture separation classes any blob touching these areas as picture.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API TextCandidateRegionSearcher {
public:
    // out becomes a copy of the binary page eroded by size along rows, then along columns.
    // Throws Geometricexception("the solid-black search needs a binary page") otherwise.
    static void identify_candiate_text_region(const common::Image& binary, common::BasicImage& out, int size);
};

}  // namespace geometric
