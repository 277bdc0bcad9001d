/*
 * Labels a binary image and collects the boundary pixels of each blob whose box reaches at least
 * one threshold. The thresholds scale with the image given to the constructor, not with the one
 * searched later.
 */
#include "geometric/pagesides/large_blob_contour_extractor.h"

#include "geometric/components/connected_component_calculator.h"
#include "geometric/primitives/geobox.h"

namespace geometric_test {

// A 1000 x 1400 image gives limits of about 140000 for area, 50 for width and 70 for height.
LargeBlobExtractorPara::LargeBlobExtractorPara(const common::Image& image) {
    const float width = static_cast<float>(image.width());
    const float height = static_cast<float>(image.height());
    minBlobArea_ = 0.1f * width * height;
    minBlobWidth_ = 0.05f * width;
    minBlobHeight_ = 0.05f * height;
    coveredArea_ = 0.25f * width * height;
    maxSelectedBlobs_ = 3;
}

bool LargeBlobExtractor::obtain_large_blob(const common::Image& image, std::vector<int>& xs, std::vector<int>& ys) {
    const common::BasicImage& binary = dynamic_cast<const common::BasicImage&>(image);
    geometric::ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary);
    bool kept = false;
    for (geometric::BinaryConnectedComponentIterator blob = calculator.begin(); blob != calculator.end(); ++blob) {
        const geometric::Geobox<int> box = blob->get_bounding_box();
        // One reached limit is enough, so at that size a thin blob 4 wide and 70 high passes on
        // its height alone.
        if (static_cast<float>(box.width() * box.height()) >= minBlobArea_ ||
            static_cast<float>(box.width()) >= minBlobWidth_ || static_cast<float>(box.height()) >= minBlobHeight_) {
            blob->get_boundary(xs, ys, false);
            kept = true;
        }
    }
    return kept;
}

}  // namespace geometric_test
