#include "geometric/textlines/eignpoints_para_setup.h"

#include <algorithm>

namespace geometric {

bool calculate_nearest_distance_statistics(const std::vector<Geocoordinate<float>>& points, float& mean,
                                           float& median) {
    mean = 0.0f;
    median = 0.0f;
    if (points.empty()) return false;

    std::vector<float> nearest(points.size());
    float sum = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        float distance = EignpointsParaSetup::kNoNeighbourDistance;
        int index = 0;
        points[i].nearest_distance_exclude_itself(points, distance, index);
        nearest[i] = distance;
        sum += distance;
    }
    mean = sum / static_cast<float>(nearest.size());
    const auto middle = nearest.begin() + static_cast<std::ptrdiff_t>(nearest.size() / 2);
    std::nth_element(nearest.begin(), middle, nearest.end());
    median = *middle;
    return true;
}

bool EignpointsParaSetup::set_up_eignpoints_para(const Pageanalysis* analysis,
                                                 std::vector<Geocoordinate<float>>& points,
                                                 HybridProjectivePara& para) const {
    if (analysis == nullptr) return false;
    analysis->obtain_regular_text_bottom_centers(points);
    float mean = 0.0f;
    float median = 0.0f;
    if (!calculate_nearest_distance_statistics(points, mean, median)) return false;
    // Without two distinct points the median is the stand-in distance, which would open
    // every threshold of the stage to the whole page.
    if (!(median < kNoNeighbourDistance)) return false;
    para.set_eignpoint_dis(median);
    return true;
}

}  // namespace geometric
