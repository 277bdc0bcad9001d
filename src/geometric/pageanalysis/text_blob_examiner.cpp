/*
 * Reduces a blob or point set to coordinate sums, derives central moments from them, and reads
 * orientation and elongation off the moments. For a blob, the sums come from its pixel runs; the
 * angle is tested first, then the eccentricity, and only a blob that passes both yields a line.
 * The moments must be derived before the angle or eccentricity is asked for, since both read
 * nothing else.
 */
#include "geometric/pageanalysis/text_blob_examiner.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "geometric/components/binary_connected_component.h"

namespace geometric {

namespace {

// Sum of k * k for k = 0 .. last (0 for last < 1).
std::int64_t sum_of_squares_to(std::int64_t last) { return last * (last + 1) * (2 * last + 1) / 6; }

}  // namespace

// The angle bounds are fixed here, so changing angleDeviation_ later does not move them;
// minEccentricity_ is read on each call and may be adjusted between calls.
TextBlobExaminer::TextBlobExaminer(double min_eccentricity, float angle_deviation)
    : minEccentricity_(min_eccentricity),
      angleDeviation_(angle_deviation),
      lowerAngle_(90.0f - angle_deviation),
      upperAngle_(90.0f + angle_deviation) {}

bool TextBlobExaminer::extract_line_from_blob(const TextBlob& blob, GeolineBasePoints<float>& line,
                                              double& eccentricity) {
    TextBlobFeature feature;
    get_features_from_blob(blob, feature);
    // A blob without runs leaves the moments underived, and the centroid below would divide by
    // zero.
    if (feature.n == 0) return false;
    const float angle = get_blob_angle(feature);
    if (lowerAngle_ > angle || angle > upperAngle_) return false;
    const double blob_eccentricity = get_blob_eccentricity(feature);
    if (minEccentricity_ > blob_eccentricity) return false;
    eccentricity = blob_eccentricity;
    const double n = static_cast<double>(feature.n);
    const Geocoordinate<float> centroid(static_cast<float>(feature.Sx / n), static_cast<float>(feature.Sy / n));
    line.use_angle_and_point(angle, centroid);
    return true;
}

// With s and r as below this equals sqrt(2r / (s + r)). An upright bar 1 pixel wide and 10 high
// has mu20 = 1/12 and mu02 = 100/12, so s = 101/12, r = 99/12 and the result is sqrt(0.99), about
// 0.995. The 1/12 added in derive_moments keeps a above zero even for one pixel.
double TextBlobExaminer::get_blob_eccentricity(TextBlobFeature& feature) {
    const double s = feature.mu20 + feature.mu02;
    const double spread = feature.mu20 - feature.mu02;
    const double r = std::sqrt(4.0 * feature.mu11 * feature.mu11 + spread * spread);
    const double a = std::sqrt(2.0) * std::sqrt(s + r);
    const double b = std::sqrt(2.0) * std::sqrt(s - r);
    return std::sqrt(a * a - b * b) / a;
}

void TextBlobExaminer::get_features_from_blob(const std::vector<Geocoordinate<int>>& points, TextBlobFeature& feature) {
    for (const Geocoordinate<int>& p : points) {
        const double x = p.x;
        const double y = p.y;
        feature.n += 1;
        feature.Sx += x;
        feature.Sy += y;
        feature.Sxy += x * y;
        feature.Sxx += x * x;
        feature.Syy += y * y;
    }
    if (feature.n != 0) derive_moments(feature);
}

void TextBlobExaminer::get_features_from_blob(const TextBlob& blob, TextBlobFeature& feature) {
    // Each run adds its closed-form sums; every partial sum is an integer well inside the
    // exact range of a double, so this equals adding the pixels one by one.
    for (const BinaryConnectedComponent* element = blob.component; element != nullptr; element = element->next) {
        for (const auto& run_at_row : element->stroke.runs) {
            const std::int64_t first = run_at_row.first->first;
            const std::int64_t last = run_at_row.first->last;
            const std::int64_t y = run_at_row.second;
            const std::int64_t count = last - first + 1;
            // Run ends are inclusive and the product is always even, so the division is exact: the
            // run 3 to 5 gives 8 * 3 / 2 = 12.
            const std::int64_t sum_x = (first + last) * count / 2;
            feature.n += static_cast<std::uint32_t>(count);
            feature.Sx += static_cast<double>(sum_x);
            feature.Sy += static_cast<double>(count * y);
            feature.Sxy += static_cast<double>(sum_x * y);
            // For the run 3 to 5 this is 55 - 5 = 50 = 9 + 16 + 25; a run starting at 0 subtracts
            // the sum to -1, which is 0.
            feature.Sxx += static_cast<double>(sum_of_squares_to(last) - sum_of_squares_to(first - 1));
            feature.Syy += static_cast<double>(count * y * y);
        }
    }
    if (feature.n != 0) derive_moments(feature);
}

void TextBlobExaminer::derive_moments(TextBlobFeature& feature) {
    const double n = static_cast<double>(feature.n);
    const double mx = feature.Sx / n;
    const double my = feature.Sy / n;
    const double pixel_variance = 0.08333333333333333;
    // The 1/12 is the variance of a pixel's unit width; without it a one-pixel-wide stroke would
    // have no thickness and a single pixel would have zero moments.
    feature.mu20 = feature.Sxx / n - mx * mx + pixel_variance;
    feature.mu02 = feature.Syy / n - my * my + pixel_variance;
    // The negation mirrors the y axis; get_blob_angle mirrors the angle back, so change both or
    // neither.
    feature.mu11 = -(feature.Sxy / n - mx * my);
}

// Both branches give the tangent of the same long axis; choosing by the larger moment adds
// non-negative terms and avoids cancellation.
float TextBlobExaminer::get_blob_angle(TextBlobFeature& feature) {
    const double d = feature.mu02 - feature.mu20;
    const double r = std::sqrt(4.0 * feature.mu11 * feature.mu11 + d * d);
    double num;
    double den;
    if (feature.mu02 > feature.mu20) {
        num = r + d;
        den = 2.0 * feature.mu11;
    } else {
        num = 2.0 * feature.mu11;
        den = feature.mu20 - feature.mu02 + r;
    }
    // Without a preferred direction, as for a single pixel, the angle is 0, which lies outside any
    // band around 90 narrower than 90 degrees to each side.
    if (std::fabs(num) <= DBL_EPSILON && std::fabs(den) <= DBL_EPSILON) return 0.0f;
    const float t = static_cast<float>(std::atan(num / den) * 57.29577951308232);
    // An upright stroke divides by a signed zero, so t is 90 or -90, and both return 90. A stroke
    // along y = x has t = -45 and returns 45, the slope in pixel coordinates.
    return t < 0.0f ? -t : 180.0f - t;
}

}  // namespace geometric
