// The working image of a page: a grey copy, reduced by the integer down-sampling rate, on
// which the registrations search. The corrector and the corner search registrations make
// theirs here.
#pragma once

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

// grey becomes a grey copy of page: colour pixels (299 R + 587 G + 114 B) / 1000, binary
// black 0 and white 255, grey bytes unchanged. Throws the plain text "BGRA to grey level
// conversion nog implemented yet in common" for a page of four bytes a pixel, and
// Geometricexception for a page of no pixel type; grey is then unchanged.
OVELIN_API void make_grey_page(const common::Image& page, common::BasicImage& grey);

// The grey copy of page reduced by rate = ImageDownsamplingRateCalculator's rate for
// maximum_working_dimension (block means, ImageIntegerDownSampling::DownSamplingCombined);
// at rate 1 the grey copy itself. Throws as make_grey_page.
OVELIN_API boost::shared_ptr<common::BasicImage> make_working_image(const common::Image& page,
                                                                    int maximum_working_dimension, int& rate);

}  // namespace geometric
