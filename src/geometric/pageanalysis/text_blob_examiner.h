// TextBlobExaminer: moments, orientation and eccentricity of a blob, and the line piece
// through a slim, near-vertical blob.
//
// The blob filter's vertical selection turns slim character strokes into line pieces for the
// vertical vanishing point; the line weighting of the line stage reads the static moments of
// point sets. Angles are degrees in (0, 180], 90 for a blob elongated along y.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/components/text_blob.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base_points.h"

namespace geometric {

class OVELIN_API TextBlobExaminer {
public:
    // Pixel count, coordinate sums and the central moments derived from them:
    // mu20 = Sxx / n - mx^2 + 1/12, mu02 = Syy / n - my^2 + 1/12, mu11 = -(Sxy / n - mx my).
    struct OVELIN_API TextBlobFeature {
        std::uint32_t n = 0;
        double Sx = 0.0;
        double Sy = 0.0;
        double Sxy = 0.0;
        double Sxx = 0.0;
        double Syy = 0.0;
        double mu20 = 0.0;
        double mu02 = 0.0;
        double mu11 = 0.0;
    };

    // Lower and upper angles become 90 -+ angle_deviation.
    TextBlobExaminer(double min_eccentricity, float angle_deviation);
    TextBlobExaminer(const TextBlobExaminer&) = default;
    TextBlobExaminer& operator=(const TextBlobExaminer&) = default;

    // The line through the blob's centroid (rounded to float) along its orientation, as
    // (tan(angle), -1, cy - cx tan(angle)) with the centroid as its only point, and the blob's
    // eccentricity. False, with line and eccentricity untouched, when the angle lies outside
    // [lower, upper], the eccentricity is below the minimum or the blob has no recorded pixel.
    bool extract_line_from_blob(const TextBlob& blob, GeolineBasePoints<float>& line, double& eccentricity);

    // sqrt(a^2 - b^2) / a of the moment ellipse: 0 for a round blob, near 1 for a thin one.
    static double get_blob_eccentricity(TextBlobFeature& feature);
    // Adds the points to the feature's count and sums, then derives its moments from all of
    // them; a feature still without any point keeps its moments.
    static void get_features_from_blob(const std::vector<Geocoordinate<int>>& points, TextBlobFeature& feature);

    double minEccentricity_;
    float angleDeviation_;
    float lowerAngle_;
    float upperAngle_;

private:
    // Every pixel of every run of the blob's chain, added to the feature, then its moments.
    static void get_features_from_blob(const TextBlob& blob, TextBlobFeature& feature);
    static float get_blob_angle(TextBlobFeature& feature);
    static void derive_moments(TextBlobFeature& feature);
};

}  // namespace geometric
