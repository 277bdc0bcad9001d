// Integer down-sampling of grey pages: each output pixel is the truncated mean of an n x n
// block of input pixels; right-hand columns and bottom rows that fill no whole block are dropped.
//
// The corrector reduces its working page by its down-sampling rate (DownSamplingCombined),
// the image pyramid of the multi-scale binarization halves its levels (DownSampling2).
// All forms give the same bytes for the same factor.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "common/image/kernel_path.h"

namespace geometric {

class OVELIN_API ImageIntegerDownSampling {
public:
    ImageIntegerDownSampling& operator=(const ImageIntegerDownSampling&) { return *this; }
    ImageIntegerDownSampling& operator=(ImageIntegerDownSampling&&) { return *this; }

    // Halves input into output: (H / 2) x (W / 2) means of 2 x 2 blocks. An output without
    // a buffer becomes a grey 300 x 300 dpi image. An output holding the input's own buffer
    // (the in-place case) keeps that buffer, its type and resolutions; only its dimensions
    // change. Any other output keeps its buffer and resolutions when that buffer is a grey
    // one of exactly the halved size, and is reset to a grey 300 x 300 dpi image otherwise.
    // Throws Geometricexception when input is not grey. Both kernel paths give the same bytes.
    static void DownSampling2(const common::Image& input, common::BasicImage& output,
                              common::KernelPath path = common::KernelPath::fastest);
    // Halves image in place.
    static void DownSampling2(common::BasicImage& image);

    // Factor 2 is DownSampling2; any other factor resets output to a grey 300 x 300 dpi image
    // of (H / n) x (W / n) block means. Output may be the input image itself.
    // Throws Geometricexception when n < 1 or input is not grey.
    static void DownSamplingCombined(const common::Image& input, common::BasicImage& output, int n);
    // The block means written pixel by pixel; same contract as DownSamplingCombined for n != 2.
    static void DownSamplingN(const common::Image& input, common::BasicImage& output, int n);
    // The block means through a summed-area table per block row; same contract as DownSamplingN.
    static void DownSamplingSummedAreaTable(const common::Image& input, common::BasicImage& output, int n);

private:
    // Sets width, stride, height and byte count of image, leaving its buffer and other fields.
    static void change_image_dimension(common::BasicImage& image, int width, int height);
};

}  // namespace geometric
