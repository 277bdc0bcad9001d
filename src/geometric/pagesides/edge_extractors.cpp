/*
 * Both extractors hand the image straight to one corner preprocessing step, each with its own
 * fixed setting, and answer 0 whenever that step returns. The 0 therefore says nothing about how
 * much edges now holds.
 */
#include "geometric/pagesides/edge_extractors.h"

#include "geometric/pagesides/corner_preprocessing.h"

namespace geometric_test {

namespace {

constexpr int kBinarizationWindow = 77;
constexpr int kEdgeDilations = 1;

}  // namespace

EdgeExtractor::~EdgeExtractor() = default;

std::int32_t CannyEdgeExtractor::extract_edges(const common::Image& image, common::BasicImage& edges) const {
    bool smoothed = false;
    geometric::CornerPreprocessing::perform_edge_detection(image, edges, smoothed, kEdgeDilations);
    return 0;
}

std::int32_t OTSUEdgeExtractor::extract_edges(const common::Image& image, common::BasicImage& edges) const {
    geometric::CornerPreprocessing::perform_adaptive_binarization(image, edges, kBinarizationWindow);
    return 0;
}

}  // namespace geometric_test
