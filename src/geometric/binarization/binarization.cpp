/*
 * Takes a page through fixed steps: pointer checks, a grey copy in greyImage_, a white output, the
 * derived class's run_binarization_imp, then despeckling. Grey pages go through the overridable
 * run_grey_page, while other types are handled in run_binarization itself. Both images are
 * borrowed raw pointers that must outlive the run; the grey copy is owned through a shared
 * pointer.
 */
#include "geometric/binarization/binarization.h"

#include <boost/make_shared.hpp>

#include "common/image/geometricexception.h"
#include "geometric/binarization/binarization_messages.h"
#include "geometric/morphology/geo_despeckle.h"

namespace geometric {

// A null input is accepted here and only reported by run_binarization.
Binarization::Binarization(const common::Image* input, common::BasicImage* output)
    : input_(input), output_(output), despeckle_(true) {
    if (output == nullptr) throw Geometricexception(binarization_messages::kOutputMissing);
}

Binarization::Binarization() : input_(nullptr), output_(nullptr), despeckle_(true) {}

Binarization::~Binarization() = default;

bool Binarization::run_binarization() {
    // Checked again because the default constructor leaves null and the field is public.
    if (output_ == nullptr) throw Geometricexception(binarization_messages::kOutputMissing);
    if (input_ == nullptr) throw Geometricexception(binarization_messages::kInputMissing);

    if (input_->image_type() == common::IMAGE_GRAY) {
        if (!run_grey_page()) return false;
    } else {
        // Made before the binary test, so after a binary page obtain_grayscale_img returns this
        // run's copy, still binary.
        greyImage_ = boost::make_shared<common::BasicImage>(*input_);
        if (input_->image_type() == common::IMAGE_BINARY) {
            output_->assign(*input_);
            return true;
        }
        // Must precede the conversion, whose failure returns at once and relies on the output
        // being white already.
        prepare_output();
        if (!convert_image_to_grey_level(greyImage_)) return false;
        if (!run_binarization_imp(greyImage_.get())) return false;
    }
    if (despeckle_) perform_despeckling();
    return true;
}

bool Binarization::run_grey_page() {
    greyImage_ = boost::make_shared<common::BasicImage>(*input_);
    prepare_output();
    return run_binarization_imp(greyImage_.get());
}

void Binarization::prepare_output(bool cleared) {
    const int height = input_->height();
    const int width = input_->width();
    if (cleared) {
        output_->reset(height, width, common::IMAGE_BINARY, input_->x_resolution(), input_->y_resolution());
    } else {
        output_->reset_unfilled(height, width, common::IMAGE_BINARY, input_->x_resolution(), input_->y_resolution());
    }
}

// Without a copy, *grey points at the input itself with const removed, so writing through it would
// change the page.
void Binarization::obtain_grayscale_img(common::BasicImage** grey) {
    if (greyImage_) {
        *grey = greyImage_.get();
    } else {
        *grey = const_cast<common::BasicImage*>(dynamic_cast<const common::BasicImage*>(input_));
    }
}

void Binarization::perform_despeckling() {
    if (despeckle_) GeoDespeckle::removeIsolatedPixel(*output_, *output_);
}

// The pointer is passed by value but the image is shared, so the conversion shows in greyImage_.
bool Binarization::convert_image_to_grey_level(boost::shared_ptr<common::BasicImage> image) {
    switch (image->image_type()) {
        case common::IMAGE_GRAY: return true;
        case common::IMAGE_RGB: image->convert_rgb_to_gray(true); return true;
        default: return false;
    }
}

}  // namespace geometric
