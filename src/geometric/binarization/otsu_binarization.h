// Otsu's global threshold (method 4): the threshold that maximises the between-class
// variance of the grey histogram.
//
// With the defaults dark pixels come out black like every other method; the corner
// preprocessing switches despeckle_ and invert_ off so that pixels above the threshold of
// a background-subtracted page are the black ones.
#pragma once

#include "api/ovelin_export.h"
#include "geometric/binarization/binarization.h"

namespace geometric {

class OVELIN_API OtsuBinarization : public Binarization {
public:
    OtsuBinarization(const common::Image* input, common::BasicImage* output);
    OtsuBinarization(const OtsuBinarization&) = default;
    OtsuBinarization& operator=(const OtsuBinarization&) = default;
    ~OtsuBinarization() override;

    // Inside the page's one-pixel frame, pixels above the threshold t are set black; the
    // frame stays clear. With invert_ the whole output is then complemented: pixels at or
    // below t and the frame are black, the row padding past the width stays clear. True.
    bool run_binarization_imp(common::Image* grey) override;

    // The threshold of a grey image's height x width bytes from row(0).
    static void obtain_threshold(const common::Image& grey, unsigned char& threshold);
    // The first t of the largest between-class variance over the histogram of height x width
    // bytes from pixels (unpadded rows); 0 when no t gives a variance above 0. Returns 0.
    static int otsu_threshold(const unsigned char* pixels, int height, int width, unsigned char& threshold);

    bool invert_;

protected:
    // A grey page whose rows lie one after another is read by the histogram and then by the
    // thresholding, which copies each row into the working copy as it goes; other pages run
    // as in the base.
    bool run_grey_page() override;
};

}  // namespace geometric
