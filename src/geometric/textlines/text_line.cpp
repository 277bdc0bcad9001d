/*
 * Fits a line in two passes: a first fit to the whole cluster splits the points into two sides and
 * supplies their distances, then the line is refitted to the points that stay under their side's
 * limit. The object itself is the working line, so select_text_line_inliers measures against
 * whatever fit it holds and has to run between the two fits. When inliers remain, the rating
 * describes the second fit and those points alone.
 */
#include "geometric/textlines/text_line.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometric/textlines/margin_line_fitting.h"
#include "geometric/textlines/text_line_statistics.h"

namespace geometric {

namespace {

constexpr double kAngleTolerance = 0.01;

// base plus FLT_EPSILON when the deviation is at most FLT_EPSILON, so that points at exactly
// the mean distance stay; from a distance of 2 up that sum rounds back to base in float, so
// the threshold is then the next float above base.
float threshold_above(float base, float deviation) {
    if (deviation > FLT_EPSILON) return base;
    return std::max(base + FLT_EPSILON, std::nextafter(base, HUGE_VALF));
}

// distances must run parallel to points. kept is appended to, not cleared, so successive calls
// gather both sides in call order.
void keep_nearer_than(const std::vector<Geocoordinate<float>>& points, const std::vector<float>& distances,
                      float threshold, std::vector<Geocoordinate<float>>& kept) {
    for (std::size_t i = 0; i < points.size(); ++i)
        if (distances[i] < threshold) kept.push_back(points[i]);
}

}  // namespace

void TextLine::formulate_single_text_line(const std::vector<Geocoordinate<float>>& cluster,
                                          std::vector<Geocoordinate<float>>& inliers, LineWeightor& rating) {
    inliers.clear();
    // Resetting both outputs first keeps the early returns from handing out values of an earlier
    // cluster.
    rating = LineWeightor();
    if (cluster.empty()) {
        clear();
        return;
    }

    fit_adaptive_line(cluster, false, kAngleTolerance, false);
    std::vector<Geocoordinate<float>> upper;
    std::vector<Geocoordinate<float>> lower;
    for (const Geocoordinate<float>& p : cluster) {
        if (a * p.x + b * p.y + c >= 0.0) upper.push_back(p);
        else lower.push_back(p);
    }
    select_text_line_inliers(upper, lower, 1, inliers);
    if (inliers.empty()) {
        rating.angle = static_cast<float>(angle());
        return;
    }

    // This overwrites the first fit's coefficients, so the angle and the deviation have to be read
    // after it.
    fit_adaptive_line(inliers, false, kAngleTolerance, false);
    rating.angle = static_cast<float>(angle());
    rating.point_count = static_cast<int>(inliers.size());

    rating.value = calculate_point_line_distance_deviation(*this, inliers);
    float sum_y = 0.0f;
    for (const Geocoordinate<float>& p : inliers) sum_y += p.y;
    rating.position = sum_y / static_cast<float>(inliers.size());
}

void TextLine::select_text_line_inliers(const std::vector<Geocoordinate<float>>& upper,
                                        const std::vector<Geocoordinate<float>>& lower, int factor,
                                        std::vector<Geocoordinate<float>>& inliers) const {
    inliers.clear();
    // Past this exit either the upper side has two or more points or the lower side has at least
    // one, so the statistics below have a side to draw on.
    if (upper.size() < 2 && lower.empty()) {
        inliers = upper;
        return;
    }
    std::vector<float> upper_distances;
    std::vector<float> lower_distances;
    calculate_point_line_distances(*this, upper, upper_distances);
    calculate_point_line_distances(*this, lower, lower_distances);

    const float f = static_cast<float>(factor);
    float upper_threshold = 0.0f;
    float lower_threshold = 0.0f;
    if (upper.size() >= 2) {
        float mean_u = 0.0f;
        float dev_u = 0.0f;
        calculate_float_mean_and_deviation(upper_distances.begin(), upper_distances.end(), mean_u, dev_u);
        float mean_l = mean_u;
        if (lower.size() >= 2) {
            // The lower side's own deviation is discarded: scatter below the line moves its limit
            // through the mean but does not widen the band around it.
            float unused = 0.0f;
            calculate_float_mean_and_deviation(lower_distances.begin(), lower_distances.end(), mean_l, unused);
        }
        // With an upper mean of 1, an upper deviation of 0.5, a lower mean of 0.8 and factor 1,
        // upper points stay below 2.5 and lower ones below 1.3.
        upper_threshold = threshold_above(3.0f * f * dev_u + mean_u, dev_u);
        lower_threshold = threshold_above(mean_l + f * dev_u, dev_u);
    } else {
        // A lone upper point is judged by the lower side's figures: a mean of 2 and a deviation of
        // 1 give limits of 5 above and 3 below.
        float mean_l = 0.0f;
        float dev_l = 0.0f;
        calculate_float_mean_and_deviation(lower_distances.begin(), lower_distances.end(), mean_l, dev_l);
        upper_threshold = threshold_above(3.0f * f * dev_l + mean_l, dev_l);
        lower_threshold = threshold_above(mean_l + f * dev_l, dev_l);
    }
    inliers.reserve(upper.size() + lower.size());
    keep_nearer_than(upper, upper_distances, upper_threshold, inliers);
    keep_nearer_than(lower, lower_distances, lower_threshold, inliers);
}

}  // namespace geometric
