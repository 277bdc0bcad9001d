/*
 * Sorts the blobs of a binary page for one scale: each blob is erased, left alone or painted into
 * the scale map. The pixel count is tested first and the size second, so a blob that fails the
 * count is not measured. Erasing changes the page while the labelling made from it is still being
 * walked.
 */
#include "geometric/components/blob_scale_image.h"

namespace geometric {
namespace {

// Pixels per side of scale number s relative to scale number 0.
constexpr int kScaleFactors[6] = {1, 2, 4, 8, 16, 32};
constexpr int kScaleCount = 6;

}  // namespace

unsigned char make_blob_scale_image(ConnectedComponentCalculator& calculator, double maxPixels, double minPixels,
                                    int scale, common::BasicImage& scaleImage, common::BasicImage& binary, int base,
                                    int minSize, bool useHeight, int scaleCount, bool keepFailingCounts) {
    // The clamp keeps scale, tested against scaleCount next, inside the factor table.
    if (scaleCount > kScaleCount) scaleCount = kScaleCount;
    if (base < 0 || scale < base || scale >= scaleCount) return 0;
    if (scaleImage.image_type() != common::IMAGE_GRAY || binary.image_type() != common::IMAGE_BINARY) return 0;
    // With minSize 40, base 1 and scale 3 the threshold is 40 / 4 = 10 pixels, and the enlargement
    // is 8 / 2 = 4.
    const int threshold = minSize / kScaleFactors[scale - base];
    const int enlargement = kScaleFactors[scale] / kScaleFactors[base];
    calculator.formulate_connected_components(binary);
    unsigned char flag = 0;
    for (auto blob = calculator.begin(); blob != calculator.end(); ++blob) {
        const double pixels = static_cast<double>(blob->count_pixel());
        if (pixels < minPixels) {
            if (!keepFailingCounts) blob->undraw_blob_image(binary);
            continue;
        }
        if (pixels > maxPixels) {
            if (!keepFailingCounts) blob->undraw_blob_image(binary);
            flag = 1;
            continue;
        }
        if (scale != base) {
            const Geobox<int> box = blob->get_bounding_box();
            const int size = useHeight ? box.maxY_ - box.minY_ + 1 : box.maxX_ - box.minX_ + 1;
            if (size < threshold) {
                blob->undraw_blob_image(binary);
                continue;
            }
        }
        blob->draw_blob_image(scaleImage, scale + 1, enlargement);
    }
    return flag;
}

}  // namespace geometric
