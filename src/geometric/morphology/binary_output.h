// Preparing the output of an operation that writes a binary page row for row like its input.
#pragma once

#include "common/image/image.h"

namespace geometric {

// Leaves output as it is when it already holds the input's pixels or can take the input's
// rows (a binary image of the input's stride with at least its rows); otherwise resets it to
// a white binary image of the input's size at 300 x 300 dpi. Throws Geometricexception when
// that image's stride still differs from the input's (an input wrapped with a foreign stride).
void prepare_binary_output(const common::Image& input, common::BasicImage& output);

}  // namespace geometric
