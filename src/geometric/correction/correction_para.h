// The parameters of an image correction: the interpolation rule, chosen from the input's
// pixel type when the correction is built.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/correction/interpolation_type.h"

namespace geometric {

class OVELIN_API CorrectionPara {
public:
    // Binary: nearest; grey: bilinear; colour: colour bilinear; four bytes: bilinear. Any
    // other type (and no image) gives nearest; the corrections refuse such inputs.
    explicit CorrectionPara(const common::Image* image);
    CorrectionPara(const CorrectionPara& other) = default;
    CorrectionPara(CorrectionPara&& other) = default;
    CorrectionPara& operator=(const CorrectionPara& other) = default;
    CorrectionPara& operator=(CorrectionPara&& other) = default;

    InterpolationType interpolationType_;
};

}  // namespace geometric
