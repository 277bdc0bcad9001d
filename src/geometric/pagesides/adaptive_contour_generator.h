// The contour images of the operational registration: a page binarized by local contrast, or
// its Canny edges with thresholds taken from its mean grey level and background noise, both
// dilated, so that the page outline shows as the contour of a large blob.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric_test {

class OVELIN_API AdaptiveContourGenerator {
public:
    // Both images are kept, not owned; input must be a grey BasicImage when a generation runs
    // (std::bad_cast otherwise, Geometricexception when it is not grey).
    AdaptiveContourGenerator(const common::Image& input, common::BasicImage& output);
    AdaptiveContourGenerator(const AdaptiveContourGenerator&) = default;
    AdaptiveContourGenerator& operator=(const AdaptiveContourGenerator&) = default;
    ~AdaptiveContourGenerator() = default;

    // The local-contrast binarization of the input over a 77 x 77 window, dilated
    // dilationPasses_ times.
    void generate_binary_objects();
    // Canny edges with f the background noise s, or min(max(s2, 1), 2) when s > 2 (s2 the
    // smallest patch deviation), k = 0.5 for a mean grey level m of at least 140, else 1:
    // high = trunc(m f 0.04 k), low = trunc(m f 0.02 k) (low 1 and high 2 when low falls
    // below 1), after a 5 x 5 box mean; dilated dilationPasses_ times. Stores m and f.
    void generate_edge_objects();

    const common::Image* input_;
    common::BasicImage* output_;
    // Measured by generate_edge_objects; 0 until then.
    float meanGreyLevel_;
    float noiseFactor_;
    int dilationPasses_;

protected:
    void adaptive_binarize();
    // Canny with low and high into the output (after a 5 x 5 box mean when smoothing is not
    // 0), dilated dilationPasses_ times with the row padding cleared.
    void canny_edge_detector(const common::Image& input, common::BasicImage& output, int low, int high, int smoothing);
    // Canny with the stored mean and noise factor, k = factor x 0.5 for a mean of at least
    // 140, else factor.
    void perform_canny(float factor);

private:
    void run_canny(float k);
};

}  // namespace geometric_test
