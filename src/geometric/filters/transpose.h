// Transposition of grey and colour images (rows become columns), for filters that run one
// direction at a time over either axis.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API Transpose {
public:
    // out(y, x) = in(x, y): `out` becomes an image of the input's type with the width and
    // height exchanged and the x and y resolutions exchanged (a wrapped buffer of that byte
    // count is written in place; `out` may be `in`). Throws Geometricexception when `in` is
    // neither grey nor colour.
    static void perform_transpose(const common::Image& in, common::BasicImage& out);
};

}  // namespace geometric
