// The frame every binarization runs in: a grey working copy of the page, an all-white binary
// output of the page's size, the method's thresholding, then removal of isolated black pixels.
//
// The methods (fast and textbook Sauvola, Wolf, Otsu, the multi-scale method) derive from
// Binarization and fill the output in run_binarization_imp; BinarizationEnginee picks one
// by number. Callers set the public fields after construction and run once.
#pragma once

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API Binarization {
public:
    // Throws Geometricexception("the output image is empty") when output is null.
    Binarization(const common::Image* input, common::BasicImage* output);
    // No images; the caller sets input_ and output_ before running.
    Binarization();
    // Copies share the grey working copy.
    Binarization(const Binarization&) = default;
    Binarization& operator=(const Binarization&) = default;
    virtual ~Binarization();

    // The whole run into *output_ (binary, the input's size and resolution):
    // - a binary input is copied to the output unchanged and gives true;
    // - grey and colour inputs (colour entering as (299 R + 587 G + 114 B) / 1000) are
    //   thresholded by the method, then despeckled when despeckle_ is set;
    // - any other type gives false and leaves the output white.
    // The input is never written. Exceptions of the image class and of the method pass
    // through; null images throw Geometricexception.
    bool run_binarization();

    // The method's work on the grey working copy, setting black bits of the zero-filled output.
    virtual bool run_binarization_imp(common::Image* grey) = 0;

    // The grey working copy of the last run, or the input page before any run (null when
    // that input is not a BasicImage). Valid until the next run or the object's end.
    void obtain_grayscale_img(common::BasicImage** grey);

    // Removes isolated black pixels of the output in place when despeckle_ is set.
    void perform_despeckling();

    const common::Image* input_;
    common::BasicImage* output_;
    bool despeckle_;

protected:
    // The run of a grey input up to the despeckling: the working copy, the white output, then
    // run_binarization_imp on the copy; its result. A method that reads the whole page in
    // passes of its own may override it to fill the copy in one of them, leaving greyImage_
    // and the output as this does.
    virtual bool run_grey_page();

    // Makes *output_ the binary image of the input's size and resolution, zero-filled (white)
    // unless cleared is false, for a method that then writes every byte of it.
    void prepare_output(bool cleared = true);

    // Makes image grey in place: grey stays, colour takes the weighted conversion; false for
    // every other type, which is left unchanged.
    bool convert_image_to_grey_level(boost::shared_ptr<common::BasicImage> image);

    boost::shared_ptr<common::BasicImage> greyImage_;
};

}  // namespace geometric
