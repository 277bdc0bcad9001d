// TextBlobCollector: the result of a second-generation page analysis: the text blobs, the
// blobs set aside, and the component calculator their components live in.
//
// Held by boost::shared_ptr; it keeps the calculator alive, so its blobs stay valid for as
// long as a caller holds the collector, after the analysis that made it is gone.
#pragma once

#include <list>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/components/text_blob.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {
class ConnectedComponentCalculator;
}

namespace geometric_test {

class OVELIN_API TextBlobCollector {
public:
    // Empty lists around the calculator that owns the blobs' components.
    explicit TextBlobCollector(boost::shared_ptr<geometric::ConnectedComponentCalculator> calculator);
    TextBlobCollector(const TextBlobCollector&) = default;
    TextBlobCollector& operator=(const TextBlobCollector&) = default;
    ~TextBlobCollector();

    // out becomes a white binary image of height x width at 300 x 300 dpi with the text
    // (or the rejected) blobs drawn black, clipped to the image.
    void obtain_text_image(common::BasicImage& out, int width, int height) const;
    void obtain_rejected_image(common::BasicImage& out, int width, int height) const;
    // Mean pixel count of the text blobs with more than min_pixels pixels, summed and
    // divided in float; NaN when there is none.
    float obtain_text_area_mean(int min_pixels) const;
    // out becomes ((minX_ + maxX_) * 0.5, maxY_) of every text blob, in list order.
    void obtain_text_bottom_centers(std::vector<geometric::Geocoordinate<float>>& out) const;

    std::list<geometric::TextBlob> textBlobs_;
    std::list<geometric::TextBlob> rejectedBlobs_;
    boost::shared_ptr<geometric::ConnectedComponentCalculator> calculator_;
};

}  // namespace geometric_test
