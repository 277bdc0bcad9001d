/*
 * Records how the images arrive, then converts the input's pixels in place for sampling.
 */
#include "geometric/correction/correction.h"

#include "geometric/correction/color_transform.h"

namespace geometric {

// The initialisers run before the body, so para_ and inputImageType_ still see a binary input as
// binary, although its pixels are grey afterwards.
Correction::Correction(common::BasicImage* input, common::BasicImage* output)
    : para_(input),
      outputOwnsBuffer_(output != nullptr && output->owns_data()),
      inputImageType_(input != nullptr ? input->image_type() : common::IMAGE_NONE),
      inputImage_(input),
      outputImage_(output) {
    if (input == nullptr) return;
    if (input->image_type() == common::IMAGE_RGB && para_.interpolationType_ == INTERPOLATION_YCBCR_BILINEAR)
        ColorTransform::trans_RGB2YUV(*input);
    if (input->image_type() == common::IMAGE_BINARY) input->convert_binary_to_gray();
}

Correction::~Correction() = default;

}  // namespace geometric
