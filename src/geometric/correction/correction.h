// The base of image corrections: a correction reads an input image and writes the
// corrected page into an output image, which it sizes itself when the output owns its
// buffer and otherwise writes into the caller's buffer.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/correction/correction_para.h"

namespace geometric {

class OVELIN_API Correction {
public:
    // Keeps both images (neither owned) and records the output's buffer ownership and the
    // input's pixel type as they are now. Converts the input in place: a binary input to grey
    // (a wrapped buffer is left as it was; the input then owns a grey copy), and a colour input
    // to Y, Cr, Cb when the interpolation rule samples that. Throws the image class's
    // allocation messages.
    Correction(common::BasicImage* input, common::BasicImage* output);
    Correction(const Correction& other) = default;
    Correction& operator=(const Correction& other) = default;
    virtual ~Correction();

    // Writes the corrected page into the output; false when the correction refused its images.
    virtual bool run_correction() = 0;
    // The size the output will have.
    virtual void obtain_output_img_dimension(int& width, int& height) const = 0;

protected:
    CorrectionPara para_;
    bool outputOwnsBuffer_;
    common::ImageType inputImageType_;
    common::BasicImage* inputImage_;
    common::BasicImage* outputImage_;
};

}  // namespace geometric
