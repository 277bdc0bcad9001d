/*
 * Judges an image's shape and a page quadrilateral's position, area and corrected size. The three
 * member tests only read the borrowed image and corners, so they can be asked in any order. Each
 * starts with has_quadrilateral, which makes the later dereferences and four-corner indexing
 * valid. The area and size tests both measure the corrected page; a failed measurement becomes
 * ratio 0 in the first and a refusal in the second.
 */
#include "geometric/registration/tolm_projective_evaluator.h"

#include <algorithm>
#include <cstdint>

#include "geometric/primitives/angle_and_area.h"
#include "geometric/primitives/corrected_dimension.h"

namespace geometric_test {

using geometric::Geocoordinate;

bool TOLMProjectiveEvaluator::is_camera_document_image(const common::Image& image) {
    const int shorter = std::min(image.width(), image.height());
    const int longer = std::max(image.width(), image.height());
    // Also keeps the division below from meeting a zero side.
    if (shorter < 10) return false;
    // Exactly 7 passes: 700 by 100 is accepted, 701 by 100 is not.
    return !(static_cast<float>(longer) / static_cast<float>(shorter) > 7.0f);
}

float TOLMProjectiveEvaluator::calculate_aspect_ratio(const std::vector<Geocoordinate<float>>& corners) {
    int width = 0, height = 0;
    if (!geometric::obtain_corrected_dimension(corners, width, height)) return 0.0f;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return width <= height ? h / w : w / h;
}

float TOLMProjectiveEvaluator::obtain_aspect_ratio_from_input_corners() const {
    return corners_ != nullptr ? calculate_aspect_ratio(*corners_) : 0.0f;
}

bool TOLMProjectiveEvaluator::has_quadrilateral() const {
    return image_ != nullptr && corners_ != nullptr && corners_->size() == 4;
}

bool TOLMProjectiveEvaluator::is_corners_within_image() const {
    if (!has_quadrilateral()) return false;
    const std::vector<Geocoordinate<float>>& c = *corners_;
    // The last pixel's coordinate, so a 100-pixel-wide image admits x up to 99.
    const float right = static_cast<float>(image_->width() - 1);
    const float bottom = static_cast<float>(image_->height() - 1);
    return c[0].x >= 0.0f && c[3].x >= 0.0f && c[1].x <= right && c[2].x <= right && c[0].y >= 0.0f && c[1].y >= 0.0f &&
           c[2].y <= bottom && c[3].y <= bottom;
}

bool TOLMProjectiveEvaluator::is_quadrangle_large(float minimum_area) const {
    if (!has_quadrilateral() || image_->width() < 1 || image_->height() < 1) return false;
    const float ratio = obtain_aspect_ratio_from_input_corners();
    const float area = geometric::polygon_area(*corners_);
    // With minimum_area 0.5, ratio 1.3 needs more than 0.5 of the image and ratio 1.5 more than
    // 0.4; an unmeasurable ratio of 0 also takes the lower threshold.
    const float threshold = 1.2f < ratio && ratio < 1.4f ? minimum_area : minimum_area - 0.1f;
    // In 64 bits: the pixel count of a large page does not fit an int.
    const std::int64_t pixels = static_cast<std::int64_t>(image_->width()) * image_->height();
    return area / static_cast<float>(pixels) > threshold;
}

bool TOLMProjectiveEvaluator::is_largest_dimension_percentage_large(double minimum_share) const {
    if (!has_quadrilateral() || image_->width() < 1 || image_->height() < 1) return false;
    int width = 0, height = 0;
    if (!geometric::obtain_corrected_dimension(*corners_, width, height)) return false;
    const double width_share = static_cast<double>(width) / image_->width();
    const double height_share = static_cast<double>(height) / image_->height();
    // One long side is enough: 400 by 50 in a 1000 by 1000 image scores 0.4.
    return std::max(width_share, height_share) > minimum_share;
}

}  // namespace geometric_test
