/*
 * Picks the interpolation rule once from the image's type, starting from nearest so that a null
 * image or an unlisted type still leaves a valid rule.
 */
#include "geometric/correction/correction_para.h"

namespace geometric {

CorrectionPara::CorrectionPara(const common::Image* image) : interpolationType_(INTERPOLATION_NEAREST) {
    if (image == nullptr) return;
    switch (image->image_type()) {
        case common::IMAGE_GRAY: interpolationType_ = INTERPOLATION_BILINEAR; break;
        case common::IMAGE_RGB: interpolationType_ = INTERPOLATION_COLOR_BILINEAR; break;
        case common::IMAGE_FOUR_BYTES: interpolationType_ = INTERPOLATION_BILINEAR; break;
        default: break;
    }
}

}  // namespace geometric
