// AreaPageanalysis: the text blobs of a binary page by size alone.
//
// The strokes are thickened by iterative 3 x 3 dilation of the caller's page, in place, every
// component becomes a text candidate and the filter's horizontal selection keeps those of
// body-text size. Used for binary pages by the corrector's resolution estimate and the
// feature registration, and inside the ground-disparity analysis.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pageanalysis/pageanalysis.h"

namespace geometric {

class ConnectedComponentCalculator;

class OVELIN_API AreaPageanalysis : public Pageanalysis {
public:
    // binary must be a binary BasicImage when the analysis runs; output may be null. The
    // filter's eccentricity limit is lowered by 0.025 (0.975 to 0.95).
    AreaPageanalysis(const common::Image* binary, common::Image* output);
    // Copies share the calculator, and so the components of the blobs.
    AreaPageanalysis(const AreaPageanalysis&) = default;
    AreaPageanalysis& operator=(const AreaPageanalysis&) = default;
    ~AreaPageanalysis() override;

    // Dilates the input page in place (dilationIterations_ times, when dilate_ is set), labels
    // it in a new calculator, lists every component as a regular blob (both lists are emptied
    // first) and returns the horizontal selection. Throws std::bad_cast when the input is not
    // a BasicImage and Geometricexception("the area page analysis needs a binary page") when
    // it is not binary, in both cases before anything changes.
    bool run_page_analysis() override;

    bool dilate_;
    std::int32_t dilationIterations_;
    bool clearPadding_;  // clear the padding columns the dilation reaches

protected:
    boost::shared_ptr<ConnectedComponentCalculator> calculator_;
};

}  // namespace geometric
