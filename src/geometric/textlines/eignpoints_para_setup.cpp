#include "geometric/textlines/eignpoints_para_setup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace geometric {

namespace {

// Each point's distance to its nearest other point, as
// Geocoordinate::nearest_distance_exclude_itself measures it (a point equal to it counts as
// kNoNeighbourDistance away), found by a sweep over the points in the order of x that stops
// where the columns alone lie farther than the nearest point found.
void nearest_distances(const std::vector<Geocoordinate<float>>& points, std::vector<float>& nearest) {
    const std::size_t n = points.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&points](std::size_t a, std::size_t b) { return points[a].x < points[b].x; });
    nearest.assign(n, EignpointsParaSetup::kNoNeighbourDistance);
    for (std::size_t k = 0; k < n; ++k) {
        const Geocoordinate<float>& p = points[order[k]];
        float best = EignpointsParaSetup::kNoNeighbourDistance;
        // A distance is at least its column difference, up to the rounding of its square.
        auto beyond = [&best](float dx) { return dx > best + best * 1e-5f; };
        auto consider = [&p, &best](const Geocoordinate<float>& q) {
            if (p.x == q.x && p.y == q.y) return;
            const float dx = p.x - q.x;
            const float dy = p.y - q.y;
            const float dx2 = dx * dx;
            const float dy2 = dy * dy;
            const float d = static_cast<float>(std::sqrt(static_cast<double>(dx2) + static_cast<double>(dy2)));
            if (d < best) best = d;
        };
        for (std::size_t m = k + 1; m < n && !beyond(points[order[m]].x - p.x); ++m) consider(points[order[m]]);
        for (std::size_t m = k; m-- > 0 && !beyond(p.x - points[order[m]].x);) consider(points[order[m]]);
        nearest[order[k]] = best;
    }
}

}  // namespace

bool calculate_nearest_distance_statistics(const std::vector<Geocoordinate<float>>& points, float& mean,
                                           float& median) {
    mean = 0.0f;
    median = 0.0f;
    if (points.empty()) return false;

    std::vector<float> nearest;
    nearest_distances(points, nearest);
    float sum = 0.0f;
    for (const float distance : nearest) sum += distance;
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
