// Removal of isolated black pixels from packed binary pages (a set bit is black).
//
// Every binarization runs it on its result; the text/picture separation despeckles its
// Sauvola page. The first and last rows and the first and last byte of every row are kept
// as they are; elsewhere a black pixel stays only when one of its 8 neighbours is black.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API GeoDespeckle {
public:
    // Despeckles height rows of stride bytes from source into destination (which may be
    // source itself). Padding bits count as pixels; width is not used. Always true.
    static bool removeIsolatedPixel(unsigned char* source, int height, int width, int stride,
                                    unsigned char* destination);
    // Despeckles a binary image into output, which may be the input itself. An output that
    // cannot take the input's rows (no buffer, too small, another stride or type) is first
    // reset to a binary image of the input's size at 300 x 300 dpi; throws
    // Geometricexception when even that image's stride differs from the input's. Always true.
    static bool removeIsolatedPixel(const common::BasicImage& input, common::BasicImage& output);
};

}  // namespace geometric
