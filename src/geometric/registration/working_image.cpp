/*
 * Turns a page of a served pixel type into the grey image that the registrations search.
 * make_working_image gets a rate for the page first, then applies the grey conversion, the
 * reduction or both. The new image is returned and the rate used goes out through the last
 * parameter.
 */
#include "geometric/registration/working_image.h"

#include <boost/make_shared.hpp>

#include "common/image/geometricexception.h"
#include "common/image/image_messages.h"
#include "geometric/filters/image_integer_down_sampling.h"
#include "geometric/registration/image_downsampling_rate_calculator.h"

namespace geometric {

void make_grey_page(const common::Image& page, common::BasicImage& grey) {
    switch (page.image_type()) {
        case common::IMAGE_GRAY: grey.assign(page); return;
        case common::IMAGE_RGB: grey.assign_gray_from_rgb(page); return;
        case common::IMAGE_BINARY: grey.assign_gray_from_binary(page); return;
        // Throws the message constant itself, not a Geometricexception, so a handler for that
        // class alone does not catch it.
        case common::IMAGE_FOUR_BYTES: throw common::image_messages::kFourByteToGreyNotServed;
        default: throw Geometricexception(common::image_messages::kNotBinaryGreyOrColour);
    }
}

boost::shared_ptr<common::BasicImage> make_working_image(const common::Image& page, int maximum_working_dimension,
                                                         int& rate) {
    const int page_rate = ImageDownsamplingRateCalculator::calculate_downsampling_rate(page, maximum_working_dimension);
    auto working = boost::make_shared<common::BasicImage>();
    if (page_rate > 1 && page.image_type() == common::IMAGE_GRAY) {
        // A grey page is reduced straight away: its grey copy would hold the same bytes.
        ImageIntegerDownSampling::DownSamplingCombined(page, *working, page_rate);
    } else if (page_rate > 1) {
        common::BasicImage grey;
        make_grey_page(page, grey);
        ImageIntegerDownSampling::DownSamplingCombined(grey, *working, page_rate);
    } else {
        make_grey_page(page, *working);
    }
    // Written last, so a throw from the conversion or the reduction leaves the caller's rate as it
    // was.
    rate = page_rate;
    return working;
}

}  // namespace geometric
