// The threshold search by black-pixel ratio and the morphological adjustment of a binary
// image's black ratio, stepping by 3 x 3 erosions or dilations and finishing with the search.
#include <boost/shared_ptr.hpp>

#include "common/image/image.h"
#include "common/imageutils/image_blurs.h"
#include "common/imageutils/imageutils_internal.h"

namespace common {

using namespace imageutils_internal;

namespace {

// Bisection over thresholds, from the black counts of every byte value of a grey image: a
// threshold t blackens the bytes at or below t.
unsigned char search_threshold(const Image& grey, double wanted_ratio) {
    long long histogram[256] = {};
    for (int y = 0; y < grey.height(); ++y) {
        const unsigned char* r = grey.row(y);
        for (int x = 0; x < grey.width(); ++x) ++histogram[r[x]];
    }
    long long at_or_below[256];
    long long running = 0;
    for (int v = 0; v < 256; ++v) at_or_below[v] = running += histogram[v];
    const double area = static_cast<double>(grey.width()) * static_cast<double>(grey.height());

    int lo = 0, hi = 255, t = 127, best = 127, diff;
    double best_error = 256.0;
    do {
        double d = static_cast<double>(at_or_below[t]) / area - wanted_ratio;
        if (d > 0) {
            hi = t;
        } else {
            d = -d;
            lo = t;
        }
        if (d < best_error) {
            best_error = d;
            best = t;
        }
        diff = hi - lo;
        t = lo + diff / 2;
    } while (diff > 1);
    return static_cast<unsigned char>(best);
}

}  // namespace

void BasicImage::threshold_by_black_ratio(int sigma, double wanted_ratio) {
    if (pixel_type != IMAGE_BINARY && pixel_type != IMAGE_GRAY)
        throw geometric::Geometricexception(imageutils_messages::kNotBinaryOrGrey);
    boost::shared_ptr<BasicImage> smoothed = gaussian_blur(*this, static_cast<double>(sigma));
    smoothed->threshold_to_binary(search_threshold(*smoothed, wanted_ratio));
    swap(*smoothed);
}

unsigned char BasicImage::find_threshold_for_black_ratio(double wanted_ratio) const {
    require_grey(*this);
    if (image_width <= 0 || image_height <= 0) throw geometric::Geometricexception(imageutils_messages::kNoPixels);
    return search_threshold(*this, wanted_ratio);
}

bool BasicImage::adjust_black_ratio_morphologically(double target, double tolerance, int sigma) {
    require_binary(*this);
    if (!(tolerance >= 0)) throw geometric::Geometricexception(imageutils_messages::kNegativeTolerance);
    const double area = static_cast<double>(image_width) * static_cast<double>(image_height);
    long long black = count_black(*this);
    if (black == 0) return false;
    // One step at a time (in place of a recursion as deep as the steps): each step either lands
    // within reach of the band and is kept, or would cross it and becomes the threshold search.
    for (;;) {
        if (black == 0) return true;
        const double ratio = static_cast<double>(black) / area;
        const bool too_black = ratio - tolerance > target;
        if (!too_black && !(target > ratio + tolerance)) return true;
        BasicImage step(*this);
        if (too_black) step.erode_3x3();
        else step.dilate_3x3();
        const long long stepped = count_black(step);
        const double stepped_ratio = static_cast<double>(stepped) / area;
        const bool keep = too_black ? stepped_ratio - tolerance >= target : stepped_ratio + tolerance <= target;
        if (!keep) {
            threshold_by_black_ratio(sigma, target);
            return true;
        }
        // A dilation of an all-black image changes nothing; no further step can either.
        if (stepped == black) return true;
        swap(step);
        black = stepped;
    }
}

}  // namespace common
