/*
 * Erodes a copy of the page along one axis and then the other, so that strokes thinner than the
 * given size disappear.
 */
#include "geometric/pageanalysis/text_candidate_region_searcher.h"

#include "common/image/geometricexception.h"
#include "geometric/morphology/geo_morphological.h"
#include "geometric/pageanalysis/pageanalysis_messages.h"

namespace geometric {

void TextCandidateRegionSearcher::identify_candiate_text_region(const common::Image& binary, common::BasicImage& out,
                                                                int size) {
    if (binary.image_type() != common::IMAGE_BINARY)
        throw Geometricexception(pageanalysis_messages::kSolidBlackSearchNeedsBinary);
    out.assign(binary);
    GeoMorphological morphology;
    // The second erosion works on the result of the first, hence both directions must be thick
    // enough.
    morphology.erode_x(out, size);
    morphology.erode_y(out, size);
}

}  // namespace geometric
