/*
 * Reduces the components of a binarized page to character-like blobs by passing each one through a
 * chain of rejections, where the first failed test drops it. Pixel count and box size come first,
 * since they need no page; the tests against the solid-black page and the grey levels follow.
 * Survivors are appended with a pointer to their component, so the calculator has to outlive the
 * list it fills.
 */
#include "geometric/pageanalysis/connected_compnent_classifier.h"

#include "common/image/geometricexception.h"
#include "geometric/components/binary_connected_component.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/pageanalysis/pageanalysis_messages.h"

namespace geometric {

namespace {

// Side of the window of the local background level at a contour pixel (radius 2).
const int kGroundWindow = 5;

bool same_size(const common::Image& a, const common::Image& b) {
    return a.width() == b.width() && a.height() == b.height();
}

}  // namespace

// Only these four limits are copied; the record's ground window and foreground choice have no
// effect here, and later changes to the record do not reach the classifier.
ConnectedCompnentClassifier::ConnectedCompnentClassifier(const TextPictureSeperatorPara& para)
    : minBlobPixels_(para.minBlobPixels_),
      maxBlobHeight_(para.maxBlobHeight_),
      maxBlobWidth_(para.maxBlobWidth_),
      minGroundDisparity_(para.minGroundDisparity_) {}

void ConnectedCompnentClassifier::identify_text_connected_components(
    ConnectedComponentCalculator* calculator, const common::Image& solid, const common::Image& dilated,
    const common::Image& binary, const common::Image& grey, std::list<TextBlob>& texts) {
    // Checked before the loop, so a mismatch leaves texts untouched.
    if (solid.image_type() != common::IMAGE_BINARY || dilated.image_type() != common::IMAGE_BINARY ||
        binary.image_type() != common::IMAGE_BINARY || grey.image_type() != common::IMAGE_GRAY ||
        !same_size(solid, binary) || !same_size(dilated, binary) || !same_size(grey, binary))
        throw Geometricexception(pageanalysis_messages::kClassificationPagesDiffer);
    for (auto it = calculator->begin(); it != calculator->end(); ++it) {
        BinaryConnectedComponent* component = &*it;
        const unsigned int pixels = component->count_pixel();
        const Geobox<int> box = component->get_bounding_box();
        // Widening keeps the comparison signed: compared as unsigned, a limit of -1 would turn
        // into a huge number and reject every blob.
        if (static_cast<long long>(pixels) < minBlobPixels_) continue;
        // The difference is one less than the inclusive size: with a limit of 128, columns 10 to
        // 137 give 127 and pass, while 10 to 138 give 128 and fail.
        if (box.maxY_ - box.minY_ >= maxBlobHeight_ || box.maxX_ - box.minX_ >= maxBlobWidth_) continue;
        if (find_picture_blob_via_thick_stick(solid, component)) continue;
        if (find_picture_blob_via_ground_disparity(binary, dilated, grey, component)) continue;
        texts.emplace_back(box, pixels, component);
    }
}

bool ConnectedCompnentClassifier::find_picture_blob_via_thick_stick(const common::Image& solid,
                                                                    BinaryConnectedComponent* component) {
    return component->is_thick_blob(solid);
}

bool ConnectedCompnentClassifier::find_picture_blob_via_ground_disparity(const common::Image& binary,
                                                                         const common::Image& dilated,
                                                                         const common::Image& grey,
                                                                         BinaryConnectedComponent* component) {
    BinaryConnectedComponent::BlobNeighborForeBack levels;
    component->fore_back_neighbor(binary, dilated, grey, kGroundWindow, levels);
    // With a limit of 30, background 200 and blob mean 175 differ by 25, so the blob is a picture;
    // a mean of 170 gives exactly 30 and stays text.
    return levels.background_level - levels.overall_level < minGroundDisparity_;
}

}  // namespace geometric
