#include "geometric/primitives/line_fitting.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometric/primitives/fast_exponential.h"

namespace geometric {

namespace {

void distances_to_line(const GeolineBase& line, const std::vector<Geocoordinate<double>>& points,
                       std::vector<double>& distances) {
    distances.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) distances[i] = line.distance_to_point(points[i].x, points[i].y);
}

}  // namespace

void fit_line_to_points(const std::vector<Geocoordinate<double>>& points, double& mean_x, double& mean_y,
                        double& mean_xy, double& mean_xx, double& mean_yy) {
    double sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (const Geocoordinate<double>& p : points) {
        sx += p.x;
        sy += p.y;
        sxy += p.x * p.y;
        sxx += p.x * p.x;
        syy += p.y * p.y;
    }
    const double n = static_cast<double>(points.size());
    mean_x = sx / n;
    mean_y = sy / n;
    mean_xy = sxy / n;
    mean_xx = sxx / n;
    mean_yy = syy / n;
}

bool fit_line_to_points(const std::vector<Geocoordinate<double>>& points, GeolineBase& result) {
    double mx, my, mxy, mxx, myy;
    fit_line_to_points(points, mx, my, mxy, mxx, myy);
    const double var = mxx - mx * mx;
    if (std::fabs(var) < FLT_EPSILON) {
        result = GeolineBase(1.0, 0.0, -mx);
        return true;
    }
    const double slope = (mxy - mx * my) / var;
    result = GeolineBase(slope, -1.0, my - slope * mx);
    return false;
}

bool fit_weighted_line_step(GeolineBase& result, const std::vector<Geocoordinate<double>>& points,
                            std::vector<double>& weights) {
    double total = 0.0;
    for (double w : weights) total += w;
    for (double& w : weights) w /= total;

    double mx = 0.0, my = 0.0, mxx = 0.0, mxy = 0.0;
    const std::size_t n = std::min(points.size(), weights.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double w = weights[i];
        const double x = points[i].x;
        const double y = points[i].y;
        mx += w * x;
        my += w * y;
        mxx += w * (x * x);
        mxy += w * x * y;
    }
    const double var = mxx - mx * mx;
    if (std::fabs(var) <= DBL_EPSILON) {
        result = GeolineBase(1.0, 0.0, -mx);
        return false;
    }
    const double slope = (mxy - my * mx) / var;
    result = GeolineBase(slope, -1.0, my - slope * mx);
    return true;
}

double GeolineAdaptiveLeastSquare::weight_scale(double largest_distance) {
    if (largest_distance > 1.0) return 1.0 / largest_distance;
    if (largest_distance > 0.0) return std::trunc(1.0 / largest_distance + 1.0);
    return 1.0;
}

void GeolineAdaptiveLeastSquare::perform_adaptive_fitting(const std::vector<Geocoordinate<double>>& points,
                                                          bool scale_to_distances, double tolerance) {
    fit_line_to_points(points, *this);
    double previous_angle = angle();

    std::vector<double> distances;
    distances_to_line(*this, points, distances);
    double scale = 1.0;
    if (scale_to_distances && !distances.empty()) {
        scale = weight_scale(*std::max_element(distances.begin(), distances.end()));
    }

    std::vector<double> weights(points.size());
    for (int round = 0; round < MAXIMUM_LOOP; ++round) {
        for (std::size_t i = 0; i < points.size(); ++i) weights[i] = fast_exponential(-distances[i] * scale);
        fit_weighted_line_step(*this, points, weights);
        const double new_angle = angle();
        if (std::fabs(previous_angle - new_angle) < tolerance) break;
        previous_angle = new_angle;
        distances_to_line(*this, points, distances);
    }
}

}  // namespace geometric
