// Extraction of long horizontal and vertical bars (rules, table lines) from a binary page:
// solid areas are left out, gaps across the bar are bridged, and runs of a bar's length kept.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API GeoMorphBarExtractor {
public:
    struct OVELIN_API BarPara {
        BarPara() : solidSize_(16), bridgeSize_(1), minBarLength_(128) {}
        std::int32_t solidSize_;     // runs shorter than this in either direction are not solid
        std::int32_t bridgeSize_;    // dilation across the bar direction
        std::int32_t minBarLength_;  // shortest run counted as a bar
    };

    GeoMorphBarExtractor() = default;
    explicit GeoMorphBarExtractor(const BarPara& para) : para_(para) {}

    // Each writes into output, which must be a BasicImage or be laid out like input
    // (Geometricexception otherwise): the horizontal bars, the vertical bars, both, or the
    // input without its bars.
    void obtain_horizontal_bar(const common::Image& input, common::Image& output);
    void obtain_vertical_bar(const common::Image& input, common::Image& output);
    void obtain_bars(const common::Image& input, common::Image& output);
    void obtain_image_without_bars(const common::Image& input, common::Image& output);

    BarPara para_;
};

}  // namespace geometric
