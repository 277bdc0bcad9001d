// TOLMProjectiveEvaluator: the questions that decide whether a found page quadrilateral is
// accepted: is the image a camera document at all, do the corners lie inside it, does the
// quadrilateral cover enough of it, and is the corrected page large enough.
//
// The corrector asks them before any work and to validate its result, the corner search
// registrations after their search; the angle and convexity test between them is
// CornerExaminer's. Corners run top-left, top-right, bottom-right, bottom-left, in the
// image's pixels; sizes follow the corrected-page size rule (obtain_corrected_dimension).
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric_test {

class OVELIN_API TOLMProjectiveEvaluator {
public:
    // A view for one validation: both are borrowed and must outlive the evaluator.
    TOLMProjectiveEvaluator(const common::Image* image, const std::vector<geometric::Geocoordinate<float>>* corners)
        : image_(image), corners_(corners) {}
    TOLMProjectiveEvaluator(const TOLMProjectiveEvaluator&) = default;
    TOLMProjectiveEvaluator& operator=(const TOLMProjectiveEvaluator&) = default;
    ~TOLMProjectiveEvaluator() = default;

    // The shorter side is at least 10 pixels and the longer at most 7 times it.
    static bool is_camera_document_image(const common::Image& image);

    // The corrected page's longer side over its shorter, at least 1; 0 when the list holds
    // fewer than four corners or their size cannot be measured.
    static float calculate_aspect_ratio(const std::vector<geometric::Geocoordinate<float>>& corners);

    // Each corner on its outer sides only: the left corners x >= 0, the right ones
    // x <= W - 1, the top ones y >= 0, the bottom ones y <= H - 1 (in float). So a top-left
    // corner beyond the right edge passes.
    bool is_corners_within_image() const;

    // The quadrilateral's area over the image's is above minimum_area when the aspect ratio
    // lies strictly between 1.2 and 1.4, and above minimum_area - 0.1 otherwise.
    bool is_quadrangle_large(float minimum_area) const;

    // The corrected page's width over the image's, or its height over the image's, exceeds
    // minimum_share.
    bool is_largest_dimension_percentage_large(double minimum_share) const;

protected:
    // calculate_aspect_ratio of the held corners.
    float obtain_aspect_ratio_from_input_corners() const;

private:
    // An image and exactly four corners to judge: every member answers false without them.
    bool has_quadrilateral() const;

    const common::Image* image_;
    const std::vector<geometric::Geocoordinate<float>>* corners_;
};

}  // namespace geometric_test
