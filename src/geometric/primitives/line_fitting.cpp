/*
 * Fits lines of y on x by reducing a point list to means and solving for slope and intercept from
 * them. The templates in the unnamed namespace do the work, and the overloads for double and float
 * points forward to them. The adaptive fit starts from the unweighted line, then repeats a cycle
 * of weights, weighted fit and new distances until the angle settles or MAXIMUM_LOOP rounds have
 * run. The weighted step also rescales the weights it is given.
 */
#include "geometric/primitives/line_fitting.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometric/primitives/fast_exponential.h"

namespace geometric {

namespace {

// The fits below, for double points and for float points: products of two coordinates are
// formed in the coordinate type T, and so are the weighted sums of x^2 and x y.

template <typename T>
void distances_to_line(const GeolineBase& line, const std::vector<Geocoordinate<T>>& points,
                       std::vector<double>& distances) {
    distances.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) distances[i] = line.distance_to_point(points[i].x, points[i].y);
}

template <typename T>
void point_moments(const std::vector<Geocoordinate<T>>& points, double& mean_x, double& mean_y, double& mean_xy,
                   double& mean_xx, double& mean_yy) {
    double sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (const Geocoordinate<T>& p : points) {
        sx += p.x;
        sy += p.y;
        // For float points each product is formed in float before it joins the double sum, so
        // large coordinates lose low digits here.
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

template <typename T>
bool least_squares_line(const std::vector<Geocoordinate<T>>& points, GeolineBase& result) {
    double mx, my, mxy, mxx, myy;
    point_moments(points, mx, my, mxy, mxx, myy);
    // Variance of x as the mean of squares minus the squared mean. Points (0, 1), (1, 3), (2, 5)
    // give 5/3 - 1 = 2/3 and a covariance of 13/3 - 3 = 4/3, hence slope 2 and intercept 3 - 2 * 1
    // = 1.
    const double var = mxx - mx * mx;
    // Rounding can leave a tiny negative variance, hence fabs; dividing by it would give a
    // meaningless slope.
    if (std::fabs(var) < FLT_EPSILON) {
        result = GeolineBase(1.0, 0.0, -mx);
        return true;
    }
    const double slope = (mxy - mx * my) / var;
    result = GeolineBase(slope, -1.0, my - slope * mx);
    return false;
}

template <typename T>
bool weighted_line_step(GeolineBase& result, const std::vector<Geocoordinate<T>>& points,
                        std::vector<double>& weights) {
    double total = 0.0;
    for (double w : weights) total += w;
    // Once the weights sum to 1, the weighted sums below are already means and need no division by
    // a count.
    for (double& w : weights) w /= total;

    double mx = 0.0, my = 0.0;
    T mxx = 0, mxy = 0;
    const std::size_t n = std::min(points.size(), weights.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double w = weights[i];
        const T x = points[i].x;
        const T y = points[i].y;
        mx += w * x;
        my += w * y;
        mxx += w * (x * x);
        mxy += w * x * y;
    }
    const double var = mxx - mx * mx;
    // The return value runs opposite to least_squares_line: here false marks the vertical line.
    if (std::fabs(var) <= DBL_EPSILON) {
        result = GeolineBase(1.0, 0.0, -mx);
        return false;
    }
    const double slope = (mxy - my * mx) / var;
    result = GeolineBase(slope, -1.0, my - slope * mx);
    return true;
}

template <typename T>
void adaptive_line(GeolineBase& line, const std::vector<Geocoordinate<T>>& points, bool scale_to_distances,
                   double tolerance) {
    least_squares_line(points, line);
    double previous_angle = line.angle();

    std::vector<double> distances;
    distances_to_line(line, points, distances);
    double scale = 1.0;
    // max_element on an empty list returns end(), which must not be dereferenced. The scale comes
    // from the unweighted fit and stays fixed for all rounds.
    if (scale_to_distances && !distances.empty()) {
        scale = GeolineAdaptiveLeastSquare::weight_scale(*std::max_element(distances.begin(), distances.end()));
    }

    std::vector<double> weights(points.size());
    for (int round = 0; round < GeolineAdaptiveLeastSquare::MAXIMUM_LOOP; ++round) {
        // Distances belong to the latest line, so each round judges the points afresh; a point on
        // the line gets exponent 0, farther ones a more negative exponent.
        for (std::size_t i = 0; i < points.size(); ++i) weights[i] = fast_exponential(-distances[i] * scale);
        weighted_line_step(line, points, weights);
        const double new_angle = line.angle();
        // Stopping here keeps the newest line. A NaN angle fails this test, so such a fit runs
        // through all rounds.
        if (std::fabs(previous_angle - new_angle) < tolerance) break;
        previous_angle = new_angle;
        distances_to_line(line, points, distances);
    }
}

}  // namespace

void fit_line_to_points(const std::vector<Geocoordinate<double>>& points, double& mean_x, double& mean_y,
                        double& mean_xy, double& mean_xx, double& mean_yy) {
    point_moments(points, mean_x, mean_y, mean_xy, mean_xx, mean_yy);
}

void fit_line_to_points(const std::vector<Geocoordinate<float>>& points, double& mean_x, double& mean_y,
                        double& mean_xy, double& mean_xx, double& mean_yy) {
    point_moments(points, mean_x, mean_y, mean_xy, mean_xx, mean_yy);
}

bool fit_line_to_points(const std::vector<Geocoordinate<double>>& points, GeolineBase& result) {
    return least_squares_line(points, result);
}

bool fit_line_to_points(const std::vector<Geocoordinate<float>>& points, GeolineBase& result) {
    return least_squares_line(points, result);
}

bool fit_weighted_line_step(GeolineBase& result, const std::vector<Geocoordinate<double>>& points,
                            std::vector<double>& weights) {
    return weighted_line_step(result, points, weights);
}

bool fit_weighted_line_step(GeolineBase& result, const std::vector<Geocoordinate<float>>& points,
                            std::vector<double>& weights) {
    return weighted_line_step(result, points, weights);
}

// Puts the farthest point's exponent between -1 and -2: a distance of 4 gives 0.25 and exponent
// -1, while 0.3 gives trunc(4.33) = 4 and exponent -1.2.
double GeolineAdaptiveLeastSquare::weight_scale(double largest_distance) {
    if (largest_distance > 1.0) return 1.0 / largest_distance;
    if (largest_distance > 0.0) return std::trunc(1.0 / largest_distance + 1.0);
    return 1.0;
}

void GeolineAdaptiveLeastSquare::perform_adaptive_fitting(const std::vector<Geocoordinate<double>>& points,
                                                          bool scale_to_distances, double tolerance) {
    adaptive_line(*this, points, scale_to_distances, tolerance);
}

void GeolineAdaptiveLeastSquare::perform_adaptive_fitting(const std::vector<Geocoordinate<float>>& points,
                                                          bool scale_to_distances, double tolerance) {
    adaptive_line(*this, points, scale_to_distances, tolerance);
}

}  // namespace geometric
