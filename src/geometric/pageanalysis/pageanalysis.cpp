/*
 * Provides the queries shared by the page analyses, all answered from the blob lists that a
 * derived run leaves in the filter. Images are redrawn from the blobs' components on a page of the
 * stored size, while the mean box and the resolution derive from the regular boxes alone. Before a
 * run the lists hold nothing to report, so the queries belong after it.
 */
#include "geometric/pageanalysis/pageanalysis.h"

#include <cstdint>

#include "common/image/geometricexception.h"
#include "geometric/components/binary_connected_component.h"
#include "geometric/morphology/geo_morphological.h"
#include "geometric/pageanalysis/pageanalysis_messages.h"

namespace geometric {

Pageanalysis::Pageanalysis(const common::Image* input, common::Image* output) : input_(input), output_(output) {
    // The check has to precede the size reads below, which dereference the input.
    if (input == nullptr) throw Geometricexception(pageanalysis_messages::kPageMissing);
    textBlobFilter_.width_ = input->width();
    textBlobFilter_.height_ = input->height();
}

Pageanalysis::~Pageanalysis() = default;

int Pageanalysis::obtain_normal_text_image(common::BasicImage& out) const {
    draw_blobs(textBlobFilter_.regularTextBlobs_, out);
    return 0;
}

int Pageanalysis::obtain_irregular_text_image(common::BasicImage& out) const {
    draw_blobs(textBlobFilter_.irregularTextBlobs_, out);
    return 0;
}

// The regular blobs go first because drawing them resets out; the irregular ones need their own
// image, as drawing them into out would erase the first set. Both images take the filter's size,
// so they match for the OR.
int Pageanalysis::obtain_all_text_image(common::BasicImage& out) const {
    obtain_normal_text_image(out);
    common::BasicImage irregular;
    obtain_irregular_text_image(irregular);
    GeoMorphological().or2(out, irregular);
    return 0;
}

void Pageanalysis::obtain_average_bounding_box(int& width, int& height) const {
    width = 0;
    height = 0;
    const std::list<TextBlob>& blobs = textBlobFilter_.regularTextBlobs_;
    // Returning early leaves 0 x 0 and avoids dividing by an empty count.
    if (blobs.empty()) return;
    std::uint64_t width_sum = 0;
    std::uint64_t height_sum = 0;
    for (const TextBlob& blob : blobs) {
        width_sum += static_cast<std::uint64_t>(blob.box.width());
        height_sum += static_cast<std::uint64_t>(blob.box.height());
    }
    // The division truncates: heights 20 and 23 sum to 43 and give 21.
    width = static_cast<int>(width_sum / blobs.size());
    height = static_cast<int>(height_sum / blobs.size());
}

int Pageanalysis::obtain_spatial_resolution() const {
    int width = 0;
    int height = 0;
    obtain_average_bounding_box(width, height);
    // Scales linearly from the mean height: 22 pixels give 300, 33 give 450, and 23 give 313.6,
    // cut to 313.
    return static_cast<int>(static_cast<float>(height) / 22.0 * 300.0);
}

bool Pageanalysis::obtain_regular_text_bottom_centers(std::vector<Geocoordinate<float>>& out) const {
    textBlobFilter_.obtain_regular_text_bottom_centers(out);
    return true;
}

bool Pageanalysis::obtain_regular_text_bottom_left(const std::vector<Geocoordinate<float>>& points,
                                                   std::vector<Geocoordinate<float>>& out) const {
    textBlobFilter_.obtain_regular_text_bottom_left(points, out);
    return true;
}

bool Pageanalysis::obtain_regular_text_bottom_right(const std::vector<Geocoordinate<float>>& points,
                                                    std::vector<Geocoordinate<float>>& out, float gap) const {
    textBlobFilter_.obtain_regular_text_bottom_right(points, out, gap);
    return true;
}

TextBlobFilter::SlimBlobOutput Pageanalysis::run_slim_blob_searching(std::vector<GeolineBasePoints<float>>& lines,
                                                                     std::vector<double>& eccentricities) const {
    return textBlobFilter_.select_blob_for_vertical_vp(lines, eccentricities);
}

// Discards whatever out held, then lets each component draw itself, so the calculator that owns
// the components must still be alive.
void Pageanalysis::draw_blobs(const std::list<TextBlob>& blobs, common::BasicImage& out) const {
    out.reset(textBlobFilter_.height_, textBlobFilter_.width_, common::IMAGE_BINARY, 300, 300);
    for (const TextBlob& blob : blobs) blob.component->draw_blob_image(out);
}

}  // namespace geometric
