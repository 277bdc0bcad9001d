/*
 * Reads pictures, a mean size and base points off the two blob lists without changing them.
 * Drawing goes through each blob's component, so the calculator must still hold the components it
 * had when the blobs were listed.
 */
#include "geometric/pageanalysis/second_generation/text_blob_collector.h"

#include <limits>
#include <utility>

#include "geometric/components/binary_connected_component.h"
#include "geometric/components/connected_component_calculator.h"

namespace geometric_test {

namespace {

void draw(const std::list<geometric::TextBlob>& blobs, common::BasicImage& out, int width, int height) {
    // reset takes the height before the width, the reverse of this function's own parameters.
    out.reset(height, width, common::IMAGE_BINARY, 300, 300);
    for (const geometric::TextBlob& blob : blobs) blob.component->draw_blob_image(out);
}

}  // namespace

TextBlobCollector::TextBlobCollector(boost::shared_ptr<geometric::ConnectedComponentCalculator> calculator)
    : calculator_(std::move(calculator)) {}

TextBlobCollector::~TextBlobCollector() = default;

void TextBlobCollector::obtain_text_image(common::BasicImage& out, int width, int height) const {
    draw(textBlobs_, out, width, height);
}

void TextBlobCollector::obtain_rejected_image(common::BasicImage& out, int width, int height) const {
    draw(rejectedBlobs_, out, width, height);
}

float TextBlobCollector::obtain_text_area_mean(int min_pixels) const {
    float sum = 0.0f;
    int count = 0;
    for (const geometric::TextBlob& blob : textBlobs_) {
        // The limit itself is excluded: with min_pixels 4, counts of 4, 10 and 20 give (10 + 20) /
        // 2 = 15.
        if (static_cast<long long>(blob.pixel_count) <= min_pixels) continue;
        sum += static_cast<float>(blob.pixel_count);
        ++count;
    }
    // NaN fails every ordered comparison, so bounds scaled from it exclude no blob.
    return count == 0 ? std::numeric_limits<float>::quiet_NaN() : sum / static_cast<float>(count);
}

void TextBlobCollector::obtain_text_bottom_centers(std::vector<geometric::Geocoordinate<float>>& out) const {
    out.clear();
    // The factor 0.5 keeps half pixels: minX_ 3 and maxX_ 6 give 4.5.
    for (const geometric::TextBlob& blob : textBlobs_)
        out.emplace_back(static_cast<float>((blob.box.minX_ + blob.box.maxX_) * 0.5),
                         static_cast<float>(blob.box.maxY_));
}

}  // namespace geometric_test
