/*
 * Turns a grey page into a 1-bit image in two independent ways, by thresholding what is brighter
 * than its surroundings or by finding edges and thickening them. Both are stateless and write
 * their result into the caller's output image; the edge path first chooses its smoothing from the
 * measured background noise.
 */
#include "geometric/pagesides/corner_preprocessing.h"

#include "common/image/image_operator.h"
#include "geometric/binarization/otsu_binarization.h"
#include "geometric/filters/average_filtering.h"
#include "geometric/filters/canny_edge_detector.h"
#include "geometric/filters/weighted_filtering.h"
#include "geometric/morphology/geo_morph_iterative_dilation.h"

namespace geometric {

void CornerPreprocessing::perform_adaptive_binarization(const common::Image& input, common::BasicImage& output,
                                                        int window) {
    const common::BasicImage& grey = dynamic_cast<const common::BasicImage&>(input);
    common::BasicImage excess;
    // The excess image first receives the local mean and is then overwritten with the difference,
    // so the order of these two calls matters.
    AverageFiltering::use_opencv_algorithm(grey, excess, window, window);
    ImageOperator::substract(grey, excess);
    OtsuBinarization otsu(&excess, &output);
    otsu.despeckle_ = false;
    otsu.invert_ = false;
    otsu.run_binarization();
}

bool CornerPreprocessing::perform_edge_detection(const common::Image& input, common::BasicImage& output,
                                                 bool& strong_smoothing, int dilations) {
    const common::BasicImage& grey = dynamic_cast<const common::BasicImage&>(input);
    const float noise = ImageOperator::calculate_background_std(grey, nullptr);
    strong_smoothing = false;

    common::BasicImage smoothed;
    const common::BasicImage* used = &smoothed;
    // The limits are strict: noise of exactly 5 gets the 5 x 5 mean and leaves strong_smoothing
    // false.
    if (noise > 5.0f) {
        AverageFiltering::use_opencv_algorithm(grey, smoothed, 7, 7);
        strong_smoothing = true;
    } else if (noise > 3.0f) {
        AverageFiltering::use_opencv_algorithm(grey, smoothed, 5, 5);
    } else if (noise > 2.0f) {
        WeightedFiltering::perform_filtering_3_by_3(grey, smoothed, 4);
    } else {
        used = &grey;
    }

    const double mean = ImageOperator::mean(*used);
    const bool is_smoothed = used != &grey;
    // The thresholds follow the page's brightness. A mean of 210 gives 10 and 21 on the unsmoothed
    // page, but 8 and 16 after smoothing.
    const int low = static_cast<int>(mean * (is_smoothed ? 0.04 : 0.05));
    const int high = static_cast<int>(mean * (is_smoothed ? 0.08 : 0.1));

    CannyEdgeDetector::perform_edge_detect(low, high, *used, output);
    output.convert_mask_to_binary();
    GeoMorphIterativeDilation(dilations, true).dilate_image_iterative(output);
    return true;
}

}  // namespace geometric
