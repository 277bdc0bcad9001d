/*
 * Turns a grey page into a dilated binary image by one of two paths. Both write to the same output
 * image, so a later run replaces an earlier result. The local-contrast path needs no measurements,
 * while the edge path measures noise and mean brightness, stores them and derives its Canny
 * thresholds from them. perform_canny reuses the stored values, so it belongs after
 * generate_edge_objects.
 */
#include "geometric/pagesides/adaptive_contour_generator.h"

#include <algorithm>

#include "common/image/image_operator.h"
#include "geometric/filters/average_filtering.h"
#include "geometric/filters/canny_edge_detector.h"
#include "geometric/morphology/geo_morph_iterative_dilation.h"
#include "geometric/pagesides/corner_preprocessing.h"

namespace geometric_test {

namespace {

constexpr int kBinarizationWindow = 77;
constexpr float kBrightPage = 140.0f;

}  // namespace

AdaptiveContourGenerator::AdaptiveContourGenerator(const common::Image& input, common::BasicImage& output)
    : input_(&input), output_(&output), meanGreyLevel_(0.0f), noiseFactor_(0.0f), dilationPasses_(2) {}

void AdaptiveContourGenerator::generate_binary_objects() { adaptive_binarize(); }

void AdaptiveContourGenerator::adaptive_binarize() {
    geometric::CornerPreprocessing::perform_adaptive_binarization(*input_, *output_, kBinarizationWindow);
    geometric::GeoMorphIterativeDilation(dilationPasses_, true).dilate_image_iterative(*output_);
}

void AdaptiveContourGenerator::generate_edge_objects() {
    const common::BasicImage& grey = dynamic_cast<const common::BasicImage&>(*input_);
    float smallest = 0.0f;
    const float noise = geometric::ImageOperator::calculate_background_std(grey, &smallest);
    // Noise of 0.8 is used as it is. Noise of 3 gives 1 when the smallest deviation is 0.4, and 2
    // when it is 2.7.
    noiseFactor_ = noise > 2.0f ? std::min(std::max(smallest, 1.0f), 2.0f) : noise;
    meanGreyLevel_ = geometric::ImageOperator::mean(grey);
    run_canny(meanGreyLevel_ >= kBrightPage ? 0.5f : 1.0f);
}

void AdaptiveContourGenerator::perform_canny(float factor) {
    run_canny(meanGreyLevel_ >= kBrightPage ? factor * 0.5f : factor);
}

void AdaptiveContourGenerator::run_canny(float k) {
    // With mean 150, noise factor 1.5 and k 0.5, high is 4.5 and low 2.25, truncated to 4 and 2.
    int high = static_cast<int>(meanGreyLevel_ * (noiseFactor_ * 0.04f) * k);
    int low = static_cast<int>(meanGreyLevel_ * (noiseFactor_ * 0.02f) * k);
    // On a dark or very even page low truncates to 0. Both thresholds are replaced together so
    // that high stays above low.
    if (low < 1) {
        low = 1;
        high = 2;
    }
    canny_edge_detector(*input_, *output_, low, high, 3);
}

void AdaptiveContourGenerator::canny_edge_detector(const common::Image& input, common::BasicImage& output, int low,
                                                   int high, int smoothing) {
    const common::BasicImage& grey = dynamic_cast<const common::BasicImage&>(input);
    common::BasicImage smoothed;
    if (smoothing != 0) geometric::AverageFiltering::use_opencv_algorithm(grey, smoothed, 5, 5);
    geometric::CannyEdgeDetector::perform_edge_detect(low, high, smoothing != 0 ? smoothed : grey, output);
    output.convert_mask_to_binary();
    geometric::GeoMorphIterativeDilation(dilationPasses_, true).dilate_image_iterative(output);
}

}  // namespace geometric_test
